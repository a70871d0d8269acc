// Image handles, colours, pixel reads and loading pictures.
#include "failing_alloc.h"
#include "gfx_fixture.h"

#include <lodepng.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST_F(Gfx, HandlesCountDownAndAreNeverReused) {
    // The two images are made back to back because the check on b needs them to be neighbours: if
    // a is -2, b must be -3.
    int32_t a = image_new(4, 3, 32);
    int32_t b = image_new(2, 2, 32);
    EXPECT_LE(a, -2);
    EXPECT_EQ(b, a - 1);
    EXPECT_EQ(image_width(a), 4);
    EXPECT_EQ(image_height(a), 3);
    image_free(a);
    int32_t c = image_new(1, 1, 32);
    EXPECT_NE(c, a);
    EXPECT_RTL_ERROR(258, image_width(a));
    EXPECT_RTL_ERROR(258, image_free(a));
    // Bad handles come from both sides: -1 is what a failed load returns, 0 and 1 are not
    // negative, and c - 1000 lies far below the lowest handle given out so far.
    for (int32_t bad : {-1, 0, 1, c - 1000})
        EXPECT_RTL_ERROR(258, image_height(bad));
    EXPECT_RTL_ERROR(258, image_set_source(-1));
    // Freeing a and all the refused calls must leave the other live image untouched.
    EXPECT_EQ(image_height(b), 2);
}

TEST_F(Gfx, NewImageIsOpaqueBlack) {
    int32_t im = image_new(3, 2, 32);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(image_pixels(im)[i], 0xFF000000u);
}

TEST_F(Gfx, ColoursClampAndSplit) {
    // The expected value holds alpha, red, green and blue from the high byte down, so 0, 10, 7
    // with alpha 0 gives 0x00000A07. In the tie row 0.5 goes to 0, while 1.5 and 2.5 both go to 2.
    struct Case {
        double r, g, b, a;
        uint32_t argb;
    } cases[] = {
        {255, 0, 254, 255, 0xFFFF00FEu},
        {300, -5, 1e9, 255, 0xFFFF00FFu},  // clamped to 0..255
        {0.5, 1.5, 2.5, 128, 0x80000202u}, // nearest, ties to even
        {0, 10, 7, 0, 0x00000A07u},
        {0, 0, 0, 1000, 0xFF000000u},
    };
    for (const Case& c : cases) EXPECT_EQ(image_color_rgba(c.r, c.g, c.b, c.a), c.argb) << c.r;
    EXPECT_EQ(image_color_rgb(0, 10, 300), 0xFF000AFFu);
    const uint32_t c = 0x80123456u;
    EXPECT_EQ(image_color_alpha(c), 0x80);
    EXPECT_EQ(image_color_red(c), 0x12);
    EXPECT_EQ(image_color_green(c), 0x34);
    EXPECT_EQ(image_color_blue(c), 0x56);
}

TEST_F(Gfx, PixelReadsTakeTheNearestPixelAndOutsideIsAllOnes) {
    int32_t im = make(4, 3);
    // Each pixel holds its own position, row in the high hex digit and column in the low one, so a
    // wrong result shows which pixel was read: 0x12 is row 1, column 2.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) set_pixel(im, x, y, uint32_t(y * 16 + x));
    EXPECT_EQ(image_get_pixel(2, 1), 0x12u);
    EXPECT_EQ(image_get_pixel(0.5, 1.5), 0x20u);  // 0.5 -> 0, 1.5 -> 2
    EXPECT_EQ(image_get_pixel(2.5, 0.49), 0x02u);
    // Slightly negative is still inside, since -0.4 rounds to 0. Below, -0.6 rounds to -1 and
    // falls outside.
    EXPECT_EQ(image_get_pixel(-0.4, 0), 0x00u);
    // 3.6 rounds to 4, one past the last column of a width of 4. 1e30 fits no int, yet must still
    // count as outside.
    for (auto [x, y] : {std::pair{-1.0, 0.0}, {4.0, 0.0}, {0.0, 3.0}, {3.6, 1.0}, {0.0, -0.6}, {1e30, 1e30}}) {
        EXPECT_EQ(image_get_pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
        EXPECT_EQ(image_color_green(image_get_pixel(x, y)), 255);
    }
    // Reads come from the source image, not the destination.
    int32_t other = make(2, 2);
    // Making the second image moved the destination to it; only the source is put back here.
    // Position (3, 2) does not exist in the 2 x 2 image, so 0x23 can only come from the first one.
    image_set_source(im);
    EXPECT_EQ(image_dest(), other);
    EXPECT_EQ(image_get_pixel(3, 2), 0x23u);
}

// Gives each test an empty temporary directory with an Images folder and makes it the working
// directory, because the tests load pictures by relative names.
class Loading : public Gfx {
protected:
    void SetUp() override {
        Gfx::SetUp();
        char pattern[] = "/tmp/bw2_images_XXXXXX";
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array,
        // and it names the directory only after this call.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        fs::create_directory(dir / "Images");
        old = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override {
        // Step out before deleting, or the process would be left in a directory that no longer
        // exists.
        fs::current_path(old);
        fs::remove_all(dir);
    }
    void write(const std::string& name, const std::vector<unsigned char>& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are on file
        // before a test loads it. An empty vector still creates an empty file.
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          std::streamsize(bytes.size()));
    }
    // A 2 x 1 PNG: opaque red, then half-transparent green.
    std::vector<unsigned char> png() {
        const unsigned char rgba[] = {255, 0, 0, 255, 0, 255, 0, 128};
        std::vector<unsigned char> out;
        EXPECT_EQ(lodepng::encode(out, rgba, 2, 1), 0u);
        return out;
    }
    // A 2 x 1 24-bit BMP: blue, then white.
    static std::vector<unsigned char> bmp() {
        // The size 62 is 54 bytes of headers plus one row of 8: two pixels of 3 bytes, padded to a
        // multiple of four. Pixels are stored blue first, so 255, 0, 0 is blue.
        std::vector<unsigned char> b = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
                                        40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0,
                                        0, 0, 0, 0, 8, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0,
                                        0, 0, 0, 0, 0, 0, 0, 0,
                                        255, 0, 0, 255, 255, 255, 0, 0};
        return b;
    }
    fs::path dir, old;
};

