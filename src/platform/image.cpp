// Images: the handle table, loading, colours and pixel reads.
//
// Every image keeps 32-bit ARGB pixels (non-premultiplied), also the two
// 16-colour screens: mode 0 is the 80 x 25 text screen (640 x 400 pixels),
// mode 12 the 640 x 480 screen; their sizes are fixed and the width and
// height given are ignored. On those two, colour values 0 to 15 given to
// text and drawing are palette numbers and are mapped to their ARGB values
// when used; the pixels always hold ARGB.
//
// The drawing state (Image::drawn / rest / rest_px / whole_rest) lets a
// clear or a colour key cost nothing until something is drawn, and then
// only where the image was drawn on before: chunks not drawn hold rest_px,
// their true colour is rest, and with whole_rest the whole image is rest.
// image_sync writes whatever px are behind; every way into an image from
// outside the drawing code (image_get, image_try, image_pixels) goes
// through it, so nothing outside ever sees a pixel that is not what the
// drawing made. In the same way a mirror (an image that handed its pixels
// over in a whole copy) gets them back before it is used, and its target
// hands a copy back before it changes: image_settle and its two siblings.
// Whole-image loops: let the compiler vectorise them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif
#include "platform/internal.h"
#include "platform/testing.h"

#include <lodepng.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace rtl {
namespace {

std::vector<std::unique_ptr<Image>> images;  // handle h lives at index -h - 2
int32_t dest_handle = -1;
int32_t source_handle = -1;

constexpr uint32_t palette16[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA,
    0xFFAA5500, 0xFFAAAAAA, 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
    0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};

constexpr int max_side = 32768;
constexpr int64_t max_pixels = int64_t(1) << 28;

int32_t add_image(std::unique_ptr<Image> img, bool all_black) {
    const int chunks = (img->width + chunk_px - 1) / chunk_px;
    img->words = (chunks + 63) / 64;
    img->drawn.assign(size_t(img->height) * img->words, all_black ? 0 : ~uint64_t(0));
    img->stale.assign(img->drawn.size(), 0);
    img->rest = img->rest_px = 0xFF000000u;
    images.push_back(std::move(img));
    return -static_cast<int32_t>(images.size()) - 1;
}

uint8_t component(double v) {
    if (!(v > 0)) return 0;  // also NaN
    if (v >= 255) return 255;
    return static_cast<uint8_t>(std::nearbyint(v));
}

bool read_whole_file(const std::string& path, std::vector<unsigned char>& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    unsigned char buf[65536];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + got);
    const bool ok = !std::ferror(f);  // a folder opens but does not read
    std::fclose(f);
    return ok;
}

// RGBA bytes in memory order to ARGB words.
std::unique_ptr<Image> from_rgba(const unsigned char* rgba, unsigned w, unsigned h) {
    auto img = std::make_unique<Image>();
    img->width = static_cast<int>(w);
    img->height = static_cast<int>(h);
    img->px.resize(size_t(w) * h);
    for (size_t i = 0; i < img->px.size(); ++i) {
        const unsigned char* p = rgba + i * 4;
        img->px[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        if (p[3] != 0xFF) img->opaque = false;
    }
    return img;
}

// The picture decoder reads the numbers of a PNM header (P5, P6) into an
// int without a bound: a number above INT32_MAX would overflow inside it,
// so such headers are refused before it sees them.
bool pnm_number_overflows(const std::vector<unsigned char>& bytes) {
    const size_t size = bytes.size();
    if (size < 3 || bytes[0] != 'P' || (bytes[1] != '5' && bytes[1] != '6')) return false;
    auto space = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    size_t i = 2;
    for (int number = 0; number < 3; ++number) {  // width, height, largest value
        for (;;) {  // blanks and # comments
            while (i < size && space(bytes[i])) ++i;
            if (i >= size || bytes[i] != '#') break;
            while (i < size && bytes[i] != '\n' && bytes[i] != '\r') ++i;
        }
        int64_t value = 0;
        for (; i < size && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
            value = value * 10 + (bytes[i] - '0');
            if (value > INT32_MAX) return true;
        }
    }
    return false;
}

std::unique_ptr<Image> decode(const std::vector<unsigned char>& bytes) {
    static const unsigned char png_magic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= 8 && std::equal(png_magic, png_magic + 8, bytes.begin())) {
        unsigned char* raw = nullptr;
        unsigned w = 0, h = 0;
        unsigned err = lodepng_decode32(&raw, &w, &h, bytes.data(), bytes.size());
        std::unique_ptr<unsigned char, void (*)(void*)> rgba(raw, std::free);  // also when from_rgba throws
        if (err || w == 0 || h == 0 || w > max_side || h > max_side || int64_t(w) * h > max_pixels)
            return nullptr;
        return from_rgba(rgba.get(), w, h);
    }
    if (bytes.empty() || bytes.size() > size_t(INT32_MAX) || pnm_number_overflows(bytes)) return nullptr;
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n)) return nullptr;
    if (w <= 0 || h <= 0 || w > max_side || h > max_side || int64_t(w) * h > max_pixels)
        return nullptr;
    std::unique_ptr<unsigned char, void (*)(void*)> rgba(
        stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4), stbi_image_free);
    if (!rgba) return nullptr;
    return from_rgba(rgba.get(), unsigned(w), unsigned(h));
}

}  // namespace

