// Fuzz target: the picture loader (image_load), which takes the game's PNG
// files and, by their first bytes, the other formats of the layer.
//
// The input is the picture file. A picture that loads is then used as the
// game uses its pictures: its colour key cleared, drawn unscaled, scaled and
// mirrored onto a layer, a pixel read back, and freed.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
