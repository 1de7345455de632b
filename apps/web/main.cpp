// velmora.html: the game in a browser page, one self-contained file.
#include "apps/web/web_game.h"

#include <emscripten.h>

#include <exception>
#include <iostream>
#include <string>

namespace {

Velmora::Apps::WebGame* game = nullptr;  // lives as long as the page
std::string status;

EM_JS(void, velmora_show_problem, (const char* what), {
    const box = document.getElementById('problem');
    if (box) {
        box.textContent = 'Velmora stopped: ' + UTF8ToString(what);
        box.hidden = false;
    }
});

// What stopped the game, on the page for the player and in the console for the developer.
void ShowProblem(const std::string& what) {
    std::cerr << "velmora: " << what << "\n";
    velmora_show_problem(what.c_str());
}

void Tick(void*) {
    try {
        game->Frame(emscripten_get_now());
    } catch (const std::exception& e) {
        emscripten_cancel_main_loop();
        ShowProblem(e.what());
    }
}

}  // namespace

extern "C" {
// Where the game is (scene, stage, chain, challenge, report, profile, frame times): JSON.
EMSCRIPTEN_KEEPALIVE const char* velmora_status() {
    status = game ? game->Status() : std::string("{}");
    return status.c_str();
}
EMSCRIPTEN_KEEPALIVE void velmora_reset_frame_times() {
    if (game) game->ResetFrameTimes();
}
}

int main() {
    try {
        game = new Velmora::Apps::WebGame("#canvas");
    } catch (const std::exception& e) {
        ShowProblem(e.what());
        return 1;
    }
    emscripten_set_main_loop_arg(&Tick, nullptr, 0, 0);
    return 0;
}