Image* image_peek(int32_t handle) {
    if (handle > -2) return nullptr;
    size_t index = size_t(-int64_t(handle) - 2);
    if (index >= images.size()) return nullptr;
    return images[index].get();
}

namespace {

void unlink_mirror(Image* m) {
    m->mirror_of->mirrored_by = nullptr;
    m->mirror_of = nullptr;
}

// The mirror's own pixel state again: a copy of its target's.
void copy_back(Image* m) {
    const Image* t = m->mirror_of;
    m->px = t->px;
    m->drawn = t->drawn;
    m->stale = t->stale;
    m->rest = t->rest;
    m->rest_px = t->rest_px;
    m->whole_rest = t->whole_rest;
    m->opaque = t->opaque;
    unlink_mirror(m);
}

}  // namespace

void image_settle(Image* img) {
    if (img->mirror_of) copy_back(img);
}

void image_settle_write(Image* img) {
    image_settle(img);
    if (img->mirrored_by) copy_back(img->mirrored_by);
}

void image_settle_overwrite(Image* img) {
    if (img->mirror_of) unlink_mirror(img);
    if (img->mirrored_by) copy_back(img->mirrored_by);
}

void image_take_pixels(Image* dst, Image* src) {
    image_settle_write(dst);
    image_settle_write(src);
    std::swap(dst->px, src->px);
    std::swap(dst->drawn, src->drawn);
    std::swap(dst->stale, src->stale);
    std::swap(dst->rest, src->rest);
    std::swap(dst->rest_px, src->rest_px);
    std::swap(dst->whole_rest, src->whole_rest);
    dst->opaque = true;
    src->mirror_of = dst;
    dst->mirrored_by = src;
}

Image* image_try(int32_t handle) {
    Image* img = image_peek(handle);
    if (img) {
        image_settle(img);
        image_sync(img);
    }
    return img;
}

Image* image_get(int32_t handle, const rtl_loc& loc) {
    Image* img = image_try(handle);
    if (!img) error_raise(258, loc);
    return img;
}

Image* dest_peek(const rtl_loc& loc) {
    Image* img = image_peek(dest_handle);
    if (img)
        image_settle_write(img);
    else
        error_raise(258, loc);
    return img;
}

namespace {

uint64_t* drawn_row(Image* img, int y) { return img->drawn.data() + size_t(y) * img->words; }
uint32_t* px_row(Image* img, int y) { return img->px.data() + size_t(y) * img->width; }

// Fills the runs of row y whose chunks are in mask(i).
template <class W>
void fill_chunks(Image* img, int y, W mask, uint32_t c) {
    uint32_t* row = px_row(img, y);
    chunk_runs(0, img->width, mask, [&](int a, int b) { fill_pixels(row + a, size_t(b - a), c); });
}

// Out of whole_rest: the drawn chunks become stale, written only when
// they are drawn on again (or synced).
void leave_whole_rest(Image* img) {
    if (img->whole_rest) image_leave_whole_rest(img);
}

}  // namespace

void image_leave_whole_rest(Image* img) {
    for (size_t i = 0; i < img->drawn.size(); ++i) {
        img->stale[i] |= img->drawn[i];
        img->drawn[i] = 0;
    }
    img->whole_rest = false;
}

