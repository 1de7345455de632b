// velmora-sounds: renders the game's sounds from their records under assets/Audio, prints
// each one's length and levels, and with --out writes them as WAV files to listen to.
//   velmora-sounds [--assets DIR] [--out DIR] [ASSET_PATH...]
#include "platform/assets/asset_database.h"
#include "platform/audio/synth.h"
#include "platform/audio/wav_file.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

using namespace Velmora::Platform;

// Returns 0 when every requested sound succeeds or help was asked for, 1 when a sound or the setup
// fails, and 2 for an unknown option.
int main(int argc, char** argv) {
    std::filesystem::path assetRoot = VELMORA_ASSET_ROOT;
    std::filesystem::path out;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // The value must follow as its own argument. A trailing "--out" with nothing after it
        // fails this test and ends in the unknown-option branch, with exit code 2.
        if ((a == "--assets" || a == "--out") && i + 1 < argc) {
            (a == "--assets" ? assetRoot : out) = argv[++i];
        } else if (a == "--help" || a == "-h") {
            std::cout << "usage: velmora-sounds [--assets DIR] [--out DIR] [ASSET_PATH...]\n";
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "velmora-sounds: unknown option '" << a << "'\n";
            return 2;
        } else {
            paths.push_back(a);
        }
    }
    try {
        AssetDatabase assets(assetRoot);
        // Paths named on the command line replace the full listing, they do not add to it.
        if (paths.empty()) paths = assets.List("Audio");
        if (!out.empty()) std::filesystem::create_directories(out);
        int failures = 0;
        std::printf("%-34s %7s %7s %7s %9s\n", "sound", "seconds", "peak", "rms", "dc");
        for (const std::string& path : paths) {
            // The inner try keeps one failing record from ending the run: its error is printed, it
            // is counted, and the next path is rendered.
            try {
                const AudioBuffer buffer = Synth::RenderRecord(assets.LoadJson(path), path);
                const AudioLevels levels = AudioLevels::Of(buffer.Samples);
                std::printf("%-34s %7.3f %7.3f %7.3f %9.6f\n", path.c_str(), buffer.Seconds(), levels.Peak,
                            levels.Rms, levels.Dc);
                if (!out.empty()) {
                    std::string file = path;
                    // Flattening the slashes puts each file directly in the output folder, so no
                    // subfolders have to be created: "Audio/ui/click" becomes
                    // "Audio_ui_click.wav".
                    for (char& c : file)
                        if (c == '/') c = '_';
                    WriteWavFile(out / (file + ".wav"), buffer);
                }
            } catch (const std::exception& e) {
                std::cerr << e.what() << "\n";
                ++failures;
            }
        }
        return failures == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "velmora-sounds: " << e.what() << "\n";
        return 1;
    }
}
