// The run-time layer: everything the game calls. Plain C-style operations in
// families, in this order: image_, draw_, screen_, num_ (number forms), key_
// and mouse_ with the two pointer calls, sound_, file_, net_, timer_ with
// frame_limit, rand_, error_ and sys_, and rtl_ (the position of a call, the
// layer's own main and its program end). Game code calls nothing else.
//
// Every operation is a service point: due timer handlers run there, on the
// logic thread, before the operation does its work.
//
// Coordinates are taken as floating-point values and rounded to the nearest
// pixel, ties to even, as the game's own float-to-integer stores are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Where a call was made: the caller's file, line and routine. As a default
// argument, current() is filled at the call site (GCC and Clang both give
// __builtin_FILE, __builtin_LINE and __builtin_FUNCTION that meaning).
struct rtl_loc {
    const char* file_ = "";
    unsigned line_ = 0;
    const char* function_ = "";
    static constexpr rtl_loc current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE(),
                                     const char* function = __builtin_FUNCTION()) noexcept {
        rtl_loc loc;
        loc.file_ = file;
        loc.line_ = line;
        loc.function_ = function;
        return loc;
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr unsigned line() const noexcept { return line_; }
    constexpr const char* function_name() const noexcept { return function_; }
};
#define RTL_HERE rtl_loc loc = rtl_loc::current()

// ---------------------------------------------------------------- images
// Handles: -2, -3, ... for live images; -1 is a failed load. Any operation
// given -1, a freed or an unknown handle raises run-time error 258.
int32_t image_new(int width, int height, int mode, RTL_HERE);  // mode 32, 12 or 0
int32_t image_load(std::string_view file_name, RTL_HERE);      // 32-bit image or -1
void image_free(int32_t image, RTL_HERE);
void image_set_dest(int32_t image, RTL_HERE);
void image_set_source(int32_t image, RTL_HERE);
int32_t image_dest();
int32_t image_source();
int image_width(int32_t image, RTL_HERE);
int image_height(int32_t image, RTL_HERE);
// Pixel of the source image at the nearest pixel; outside reads 0xFFFFFFFF.
uint32_t image_get_pixel(double x, double y, RTL_HERE);
uint32_t image_color_rgb(double r, double g, double b);
uint32_t image_color_rgba(double r, double g, double b, double a);
int image_color_red(uint32_t color);
int image_color_green(uint32_t color);
int image_color_blue(uint32_t color);
int image_color_alpha(uint32_t color);
// Alpha 0 for every pixel whose red, green and blue equal the colour's;
// image 0 means the destination image.
void image_clear_color(uint32_t color, int32_t image = 0, RTL_HERE);

// ---------------------------------------------------------------- drawing
// All on the destination image, clipped to it, corners inclusive.
enum DrawStyle { DRAW_LINE = 0, DRAW_BOX = 1, DRAW_FILLED = 2 };
void draw_line(double x1, double y1, double x2, double y2, uint32_t color,
               DrawStyle style = DRAW_LINE, RTL_HERE);
void draw_fill(double x, double y, uint32_t fill, uint32_t border, RTL_HERE);
// Whole source scaled into the box (x1,y1)-(x2,y2); a first corner right of /
// below the second mirrors the picture.
void draw_image(int32_t source, double x1, double y1, double x2, double y2, RTL_HERE);
// Whole source unscaled with its top-left corner at (x, y).
void draw_image(int32_t source, double x, double y, RTL_HERE);
// Whole source stretched over the whole destination.
void draw_image(int32_t source, RTL_HERE);

// ---------------------------------------------------------------- text and display
// 8 x 16 cells; row r at y 16(r-1), column c at x 8(c-1). Per-image cursor.
enum PrintEnd { PRINT_LINE_END = 0, PRINT_STAY = 1, PRINT_ZONE = 2 };
void screen_color(uint32_t foreground, uint32_t background, RTL_HERE);
void screen_locate(int row, int column, RTL_HERE);  // cell outside: error 5
void screen_print(std::string_view text, PrintEnd end = PRINT_LINE_END, RTL_HERE);
void screen_print_next_zone(RTL_HERE);
void screen_clear(RTL_HERE);
int screen_row();     // cursor of the destination image
int screen_column();
void screen_select(int32_t image, RTL_HERE);  // the image the window shows
int32_t screen_selected();
void screen_set_title(std::string_view title, RTL_HERE);
void screen_set_icon(int32_t image, RTL_HERE);  // 0: the program's own icon
// Both unsmoothed, the image keeping its aspect.
enum ScreenMethod { SCREEN_FULL_STRETCHED = 0, SCREEN_WINDOWED = 1 };
void screen_set_fullscreen(int method, RTL_HERE);

// ---------------------------------------------------------------- number forms
// Number to text with a sign position (" 5", "-5", " .5", " 1.5E+07").
std::string num_str(int64_t value);
std::string num_str(int32_t value);
std::string num_str(int16_t value);
std::string num_str(float value);   // at most 7 significant digits
std::string num_str(double value);  // shown in single precision
// Text to number: leading blanks, sign, digits, one point, E/D exponent,
// &H &O &B prefixes; stops at the first other character; nothing reads 0.
double num_val(std::string_view text);