void image_sync(Image* img) {
    if (img->whole_rest && img->rest != img->rest_px) {
        fill_pixels(img->px.data(), img->px.size(), img->rest);
        std::fill(img->drawn.begin(), img->drawn.end(), 0);
        std::fill(img->stale.begin(), img->stale.end(), 0);
        img->rest_px = img->rest;
        img->whole_rest = false;
        return;
    }
    leave_whole_rest(img);
    const bool behind = img->rest != img->rest_px;
    for (int y = 0; y < img->height; ++y) {
        const uint64_t* d = drawn_row(img, y);
        uint64_t* st = img->stale.data() + size_t(y) * img->words;
        if (behind)
            fill_chunks(img, y, [d](int i) { return ~d[i]; }, img->rest);
        else
            fill_chunks(img, y, [st](int i) { return st[i]; }, img->rest);
        std::fill(st, st + img->words, 0);
    }
    img->rest_px = img->rest;
}

void image_forget(Image* img) {
    std::fill(img->drawn.begin(), img->drawn.end(), ~uint64_t(0));
    std::fill(img->stale.begin(), img->stale.end(), 0);
    img->whole_rest = false;
}


// Both openings of a row (x1 >= 0 there) work out what is left of the row's
// state only for a word with chunks not drawn yet: a small draw onto rows
// drawn on already costs a word test a row.
void image_open_row(Image* img, int y, int x1, int x2) {
    if (x1 >= x2) return;
    leave_whole_rest(img);
    uint64_t* d = drawn_row(img, y);
    const int c1 = int(unsigned(x1) / chunk_px), c2 = int(unsigned(x2 - 1) / chunk_px);
    for (int i = c1 >> 6; i <= c2 >> 6; ++i) {
        const uint64_t fresh = chunk_span(i, c1, c2) & ~d[i];
        if (!fresh) continue;
        uint64_t* st = img->stale.data() + size_t(y) * img->words;
        const uint64_t behind = img->rest != img->rest_px ? ~uint64_t(0) : 0;
        d[i] |= fresh;
        const uint64_t fill = fresh & (behind | st[i]);
        st[i] &= ~fresh;
        if (fill) fill_chunks(img, y, [&](int k) { return k == i ? fill : 0; }, img->rest);
    }
}

// For image_open_row_split. Drawing happens on the logic thread alone. A row
// has at most 1024 chunks (max_side), so at most 512 runs with gaps between.
std::pair<int, int> split_runs[513];

void image_set_all(Image* img, uint32_t color) {
    img->rest = color;
    img->whole_rest = true;
    img->opaque = (color >> 24) == 0xFF;
}

bool image_is_one_color(const Image* img, uint32_t* color) {
    *color = img->rest;
    if (img->whole_rest) return true;
    for (uint64_t w : img->drawn)
        if (w) return false;
    return true;
}

uint32_t image_true_pixel(const Image* img, int x, int y) {
    const uint64_t w = img->drawn[size_t(y) * img->words + size_t(x / chunk_px / 64)];
    if (img->whole_rest || !(w >> (x / chunk_px % 64) & 1)) return img->rest;
    return img->px[size_t(y) * img->width + x];
}

void image_changed(Image* img) {
    ++img->version;
    // Publishing goes through image_try, which brings px up to date.
    if (image_peek(screen_selected()) == img) display_note_draw();
}

int text_rows(const Image* img) { return img->height / 16; }
int text_cols(const Image* img) { return img->width / 8; }

uint32_t image_map_color(const Image* img, uint32_t color) {
    if ((img->mode == 0 || img->mode == 12) && color < 16) return palette16[color];
    return color;
}

}  // namespace rtl

using namespace rtl;

int32_t image_new(int width, int height, int mode, rtl_loc loc) {
    RTL_SERVICE();
    if (mode == 0) {
        width = 640;
        height = 400;
    } else if (mode == 12) {
        width = 640;
        height = 480;
    } else if (mode != 32) {
        error_raise(5, loc);
        return -1;
    }
    if (width <= 0 || height <= 0 || width > max_side || height > max_side ||
        int64_t(width) * height > max_pixels) {
        error_raise(5, loc);
        return -1;
    }
    auto img = std::make_unique<Image>();
    img->width = width;
    img->height = height;
    img->mode = mode;
    img->px.assign(size_t(width) * height, 0xFF000000u);
    if (mode != 32) {
        img->fg = palette16[7];
        img->bg = palette16[0];
    }
    return add_image(std::move(img), true);
}

