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

// The assets travel as one compressed archive inside the page (apps/web/pack_assets.py);
// the browser inflates it, writes every file under `root`, then starts the game.
EM_JS(void, velmora_unpack_assets, (const char* archive, const char* root), {
    const archivePath = UTF8ToString(archive);
    const rootPath = UTF8ToString(root);
    (async () => {
        if (typeof DecompressionStream === 'undefined') throw new Error('this browser cannot inflate the game (no DecompressionStream)');
        const packed = FS.readFile(archivePath);
        FS.unlink(archivePath);
        const inflated = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
        const bytes = new Uint8Array(await new Response(inflated).arrayBuffer());
        const view = new DataView(bytes.buffer);
        const names = new TextDecoder();
        let at = 0;
        while (at < bytes.length) {
            const zero = bytes.indexOf(0, at);
            if (zero < 0 || zero + 5 > bytes.length) throw new Error('the packed assets end inside an entry at byte ' + at);
            const name = names.decode(bytes.subarray(at, zero));
            const length = view.getUint32(zero + 1, true);
            const start = zero + 5;
            if (start + length > bytes.length) throw new Error('the packed asset ' + name + ' is cut short');
            const path = rootPath + '/' + name;
            FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
            FS.writeFile(path, bytes.subarray(start, start + length));
            at = start + length;
        }
    })().then(() => _velmora_start(), (e) => {
        const what = 'the assets could not be unpacked: ' + (e && e.message ? e.message : e);
        console.error('velmora: ' + what);
        const box = document.getElementById('problem');
        if (box) { box.textContent = 'Velmora stopped: ' + what; box.hidden = false; }
    });
});

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_start() {
    try {
        game = new Velmora::Apps::WebGame("#canvas");
    } catch (const std::exception& e) {
        ShowProblem(e.what());
        return;
    }
    emscripten_set_main_loop_arg(&Tick, nullptr, 0, 0);
}

int main() {
    velmora_unpack_assets("/velmora/assets.velpack", VELMORA_ASSET_ROOT);
    return 0;
}
