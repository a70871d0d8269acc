// Shared set-up of the image, drawing and text tests.
#pragma once

#include "platform/platform.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

struct GfxError {
    int code;
    int line;
};

inline void gfx_throwing_handler() { throw GfxError{error_code(), error_line()}; }

class Gfx : public ::testing::Test {
protected:
    void SetUp() override {
        rtl_test_init();
        error_set_handler(gfx_throwing_handler);
    }

    // A new 32-bit image, made destination and source.
    int32_t make(int w, int h) {
        int32_t im = image_new(w, h, 32);
        image_set_dest(im);
        image_set_source(im);
        return im;
    }

public:
    static uint32_t pixel_at(int32_t im, int x, int y) { return pixel(im, x, y); }

protected:
    static uint32_t pixel(int32_t im, int x, int y) {
        return image_pixels(im)[size_t(y) * image_width(im) + x];
    }
    static void set_pixel(int32_t im, int x, int y, uint32_t c) {
        image_pixels(im)[size_t(y) * image_width(im) + x] = c;
    }

    // The image as one text row per pixel row: '.' for `background`, '#'
    // for `ink`, '?' for anything else.
    static std::vector<std::string> art(int32_t im, uint32_t ink, uint32_t background = 0xFF000000u) {
        std::vector<std::string> rows;
        const int w = image_width(im), h = image_height(im);
        for (int y = 0; y < h; ++y) {
            std::string r;
            for (int x = 0; x < w; ++x) {
                uint32_t p = pixel(im, x, y);
                r += p == ink ? '#' : p == background ? '.' : '?';
            }
            rows.push_back(r);
        }
        return rows;
    }
};

// Runs `statement`, expecting run-time error `code` raised at the line of
// the statement itself.
#define EXPECT_RTL_ERROR(code_, statement)                                  \
    do {                                                                    \
        int expected_line_ = __LINE__;                                      \
        try {                                                               \
            statement;                                                      \
            ADD_FAILURE() << "no run-time error from " #statement;          \
        } catch (const GfxError& e_) {                                      \
            EXPECT_EQ(e_.code, code_) << #statement;                        \
            EXPECT_EQ(e_.line, expected_line_) << #statement;               \
        }                                                                   \
    } while (0)
