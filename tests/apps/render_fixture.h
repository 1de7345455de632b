#pragma once
// An offscreen window with the renderer and a bare scene system, for tests that build
// a scene in code, draw it once and read the pixels back.
#include "apps/desktop/sdl_window.h"
#include "apps/render/renderer.h"
#include "platform/camera/camera.h"
#include "platform/camera/screen.h"
#include "platform/scene/game_object.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::Apps::Testing {

struct Rgb {
    int r, g, b;
};

// Pictures of the tests land here, for people to look at.
// The screenshot file `name` in the tests' output folder, made here: the game makes no folders for its pictures.
inline std::filesystem::path OutputFile(const std::string& name) {
    std::filesystem::create_directories(VELMORA_TEST_OUTPUT);
    return std::filesystem::path(VELMORA_TEST_OUTPUT) / name;
}

class Picture {
public:
    Picture(std::vector<uint8_t> rgba, int width, int height) : _rgba(std::move(rgba)), _w(width), _h(height) {}
    int Width() const { return _w; }
    int Height() const { return _h; }
    // (x, y) in screen pixels from the bottom-left, as the game's screen points.
    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(_h - 1 - y) * static_cast<size_t>(_w) + static_cast<size_t>(x)) * 4;
        return {_rgba[i], _rgba[i + 1], _rgba[i + 2]};
    }
    // Mean of the per-pixel variance of the three channels over the picture.
    double Variance() const;
    // How many pixels of the region (bottom-left x, y, size) satisfy the test.
    template <typename Fn>
    int Count(int x0, int y0, int w, int h, Fn&& test) const {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) n += test(At(x, y)) ? 1 : 0;
        return n;
    }
    void Save(const std::string& name) const { Render::Renderer::SavePng(OutputFile(name), _w, _h, _rgba); }

private:
    std::vector<uint8_t> _rgba;
    int _w, _h;
};

inline bool Reddish(Rgb c) { return c.r > 140 && c.r > c.g + 60 && c.r > c.b + 60; }
inline bool Bluish(Rgb c) { return c.b > 120 && c.b > c.r + 90 && c.b > c.g + 90; }  // bluer than the sky
inline bool Greenish(Rgb c) { return c.g > 120 && c.g > c.r + 50 && c.g > c.b + 50; }
inline bool NearWhite(Rgb c) { return c.r > 225 && c.g > 225 && c.b > 225; }

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int W = 270, H = 480;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window = std::make_unique<SdlWindow>("render test", W, H);
        renderer = std::make_unique<Render::Renderer>(SdlWindow::GetProcAddress, window->Flavour(),
                                                      Render::Renderer::Settings{VELMORA_ASSET_ROOT, {}});
        scene = &scenes.CreateScene("Test");
    }
    void TearDown() override {
        scenes.UnloadScene(*scene);
        renderer.reset();
        window.reset();
    }

    // A camera at the origin looking along +z (the world's forward).
    Platform::Camera& AddCamera(Platform::Vector3 position = {0, 0, 0}, Platform::Vector3 euler = {0, 0, 0}) {
        Platform::GameObject& go = Platform::GameObject::Create(*scene, "MainCamera");
        go.SetTag("MainCamera");
        go.GetTransform().SetLocalPosition(position);
        go.GetTransform().SetLocalEulerAngles(euler);
        return go.AddComponent<Platform::Camera>();
    }
    Platform::MeshRenderer& AddMesh(Platform::PrimitiveMesh mesh, Platform::Color color, Platform::Vector3 position,
                                    Platform::Vector3 scale = {1, 1, 1}) {
        Platform::GameObject& go = Platform::GameObject::Create(*scene, "Mesh");
        go.GetTransform().SetLocalPosition(position);
        go.GetTransform().SetLocalScale(scale);
        return go.AddComponent<Platform::MeshRenderer>(mesh, color);
    }

    Picture Draw() {
        int w = 0, h = 0;
        window->DrawableSize(w, h);
        stats = renderer->DrawFrame(scenes, screen, w, h);
        return Picture(renderer->ReadPixels(w, h), w, h);
    }

    Platform::SceneSystem scenes;
    Platform::Screen screen{W, H};
    Platform::Scene* scene = nullptr;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Render::Renderer> renderer;
    Render::SceneStats stats;
};

}  // namespace Velmora::Apps::Testing
