/*
 * Draws the developer window with Dear ImGui over the finished picture and writes each edit
 * straight into the DebugOptions it is given. Toggle starts ImGui on first use and flips the open
 * flag; ProcessEvent and Draw return at once while that flag is false, so neither touches ImGui
 * before it exists. The owner offers an event here before the game sees it, and calls Draw after
 * the scene and overlays are drawn. The window's GL context must outlive the panel, because the
 * destructor frees GL objects.
 */
#include "apps/desktop/debug_panel.h"

#include "apps/desktop/sdl_window.h"
#include "game/debug/debug_options.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

namespace Velmora::Apps {

using Game::DebugOptions;

DebugPanel::~DebugPanel() {
    if (!_started) return;
    // The reverse of the order in Toggle: both backends keep their state in the ImGui context, so
    // the context goes last.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void DebugPanel::Toggle(SdlWindow& window) {
    if (!_started) {
        // The context comes first, since GetIO, the style call and both backends work on the
        // current one.
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;  // nothing written next to the game
        ImGui::StyleColorsLight();
        ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.Context());
        // The shader header has to suit the context the window got: an ES context does not accept
        // desktop GLSL.
        ImGui_ImplOpenGL3_Init(window.Flavour() == Render::GlFlavour::Es ? "#version 300 es" : "#version 330 core");
        _started = true;
    }
    _open = !_open;
}

// ImGui is fed the event first, then asked whether it wants that kind of input. Events that are
// neither mouse nor keyboard, SDL_QUIT among them, are passed on even while the panel is open.
bool DebugPanel::ProcessEvent(const SDL_Event& event) {
    if (!_open) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    const bool mouse = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
                       event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEWHEEL;
    const bool keys = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
    return (mouse && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard);
}

void DebugPanel::Draw(DebugOptions& o, float lastFrameSeconds) {
    if (!_open) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // With no ini file there is no saved layout, so this place and size apply once per run; after
    // that the window stays where the user drags it.
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360, 560), ImGuiCond_FirstUseEver);
    // Begin clears this copy when the close box is clicked. The member takes it after End, so the
    // frame already begun is completed and drawing stops with the next one.
    bool open = _open;
    if (ImGui::Begin("Debug (F1)", &open)) {
        ImGui::Text("Frame %.2f ms", static_cast<double>(lastFrameSeconds) * 1000.0);
        // The widget edits a local copy and returns true only on a frame that changed it, so the
        // setter runs on an edit and not on every frame.
        auto toggle = [](const char* label, bool value, auto set) {
            bool v = value;
            if (ImGui::Checkbox(label, &v)) set(v);
        };
        auto number = [](const char* label, int32_t value, auto set) {
            int v = value;
            if (ImGui::InputInt(label, &v)) set(static_cast<int32_t>(v));
        };
        if (ImGui::CollapsingHeader("Level", ImGuiTreeNodeFlags_DefaultOpen)) {
            number("Level index", o.LevelIndex(), [&](int32_t v) { o.SetLevelIndex(v); });
            number("Coins", o.Coins(), [&](int32_t v) { o.SetCoins(v); });
            number("Luck", o.Luck(), [&](int32_t v) { o.SetLuck(v); });
            number("Token", o.Token(), [&](int32_t v) { o.SetToken(v); });
            number("Income", o.Income(), [&](int32_t v) { o.SetIncome(v); });
            if (ImGui::Button("Load level")) o.LoadLevel();
            ImGui::SameLine();
            if (ImGui::Button("Reset level")) o.ResetLevel();
        }
        if (ImGui::CollapsingHeader("Switches", ImGuiTreeNodeFlags_DefaultOpen)) {
            toggle("FPS", o.FPS(), [&](bool v) { o.SetFPS(v); });
            toggle("UI", o.UI(), [&](bool v) { o.SetUI(v); });
            toggle("Obstacles", o.Obstacles(), [&](bool v) { o.SetObstacles(v); });
            toggle("Ads", o.Ads(), [&](bool v) { o.SetAds(v); });
            toggle("Stop on release", o.StopOnRelease(), [&](bool v) { o.SetStopOnRelease(v); });
            toggle("Marketing levels", o.MarketingLevels(), [&](bool v) { o.SetMarketingLevels(v); });
            number("Speed", o.Speed(), [&](int32_t v) { o.SetSpeed(v); });
        }
        if (ImGui::CollapsingHeader("Capture")) {
            // The combo's item index is cast straight to KeyColor, so these labels must stay in
            // the order of its enumerators, and the count of 3 must follow the array. The camera
            // list below is tied to CameraType in the same way.
            const char* keyColors[] = {"Magenta", "Blue", "Green"};
            toggle("Solid skybox", o.SolidSkybox(), [&](bool v) { o.SetSolidSkybox(v); });
            int sky = static_cast<int>(o.SolidSkyboxColor());
            if (ImGui::Combo("Skybox colour", &sky, keyColors, 3)) o.SetSolidSkyboxColor(static_cast<DebugOptions::KeyColor>(sky));
            toggle("Solid platform", o.SolidPlatform(), [&](bool v) { o.SetSolidPlatform(v); });
            int platform = static_cast<int>(o.SolidPlatformColor());
            if (ImGui::Combo("Platform colour", &platform, keyColors, 3))
                o.SetSolidPlatformColor(static_cast<DebugOptions::KeyColor>(platform));
            const char* cameras[] = {"Default", "Normal", "Side_Facebook", "Side_Tiktok", "Normal_Zoom_Facebook",
                                     "Normal_Zoom_Tiktok"};
            int camera = static_cast<int>(o.CurrentCameraType());
            if (ImGui::Combo("Camera", &camera, cameras, 6)) o.SetCurrentCameraType(static_cast<DebugOptions::CameraType>(camera));
            if (ImGui::Button("Change camera")) o.ChangeCamera();
        }
        ImGui::TextWrapped("Keys: D next level, A previous, R replay.");
    }
    // End must be called even when Begin returned false for a collapsed window, so it stands
    // outside the if.
    ImGui::End();
    _open = open;
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace Velmora::Apps
