// The credits: windowed, on the 640 x 480 16-colour screen, then the
// platform's any-key prompt ends the program.
#include "shell/records.h"
#include "shell/shell.h"

#include <string>

namespace Credit {
// The values the build chooses for the credits screen.
const char* const WebSite = "www.brindlewake.example";
const char* const Email = "tomas.vrendal@brindlewake.example";
const char* const Inspiration =
    "Inspired by home-computer scrolling shooters and old-school console games";
}  // namespace Credit

void Credits() {
    // Palette numbers of the 16-colour screen.
    const uint32_t black = 0, blue = 1, red = 4, yellow = 14, brightWhite = 15;
    // A credits line, padded with spaces to the screen's 80 columns.
    auto line = [](const std::string& text) { return text + std::string(80 - text.size(), ' '); };

    screen_set_fullscreen(SCREEN_WINDOWED);
    screen_clear();
    int32_t textScreen = image_new(640, 400, 0);
    screen_select(textScreen);
    int32_t creditsScreen = image_new(640, 480, 12);
    screen_select(creditsScreen);
    image_set_dest(creditsScreen);

    screen_color(yellow, red);
    screen_print(std::string(20, ' ') + "Developed by ", PRINT_STAY);
    screen_color(yellow, blue);
    screen_print("Tomas Vrendal", PRINT_STAY);
    screen_color(yellow, red);
    screen_print(" 2020" + std::string(29, ' '));
    screen_color(brightWhite, red);
    screen_print(line(""));
    screen_print(line(std::string("Downloaded from ") + Credit::WebSite));
    screen_print(line("Source code available there too"));
    screen_print(line("Programmed and compiled with Orlan"));
    screen_print(line(Credit::Inspiration));
    screen_print(line(""));
    screen_print(line(std::string("EMAIL: ") + Credit::Email));
    screen_print(line(std::string("WEB: ") + Credit::WebSite));
    screen_print(line(""));
    screen_color(brightWhite, black);
    screen_print(line(""));

    sys_end_with_prompt();
}
