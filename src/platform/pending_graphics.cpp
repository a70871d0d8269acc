// Placeholders so the layer links while its graphics part is being built.
// Each goes as soon as the real operation exists; this file is then deleted.
#include "platform/internal.h"
#include "platform/testing.h"

#include <cstdlib>

#pragma GCC diagnostic ignored "-Wunused-parameter"
// Drawing calls leave no trace here, and queries answer zero, empty or null. Each definition is
// weak, so an ordinary one replaces it function by function, and finished and unfinished
// operations can be mixed. Signatures have to match the header: a changed parameter type in a
// global function makes a new overload and leaves the declared one undefined.
#define PENDING __attribute__((weak))
using namespace rtl;

PENDING int32_t image_new(int width, int height, int mode, rtl_loc) { return {}; }
// The 0 returned is neither a live handle (-2, -3, ...) nor the failed load (-1), so a caller's
// test against -1 does not notice that nothing was loaded.
PENDING int32_t image_load(std::string_view file_name, rtl_loc) { return {}; }
PENDING void image_free(int32_t image, rtl_loc) {}
PENDING void image_set_dest(int32_t image, rtl_loc) {}
PENDING void image_set_source(int32_t image, rtl_loc) {}
PENDING int32_t image_dest() { return {}; }
PENDING int32_t image_source() { return {}; }
PENDING int image_width(int32_t image, rtl_loc) { return {}; }
PENDING int image_height(int32_t image, rtl_loc) { return {}; }
PENDING uint32_t image_get_pixel(double x, double y, rtl_loc) { return {}; }
PENDING uint32_t image_color_rgb(double r, double g, double b) { return {}; }
PENDING uint32_t image_color_rgba(double r, double g, double b, double a) { return {}; }
PENDING int image_color_red(uint32_t color) { return {}; }
PENDING int image_color_green(uint32_t color) { return {}; }
PENDING int image_color_blue(uint32_t color) { return {}; }
PENDING int image_color_alpha(uint32_t color) { return {}; }
PENDING void image_clear_color(uint32_t color, int32_t image, rtl_loc) {}
PENDING void draw_line(double x1, double y1, double x2, double y2, uint32_t color, DrawStyle style, rtl_loc) {}
PENDING void draw_fill(double x, double y, uint32_t fill, uint32_t border, rtl_loc) {}
// Overloads have separate linker symbols, so each draw_image form needs its own weak body.
PENDING void draw_image(int32_t source, double x1, double y1, double x2, double y2, rtl_loc) {}
PENDING void draw_image(int32_t source, double x, double y, rtl_loc) {}
PENDING void draw_image(int32_t source, rtl_loc) {}
PENDING void screen_color(uint32_t foreground, uint32_t background, rtl_loc) {}
PENDING void screen_locate(int row, int column, rtl_loc) {}
PENDING void screen_print(std::string_view text, PrintEnd end, rtl_loc) {}
PENDING void screen_print_next_zone(rtl_loc) {}
PENDING void screen_clear(rtl_loc) {}
PENDING int screen_row() { return {}; }
PENDING int screen_column() { return {}; }
// numbers.cpp has ordinary definitions of the num_str overloads and num_val, which win when both
// files are linked. On this body even the sign position is lost: num_str(5) gives an empty text,
// not " 5".
PENDING std::string num_str(int64_t value) { return {}; }
PENDING std::string num_str(int32_t value) { return {}; }
PENDING std::string num_str(int16_t value) { return {}; }
PENDING std::string num_str(float value) { return {}; }
PENDING std::string num_str(double value) { return {}; }
PENDING double num_val(std::string_view text) { return {}; }
// Null for every handle, so a caller has to test the pointer before using it.
PENDING Image* rtl::image_get(int32_t handle, const rtl_loc& loc) { return nullptr; }
PENDING Image* rtl::image_try(int32_t handle) { return nullptr; }
PENDING void rtl::image_touched(Image* img) {}
PENDING int rtl::text_rows(const Image* img) { return {}; }
PENDING int rtl::text_cols(const Image* img) { return {}; }
PENDING uint32_t* image_pixels(int32_t image) { return nullptr; }