// ---------------------------------------------------------------- keyboard and mouse
bool key_down(int code);
// Reads a typed line with echo on the destination at its cursor; Backspace
// edits, Enter ends.
std::string key_input_vars(RTL_HERE);
bool mouse_next_event();
int mouse_x();  // pixels of the shown image
int mouse_y();
bool mouse_button(int button);  // 1 left, 2 right
void mouse_hide();

// The two Windows (User32) pointer functions the game calls by their own
// names; the layer serves them on its window.
struct PointerRect {
    int32_t Left, Top, Right, Bottom;
};
bool ClipCursor(const PointerRect* rect);
bool SetCursorPos(int x, int y);

// ---------------------------------------------------------------- sound
// Handles from 1; 0 is a failed load and every operation given 0 does nothing.
int32_t sound_open(std::string_view file_name);
void sound_play(int32_t sound);   // from the start, or resume a paused sound
void sound_loop(int32_t sound);   // the same, repeating
void sound_pause(int32_t sound);
void sound_stop(int32_t sound);
void sound_volume(int32_t sound, double volume);  // 0 to 1
bool sound_is_playing(int32_t sound);

// ---------------------------------------------------------------- numbered files
enum FileMode { FILE_INPUT = 0, FILE_OUTPUT = 1 };
void file_open(std::string_view name, FileMode mode, int number, RTL_HERE);
void file_close(int number, RTL_HERE);  // also closes a connection handle
std::string file_input_text(int number, RTL_HERE);
// A number field is rounded half to even for the whole-number targets; a value
// outside the target's range is error 6 (for the double: beyond its range).
double file_input_number(int number, RTL_HERE);
int16_t file_input_int16(int number, RTL_HERE);
int32_t file_input_int32(int number, RTL_HERE);
// The text, then: PRINT_LINE_END a CR LF, PRINT_STAY one space, PRINT_ZONE one
// space and further spaces up to the next 14-column zone.
void file_print(int number, std::string_view text, PrintEnd end = PRINT_LINE_END, RTL_HERE);
void file_seek(int number, int64_t position, RTL_HERE);  // 1 rewinds
bool file_eof(int number, RTL_HERE);
bool file_exists(std::string_view name);
void file_delete(std::string_view name, RTL_HERE);  // missing file: error 53

// ---------------------------------------------------------------- TCP client
int32_t net_open_client(std::string_view address, RTL_HERE);  // "TCP/IP:port:host"
void net_send_bytes(int32_t handle, std::string_view text, RTL_HERE);
std::string net_receive_text(int32_t handle, RTL_HERE);

// ---------------------------------------------------------------- timers and time
// A handler runs at a service point of the logic thread and is never
// re-entered while it runs. It may leave by an exception (a new game loop
// unwinding to the main flow, sys_end_program): the exception comes out of
// the operation whose service point ran the handler, and the timer is not
// left marked running. It keeps its on or off state and, while on, is served
// again at its next period; timers that were due at the same service point
// after it are served at the next service point.
using timer_handler = void (*)();
enum TimerState { TIMER_OFF = 0, TIMER_ON = 1 };
// The timer operations themselves serve no handler (switching off must drop
// an event that is due but not yet served).
int timer_new();
void timer_set_handler(double timer, double seconds, timer_handler handler, RTL_HERE);
void timer_control(double timer, TimerState state, RTL_HERE);
double timer_seconds();  // seconds since midnight
double timer_monotonic();  // seconds on the layer's clock (virtual or real); never wraps
void timer_delay(double seconds);
void frame_limit(int passes_per_second);

// ---------------------------------------------------------------- random numbers
float rand_next();
void rand_seed();              // from the clock (or RTL_SEED)
void rand_seed(uint64_t seed);

// ---------------------------------------------------------------- errors and program end
// Records the error and where the calling game statement is, then runs the
// game's handler (or the layer's own message when none is installed).
void error_raise(int code, RTL_HERE);
using error_handler = void (*)();
void error_set_handler(error_handler handler);
int error_code();
int error_line();               // line of the failing statement
int error_include_line();       // always the line in our own sources
std::string error_include_file();
std::string error_function();   // function of the failing statement
std::string error_file();       // source file of the failing statement
// status -1: 1 when a run-time error was raised, else 0.
[[noreturn]] void sys_end_program(int status = -1);
[[noreturn]] void sys_end_with_prompt(int status = -1);
std::string sys_date_text();  // MM-DD-YYYY
std::string sys_time_text();  // HH:MM:SS

// ---------------------------------------------------------------- start-up
// The layer's own main: opens audio, sets the current folder, creates the
// window, runs game_main on the logic thread; returns the exit status.
int rtl_main(int argc, char** argv, void (*game_main)());

// Thrown by sys_end_program / sys_end_with_prompt to unwind to the layer,
// which ends the process with this status. Game code never catches it.
struct rtl_program_end {
    int status;
};
