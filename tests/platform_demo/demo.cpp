// A small program on the layer alone, used by the end-to-end tests: it shows
// a known picture (red left half, blue right half, a green 10 x 10 square at
// the top left, 320 x 200) and writes every input it receives to demo.log in
// its current folder, one line each, prefixed with the frame number. With a
// window, l starts a loading screen that waits for a file "go"; e raises a
// run-time error that the program does not handle; k writes busy.txt around
// a connect to the address in server.txt.
#include "platform/internal.h"
#include "platform/platform.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <thread>

namespace {

std::FILE* g_log = nullptr;

void note(const char* format, ...) {
    if (!g_log) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(g_log, format, args);
    va_end(args);
    std::fputc('\n', g_log);
    std::fflush(g_log);
}

void DemoMain() {
    g_log = std::fopen("demo.log", "w");
    int32_t img = image_new(320, 200, 32);
    image_set_dest(img);
    draw_line(0, 0, 159, 199, image_color_rgb(255, 0, 0), DRAW_FILLED);
    draw_line(160, 0, 319, 199, image_color_rgb(0, 0, 255), DRAW_FILLED);
    draw_line(0, 0, 9, 9, image_color_rgb(0, 255, 0), DRAW_FILLED);
    screen_select(img);
    screen_set_title("layer demo");
    int32_t icon = image_new(3, 2, 32);  // all black but one yellow pixel at (2, 1)
    image_set_dest(icon);
    draw_line(2, 1, 2, 1, image_color_rgb(255, 255, 0));
    screen_set_icon(icon);
    image_set_dest(img);
    mouse_hide();
    screen_set_fullscreen(SCREEN_FULL_STRETCHED);
    PointerRect all{0, 0, 320, 200};
    ClipCursor(&all);
    SetCursorPos(40, 40);
    note("ready");

    const int watched[] = {9, 27, 78, 110, 81, 113, 108, 101, 107};
    bool held[256] = {};
    for (;;) {
        frame_limit(60);
        long f = rtl::frame_count();
        if (!rtl::display_is_window()) note("%ld tick", f);
        while (mouse_next_event())
            note("%ld mouse %d %d %d", f, mouse_x(), mouse_y(), (mouse_button(1) ? 1 : 0) | (mouse_button(2) ? 2 : 0));
        for (int c : watched) {
            bool down = key_down(c);
            if (down == held[c]) continue;
            held[c] = down;
            note("%ld key %d %s", f, c, down ? "down" : "up");
            if (down && c == 110) {
                screen_locate(12, 1);
                std::string line = key_input_vars();
                note("%ld typed %s", f, line.c_str());
            }
            if (down && c == 101) {
                // e: a run-time error the program does not handle.
                error_raise(5);
                note("%ld continued", f);
            }
            if (down && c == 107) {
                // k: busy in a connect, with an output file open.
                file_open("server.txt", FILE_INPUT, 2);
                std::string address = file_input_text(2);
                file_close(2);
                file_open("busy.txt", FILE_OUTPUT, 1);
                file_print(1, "before the connect");
                note("%ld connecting", f);
                int32_t h = net_open_client(address);
                file_print(1, "after the connect");
                note("%ld connected %d", f, h);
                file_close(1);
            }
            if (down && c == 108 && rtl::display_is_window()) {
                // l: a loading screen, two lines printed at once and then
                // work that draws nothing, until a file "go" appears.
                screen_locate(2, 1);
                screen_print("Loading..");
                screen_print("##########");
                note("%ld loading", f);
                while (!file_exists("go")) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                note("%ld loaded", f);
            }
        }
        if (held[27]) return;
        // One white dot per frame on row 150 tells which frame a picture shows.
        image_set_dest(img);
        draw_line(double(f % 320), 150, double(f % 320), 150, image_color_rgb(255, 255, 255));
    }
}

}  // namespace

int main(int argc, char** argv) { return rtl_main(argc, argv, DemoMain); }
