// Images: the handle table, loading, colours and pixel reads.
//
// Every image keeps 32-bit ARGB pixels (non-premultiplied), also the two
// 16-colour screens: mode 0 is the 80 x 25 text screen (640 x 400 pixels),
// mode 12 the 640 x 480 screen; their sizes are fixed and the width and
// height given are ignored. On those two, colour values 0 to 15 given to
// text and drawing are palette numbers and are mapped to their ARGB values
// when used; the pixels always hold ARGB.
//
// `uniform` is kept exact: when set, every pixel equals uniform_color. The
// drawing code uses it to skip work (a cleared layer drawn nowhere, a box
// that leaves a uniform image uniform), never to change a result.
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

int32_t add_image(std::unique_ptr<Image> img) {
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
    }
    return img;
}

std::unique_ptr<Image> decode(const std::vector<unsigned char>& bytes) {
    static const unsigned char png_magic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= 8 && std::equal(png_magic, png_magic + 8, bytes.begin())) {
        unsigned char* rgba = nullptr;
        unsigned w = 0, h = 0;
        unsigned err = lodepng_decode32(&rgba, &w, &h, bytes.data(), bytes.size());
        std::unique_ptr<Image> img;
        if (!err && w > 0 && h > 0 && w <= max_side && h <= max_side &&
            int64_t(w) * h <= max_pixels)
            img = from_rgba(rgba, w, h);
        free(rgba);
        return img;
    }
    if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) return nullptr;
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n)) return nullptr;
    if (w <= 0 || h <= 0 || w > max_side || h > max_side || int64_t(w) * h > max_pixels)
        return nullptr;
    unsigned char* rgba = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
    if (!rgba) return nullptr;
    auto img = from_rgba(rgba, unsigned(w), unsigned(h));
    stbi_image_free(rgba);
    return img;
}

}  // namespace

Image* image_try(int32_t handle) {
    if (handle > -2) return nullptr;
    size_t index = size_t(-int64_t(handle) - 2);
    if (index >= images.size()) return nullptr;
    return images[index].get();
}

Image* image_get(int32_t handle, const rtl_loc& loc) {
    Image* img = image_try(handle);
    if (!img) error_raise(258, loc);
    return img;
}

Image* dest_image(const rtl_loc& loc) { return image_get(dest_handle, loc); }

void image_touched(Image* img) {
    img->uniform = false;
    ++img->version;
    if (image_try(screen_selected()) == img) display_note_draw();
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
    img->uniform = true;
    img->uniform_color = 0xFF000000u;
    if (mode != 32) {
        img->fg = palette16[7];
        img->bg = palette16[0];
    }
    return add_image(std::move(img));
}

int32_t image_load(std::string_view file_name, rtl_loc) {
    RTL_SERVICE();
    std::vector<unsigned char> bytes;
    if (!read_whole_file(host_path(file_name), bytes)) return -1;
    auto img = decode(bytes);
    if (!img) return -1;
    return add_image(std::move(img));
}

void image_free(int32_t image, rtl_loc loc) {
    RTL_SERVICE();
    if (!image_get(image, loc)) return;
    // The slot stays empty for good, so a stale handle keeps failing.
    images[size_t(-int64_t(image) - 2)].reset();
}

void image_set_dest(int32_t image, rtl_loc loc) {
    RTL_SERVICE();
    if (image_get(image, loc)) dest_handle = image;
}

void image_set_source(int32_t image, rtl_loc loc) {
    RTL_SERVICE();
    if (image_get(image, loc)) source_handle = image;
}

int32_t image_dest() { return dest_handle; }
int32_t image_source() { return source_handle; }

int image_width(int32_t image, rtl_loc loc) {
    RTL_SERVICE();
    Image* img = image_get(image, loc);
    return img ? img->width : 0;
}

int image_height(int32_t image, rtl_loc loc) {
    RTL_SERVICE();
    Image* img = image_get(image, loc);
    return img ? img->height : 0;
}

uint32_t image_get_pixel(double x, double y, rtl_loc loc) {
    RTL_SERVICE();
    Image* img = image_get(source_handle, loc);
    if (!img) return 0xFFFFFFFFu;
    double rx = std::nearbyint(x), ry = std::nearbyint(y);
    if (!(rx >= 0 && ry >= 0 && rx < img->width && ry < img->height)) return 0xFFFFFFFFu;
    return img->px[size_t(ry) * img->width + size_t(rx)];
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
    Image* img = image_get(image == 0 ? dest_handle : image, loc);
    if (!img) return;
    const uint32_t key = image_map_color(img, color) & 0x00FFFFFFu;
    if (img->uniform) {
        if ((img->uniform_color & 0x00FFFFFFu) != key || img->uniform_color == key) return;
        fill_pixels(img->px.data(), img->px.size(), key);
        image_touched(img);
        img->uniform = true;
        img->uniform_color = key;
        return;
    }
    uint32_t* p = img->px.data();
    const size_t n = img->px.size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t rgb = p[i] & 0x00FFFFFFu;
        p[i] = rgb == key ? rgb : p[i];
    }
    image_touched(img);
}

uint32_t* image_pixels(int32_t image) {
    Image* img = image_try(image);
    if (!img) return nullptr;
    // The caller may write through the pointer: forget what we knew.
    img->uniform = false;
    ++img->version;
    return img->px.data();
}
