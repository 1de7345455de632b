// velmora: the game in a window (or offscreen, for screenshots and timing).
#include "apps/desktop/desktop_game.h"
#include "apps/desktop/desktop_options.h"

#include <iostream>

int main(int argc, char** argv) {
    using namespace Velmora::Apps;
    DesktopOptions options;
    try {
        // The program name is skipped. A bad option ends with status 2 and the usage text, so a
        // script can tell it from status 1, which means the game itself threw.
        options = ParseDesktopOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << "velmora: " << e.what() << "\n" << DesktopUsage();
        return 2;
    }
    if (options.help) {
        std::cout << DesktopUsage();
        return 0;
    }
    try {
        // Construction sits inside the try as well as Run.
        DesktopGame game(options);
        return game.Run();
    } catch (const std::exception& e) {
        std::cerr << "velmora: " << e.what() << "\n";
        return 1;
    }
}
