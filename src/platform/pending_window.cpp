// Placeholders so the layer links while its window part is being built.
// Each goes as soon as the real operation exists; this file is then deleted.
#include "platform/internal.h"
#include "platform/testing.h"

#include <cstdlib>

#pragma GCC diagnostic ignored "-Wunused-parameter"
// Lets the program link without a working window or input: no key reads as down, no mouse event
// arrives and display calls do nothing. The definitions are weak, so ordinary ones take over at
// link time, as those in pointer.cpp do for ClipCursor, SetCursorPos and the hide, clip and warp
// calls. Only settings() keeps state between calls.
#define PENDING __attribute__((weak))
using namespace rtl;

PENDING void screen_select(int32_t image, rtl_loc) {}
PENDING int32_t screen_selected() { return {}; }
PENDING void screen_set_title(std::string_view title, rtl_loc) {}
PENDING void screen_set_icon(int32_t image, rtl_loc) {}
PENDING void screen_set_fullscreen(int method, rtl_loc) {}
PENDING bool key_down(int code) { return {}; }
PENDING std::string key_input_vars(rtl_loc) { return {}; }
PENDING bool mouse_next_event() { return {}; }
PENDING int mouse_x() { return {}; }
PENDING int mouse_y() { return {}; }
PENDING bool mouse_button(int button) { return {}; }
PENDING void mouse_hide() {}
PENDING bool ClipCursor(const PointerRect* rect) { return {}; }
PENDING bool SetCursorPos(int x, int y) { return {}; }
// Returns 0 without calling game_main, so on this body the game does not run and the status still
// reads as success.
PENDING int rtl_main(int argc, char** argv, void (*game_main)()) { return {}; }
// A non-const reference needs a real object, so returning {} would not compile. The local static
// is built on the first call and later calls return the same one, so changes made through it last.
PENDING Settings& rtl::settings() { static Settings s; return s; }
PENDING void rtl::read_settings_from_environment() {}
PENDING void rtl::display_publish() {}
PENDING void rtl::display_note_draw() {}
PENDING bool rtl::display_is_window() { return {}; }
PENDING void rtl::display_set_title(const std::string& title) {}
PENDING void rtl::display_set_icon(const Image* icon) {}
PENDING void rtl::display_set_fullscreen(int method) {}
PENDING void rtl::display_hide_pointer() {}
PENDING void rtl::display_clip_pointer(int left, int top, int right, int bottom) {}
PENDING void rtl::display_warp_pointer(int x, int y) {}
// Comes back at once with 0 instead of blocking.
PENDING int rtl::wait_for_key() { return {}; }
PENDING void rtl::input_mouse_event(int x, int y, int buttons) {}
PENDING void rtl::input_key_event(int code, bool down) {}
PENDING void rtl::input_typed_char(int ch) {}
PENDING void rtl::input_on_frame(long frame) {}
PENDING void rtl::input_load_script(const std::string& file) {}
PENDING void rtl::on_frame_counted(long frame) {}
PENDING long rtl::frame_count() { return {}; }
PENDING void input_test_mouse(int x, int y, int buttons) {}
PENDING void input_test_key(int code, bool down) {}
PENDING void input_test_typed_line(const std::string& line) {}
PENDING void input_test_clear() {}