TEST_F(Loading, PngAndOtherFormatsByContentWithGameFileNames) {
    write("Images/Ship1.png", png());
    write("Images/Odd.bmp", png());      // a PNG under another name
    write("Images/Plain.png", bmp());    // a BMP under a PNG name
    // The files were written with a forward slash and are asked for with a backslash, so the
    // loader has to translate the separator.
    int32_t a = image_load("Images\\Ship1.png");
    ASSERT_LE(a, -2);
    EXPECT_EQ(image_width(a), 2);
    EXPECT_EQ(image_height(a), 1);
    EXPECT_EQ(image_pixels(a)[0], 0xFFFF0000u);
    // The PNG's bytes 0, 255, 0, 128 are red, green, blue, alpha, and become 0x8000FF00 with alpha
    // moved to the top.
    EXPECT_EQ(image_pixels(a)[1], 0x8000FF00u);
    EXPECT_LE(image_load("Images\\Odd.bmp"), -2);
    int32_t b = image_load("Images\\Plain.png");
    ASSERT_LE(b, -2);
    EXPECT_EQ(image_pixels(b)[0], 0xFF0000FFu);
    EXPECT_EQ(image_pixels(b)[1], 0xFFFFFFFFu);
    // Many digits are not a large number: a PNM header with leading zeros loads.
    const std::string pnm = std::string("P6\n0000000000001 1\n255\n") + '\xff' + '\0' + '\0';
    write("Images/Zeros.png", std::vector<unsigned char>(pnm.begin(), pnm.end()));
    int32_t c = image_load("Images\\Zeros.png");
    ASSERT_LE(c, -2);
    EXPECT_EQ(image_width(c), 1);
    EXPECT_EQ(image_pixels(c)[0], 0xFFFF0000u);
}

TEST_F(Loading, MissingOrBrokenFilesGiveMinusOne) {
    std::vector<unsigned char> broken = png();
    // Half the file keeps the PNG signature at its start but loses the end of the data.
    broken.resize(broken.size() / 2);
    write("Images/Half.png", broken);
    // The eight signature bytes are correct and only what follows is junk, so checking the
    // signature alone is not enough to refuse it.
    std::vector<unsigned char> garbage = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3};
    write("Images/Garbage.png", garbage);
    write("Images/Empty.png", {});
    write("Images/Text.png", {'h', 'e', 'l', 'l', 'o'});
    // PNM headers whose numbers do not fit an int are refused before the
    // decoder would overflow on them.
    auto text = [](std::string t) { return std::vector<unsigned char>(t.begin(), t.end()); };
    write("Images/WideP6.png", text("P6 6666666666 1 255\n\xff\0\0"));
    write("Images/TallP5.png", text("P5\n# a comment\n1 99999999999\n255\n\xff"));
    // The list also holds a name that does not exist and "Images" itself, which is a directory.
    for (const char* name : {"Images\\Missing.png", "Images\\Half.png", "Images\\Garbage.png",
                             "Images\\Empty.png", "Images\\Text.png", "Images", "Images\\WideP6.png",
                             "Images\\TallP5.png"})
        EXPECT_EQ(image_load(name), -1) << name;
    // Drawing a picture that failed to load is error 258.
    make(4, 4);
    // The -1 of the failed load goes straight into the draw call, which must refuse it as a bad
    // handle.
    EXPECT_RTL_ERROR(258, draw_image(image_load("Images\\Missing.png"), 0, 0));
}

// Running out of memory after the decoder has made its pixels: the load
// fails with bad_alloc and the decoder's buffer goes back.
TEST_F(Loading, OutOfMemoryAfterDecodingLeaksNothing) {
    constexpr unsigned side = 1024;  // 4 MB of pixels, once from the decoder and once for the image
    std::vector<unsigned char> grey(size_t(side) * side * 4, 0x80), out;
    ASSERT_EQ(lodepng::encode(out, grey, side, side), 0u);
    write("Images/Big.png", out);
    auto in_use = [] {
        struct mallinfo2 m = mallinfo2();
        // glibc counts large blocks mapped on their own in hblkhd, not in uordblks, so both are
        // needed to notice a buffer of 4 MB.
        return m.uordblks + m.hblkhd;
    };
    // Measured after encoding, so the test's own vectors are part of the baseline.
    const size_t before = in_use();
    {
        failing_alloc::Failing big(1 << 20);
        for (int i = 0; i < 5; ++i) EXPECT_THROW(image_load("Images\\Big.png"), std::bad_alloc);
    }
    // Five kept buffers would add about 20 MB, while the limit allows less than one, which leaves
    // room for small allocations that have nothing to do with pixels.
    EXPECT_LT(in_use(), before + (size_t(side) * side * 4)) << "decoder buffers were kept";
    // The failing allocator went out of scope with the block above, so the same file must now
    // load.
    EXPECT_LE(image_load("Images\\Big.png"), -2);
}

}  // namespace
