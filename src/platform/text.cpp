// Text output in 8 x 16 character cells on the destination image.
//
// The cursor (Image::row, col) may stand one step past the text area:
// col = columns + 1 after a character filled the last column (the next
// character, or a line end, moves to the next row: a full row followed by a
// line end gives one new row, not two), and row = rows + 1 after a line end
// on the last row (the next character first scrolls the image up one row, so
// a line printed on the last row stays where it is). screen_row and
// screen_column tell the cell the next character goes to.
// Whole-image loops: let the compiler vectorise them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif
#include "platform/internal.h"

#include <algorithm>
#include <cstring>

namespace rtl {
namespace {

#include "platform/font8x16.inc"

constexpr int zone_width = 14;

void scroll_up(Image* img) {
    image_sync(img);
    image_forget(img);
    const int text_h = text_rows(img) * 16;
    const size_t row_px = size_t(img->width) * 16;
    uint32_t* p = img->px.data();
    std::memmove(p, p + row_px, (size_t(img->width) * text_h - row_px) * 4);
    std::fill_n(p + size_t(img->width) * (text_h - 16), row_px, img->bg);
    if ((img->bg >> 24) != 0xFF) img->opaque = false;
    image_changed(img);
}

void paint_cell(Image* img, int row, int col, unsigned char ch) {
    const int x0 = (col - 1) * 8, y0 = (row - 1) * 16;
    const uint32_t fg = img->fg, bg = img->bg;
    const unsigned char* glyph = (ch >= 32 && ch <= 126) ? font8x16[ch - 32] : font8x16[0];
    for (int r = 0; r < 16; ++r) {
        image_open_row(img, y0 + r, x0, x0 + 8);
        uint32_t* line = img->px.data() + size_t(y0 + r) * img->width + x0;
        const unsigned bits = glyph[r];
        for (int b = 0; b < 8; ++b) {
            const uint32_t p = blend_pixel(line[b], bg);
            line[b] = (bits & (0x80u >> b)) ? blend_pixel(p, fg) : p;
        }
    }
}

void new_line(Image* img) {
    img->row += 1;
    img->col = 1;
}

void next_zone(Image* img) {
    const int cols = text_cols(img);
    if (img->col > cols) new_line(img);  // a full row: the zone is on the next one
    const int next = ((img->col - 1) / zone_width + 1) * zone_width + 1;
    if (next + zone_width - 1 > cols)
        new_line(img);
    else
        img->col = next;
}

Image* text_dest(const rtl_loc& loc) {
    Image* img = dest_peek(loc);
    if (img && (text_rows(img) < 1 || text_cols(img) < 1)) return nullptr;  // no cell fits
    return img;
}

}  // namespace

void print_text(Image* img, std::string_view text, PrintEnd end) {
    const int rows = text_rows(img), cols = text_cols(img);
    if (rows < 1 || cols < 1) return;
    bool painted = false;
    for (unsigned char ch : text) {
        if (img->col > cols) new_line(img);
        if (img->row > rows) {
            scroll_up(img);
            img->row = rows;
        }
        paint_cell(img, img->row, img->col, ch);
        painted = true;
        ++img->col;
    }
    if (end == PRINT_LINE_END)
        new_line(img);
    else if (end == PRINT_ZONE)
        next_zone(img);
    if (painted) image_changed(img);
}

}  // namespace rtl

using namespace rtl;

void screen_color(uint32_t foreground, uint32_t background, rtl_loc loc) {
    RTL_SERVICE();
    Image* img = dest_peek(loc);
    if (!img) return;
    img->fg = image_map_color(img, foreground);
    img->bg = image_map_color(img, background);
}

void screen_locate(int row, int column, rtl_loc loc) {
    RTL_SERVICE();
    Image* img = dest_peek(loc);
    if (!img) return;
    if (row < 1 || column < 1 || row > text_rows(img) || column > text_cols(img)) {
        error_raise(5, loc);
        return;
    }
    img->row = row;
    img->col = column;
}

void screen_print(std::string_view text, PrintEnd end, rtl_loc loc) {
    RTL_SERVICE();
    if (Image* img = text_dest(loc)) print_text(img, text, end);
}

void screen_print_next_zone(rtl_loc loc) {
    RTL_SERVICE();
    if (Image* img = text_dest(loc)) next_zone(img);
}

void screen_clear(rtl_loc loc) {
    RTL_SERVICE();
    Image* img = image_peek(image_dest());
    if (!img) {
        error_raise(258, loc);
        return;
    }
    image_settle_overwrite(img);  // nothing of it is kept
    img->row = 1;
    img->col = 1;
    image_set_all(img, img->bg);  // written when something needs the pixels
    image_changed(img);
}

int screen_row() {
    Image* img = image_peek(image_dest());
    if (!img) return 1;
    int row = img->row + (img->col > text_cols(img) ? 1 : 0);
    return std::max(1, std::min(row, text_rows(img)));
}

int screen_column() {
    Image* img = image_peek(image_dest());
    if (!img) return 1;
    return img->col > text_cols(img) ? 1 : img->col;
}
