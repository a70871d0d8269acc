// Fuzz target: the picture loader (image_load), which takes the game's PNG
// files and, by their first bytes, the other formats of the layer.
//
// The input is the picture file. A picture that loads is then used as the
// game uses its pictures: its colour key cleared, drawn unscaled, scaled and
// mirrored onto a layer, a pixel read back, and freed.
#include "fuzz_support.h"

#include <climits>

namespace {

// Found by this target, not mended yet: stb_image (Debian 12's, of
// 2022-09-08) reads the numbers of a PNM header (P5, P6) into an int
// without a bound, so a number above 2147483647 is a signed overflow
// (undefined behaviour, stbi__pnm_getinteger) before image_load can refuse
// the picture. Such headers are passed over, as the known faults are.
bool PnmNumberOverflows(const uint8_t* data, size_t size) {
    if (fuzz::KnownFaultsLetThrough() || size < 3 || data[0] != 'P' || (data[1] != '5' && data[1] != '6'))
        return false;
    // stbi__pnm_info: three numbers, each after blanks and # comments.
    size_t i = 2;
    auto space = [](uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    for (int number = 0; number < 3; ++number) {
        for (;;) {
            while (i < size && space(data[i])) ++i;
            if (i >= size || data[i] != '#') break;
            while (i < size && data[i] != '\n' && data[i] != '\r') ++i;
        }
        long long value = 0;
        for (; i < size && data[i] >= '0' && data[i] <= '9'; ++i) {
            value = value * 10 + (data[i] - '0');
            if (value > INT_MAX) return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (PnmNumberOverflows(data, size)) return 0;
    static const int32_t layer = [] {
        fuzz::ResetLayer();
        return image_new(96, 64, 32);
    }();
    fuzz::ResetLayer();
    error_set_handler(fuzz::ThrowRunTimeError);
    const fuzz::fs::path file = fuzz::Home() / "picture.png";
    fuzz::WriteFile(file, data, size);
    int32_t picture = image_load(file.string());
    if (picture == -1) return 0;
    try {
        int w = image_width(picture), h = image_height(picture);
        image_clear_color(image_color_rgb(0, 0, 0), picture);
        image_set_dest(layer);
        draw_image(picture, 10 - w / 2.0, 20 - h / 2.0);
        draw_image(picture, 5, 5, 40, 30);
        draw_image(picture, 90, 60, 50, 10);  // mirrored both ways
        image_set_source(picture);
        (void)image_get_pixel(w / 2.0, h / 2.0);
    } catch (const fuzz::RunTimeError&) {
    }
    image_free(picture);
    return 0;
}