int32_t image_load(std::string_view file_name, rtl_loc) {
    RTL_SERVICE();
    std::vector<unsigned char> bytes;
    if (!read_whole_file(host_path(file_name), bytes)) return -1;
    auto img = decode(bytes);
    if (!img) return -1;
    return add_image(std::move(img), false);
}

void image_free(int32_t image, rtl_loc loc) {
    RTL_SERVICE();
    Image* img = image_peek(image);
    if (!img) {
        error_raise(258, loc);
        return;
    }
    image_settle_overwrite(img);  // a mirror of it gets its pixels back
    // The slot stays empty for good, so a stale handle keeps failing.
    images[size_t(-int64_t(image) - 2)].reset();
}

void image_set_dest(int32_t image, rtl_loc loc) {
    RTL_SERVICE();
    if (image_peek(image))
        dest_handle = image;
    else
        error_raise(258, loc);
}

void image_set_source(int32_t image, rtl_loc loc) {
    RTL_SERVICE();
    if (image_peek(image))
        source_handle = image;
    else
        error_raise(258, loc);
}

int32_t image_dest() { return dest_handle; }
int32_t image_source() { return source_handle; }

int image_width(int32_t image, rtl_loc loc) {
    RTL_SERVICE();
    Image* img = image_peek(image);
    if (!img) error_raise(258, loc);
    return img ? img->width : 0;
}

int image_height(int32_t image, rtl_loc loc) {
    RTL_SERVICE();
    Image* img = image_peek(image);
    if (!img) error_raise(258, loc);
    return img ? img->height : 0;
}

uint32_t image_get_pixel(double x, double y, rtl_loc loc) {
    RTL_SERVICE();
    Image* img = image_peek(source_handle);
    if (!img) {
        error_raise(258, loc);
        return 0xFFFFFFFFu;
    }
    image_settle(img);
    double rx = std::nearbyint(x), ry = std::nearbyint(y);
    if (!(rx >= 0 && ry >= 0 && rx < img->width && ry < img->height)) return 0xFFFFFFFFu;
    return image_true_pixel(img, int(rx), int(ry));
}

uint32_t image_color_rgb(double r, double g, double b) {
    return image_color_rgba(r, g, b, 255);
}

uint32_t image_color_rgba(double r, double g, double b, double a) {
    return uint32_t(component(a)) << 24 | uint32_t(component(r)) << 16 |
           uint32_t(component(g)) << 8 | component(b);
}

int image_color_red(uint32_t color) { return (color >> 16) & 0xFF; }
int image_color_green(uint32_t color) { return (color >> 8) & 0xFF; }
int image_color_blue(uint32_t color) { return color & 0xFF; }
int image_color_alpha(uint32_t color) { return color >> 24; }

void image_clear_color(uint32_t color, int32_t image, rtl_loc loc) {
    RTL_SERVICE();
    Image* img = image_peek(image == 0 ? dest_handle : image);
    if (!img) {
        error_raise(258, loc);
        return;
    }
    image_settle_write(img);
    img->opaque = false;
    const uint32_t key = image_map_color(img, color) & 0x00FFFFFFu;
    auto keyed = [key](uint32_t p) {
        uint32_t rgb = p & 0x00FFFFFFu;
        return rgb == key ? rgb : p;
    };
    // Only the drawn chunks are read; the rest is one colour.
    img->rest = keyed(img->rest);
    if (!img->whole_rest) {
        for (int y = 0; y < img->height; ++y) {
            uint32_t* row = img->px.data() + size_t(y) * img->width;
            const uint64_t* d = img->drawn.data() + size_t(y) * img->words;
            chunk_runs(0, img->width, [d](int i) { return d[i]; }, [&](int a, int b) {
                for (int x = a; x < b; ++x) row[x] = keyed(row[x]);
            });
        }
    }
    image_changed(img);
}

uint32_t* image_pixels(int32_t image) {
    Image* img = image_try(image);
    if (!img) return nullptr;
    // The caller may write through the pointer: forget what we knew.
    image_settle_write(img);
    image_forget(img);
    img->opaque = false;
    ++img->version;
    return img->px.data();
}
