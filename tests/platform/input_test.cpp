// Keyboard and mouse in-process: the event queue, held keys, typed lines,
// the input script, the key wait of the prompts, and the window geometry
// that maps pointer positions to pixels of the shown image.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/testing.h"

namespace fs = std::filesystem;

namespace {

struct InputError {
    int code;
};
void throwing_handler() { throw InputError{error_code()}; }

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        rtl_test_init();
        input_test_clear();
        error_set_handler(throwing_handler);
        image_set_dest(image_new(320, 200, 32));  // typed lines echo here
        dir_ = fs::temp_directory_path() / ("bw2-input-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        input_test_clear();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string script(const std::string& text) {
        fs::path p = dir_ / "script.txt";
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    struct Seen {
        int x, y, buttons;
        bool operator==(const Seen&) const = default;
    };
    static std::vector<Seen> drain() {
        std::vector<Seen> seen;
        while (mouse_next_event())
            seen.push_back({mouse_x(), mouse_y(), (mouse_button(1) ? 1 : 0) | (mouse_button(2) ? 2 : 0)});
        return seen;
    }
    fs::path dir_;
};

}  // namespace

TEST_F(Input, MouseEventsComeInOrderAndTheLastOneStaysCurrent) {
    EXPECT_FALSE(mouse_next_event());
    input_test_mouse(3, 4, 0);
    input_test_mouse(5, 6, 1);
    input_test_mouse(7, 8, 3);
    input_test_mouse(9, 10, 2);
    input_test_mouse(-1, 1000, 7);  // only the two low bits are buttons
    EXPECT_EQ(drain(), (std::vector<Seen>{{3, 4, 0}, {5, 6, 1}, {7, 8, 3}, {9, 10, 2}, {-1, 1000, 3}}));
    EXPECT_FALSE(mouse_next_event());
    EXPECT_EQ(mouse_x(), -1);
    EXPECT_EQ(mouse_y(), 1000);
    EXPECT_TRUE(mouse_button(1));
    EXPECT_FALSE(mouse_button(3));  // no middle button for the game
    EXPECT_FALSE(mouse_button(0));
}

TEST_F(Input, KeysAreHeldFromDownToUp) {
    for (int code : {9, 27, 78, 110, 81, 113, int('a'), int(' ')}) {
        EXPECT_FALSE(key_down(code)) << code;
        input_test_key(code, true);
        EXPECT_TRUE(key_down(code)) << code;
        EXPECT_TRUE(key_down(code)) << code;  // asking does not use it up
        input_test_key(code, false);
        EXPECT_FALSE(key_down(code)) << code;
    }
    input_test_key(113, true);
    EXPECT_FALSE(key_down(81));  // q and Q are told apart
    for (int code : {-1, 256, 100000}) EXPECT_FALSE(key_down(code));
}

TEST_F(Input, TypedLineIsEchoedAtTheCursorAndEndsTheLine) {
    int32_t im = image_new(80, 48, 32);
    image_set_dest(im);
    screen_locate(2, 3);
    input_test_typed_line("AB");
    EXPECT_EQ(key_input_vars(), "AB");
    EXPECT_EQ(screen_row(), 3);
    EXPECT_EQ(screen_column(), 1);
    // The two cells at row 2, columns 3 and 4 got ink; column 5 did not.
    auto inked = [&](int row, int col) {
        const uint32_t* px = image_pixels(im);
        for (int y = 16 * (row - 1); y < 16 * row; ++y)
            for (int x = 8 * (col - 1); x < 8 * col; ++x)
                if (px[size_t(y) * 80 + x] != 0xFF000000u) return true;
        return false;
    };
    EXPECT_FALSE(inked(2, 2));
    EXPECT_TRUE(inked(2, 3));
    EXPECT_TRUE(inked(2, 4));
    EXPECT_FALSE(inked(2, 5));
    // Headless with nothing to type: the empty line, as if Enter came at once.
    screen_locate(1, 5);
    EXPECT_EQ(key_input_vars(), "");
    EXPECT_EQ(screen_row(), 2);
    EXPECT_EQ(screen_column(), 1);
}

TEST_F(Input, ScriptReleasesEventsAtTheirFrames) {
    rtl::input_load_script(script("# start\r\n"
                                  "0 mouse 1 1 0\r\n"
                                  "  3 mouse 2 2 1\n"
                                  "3 key 9 down\n"
                                  "\t\n"
                                  "5 key 9 up\n"
                                  "5 type first line\n"
                                  "9 type\n"
                                  "9 mouse 4 4 2\n"));
    EXPECT_EQ(drain(), (std::vector<Seen>{{1, 1, 0}}));  // frame 0: there from the start
    rtl::input_on_frame(2);
    EXPECT_TRUE(drain().empty());
    EXPECT_FALSE(key_down(9));
    rtl::input_on_frame(3);
    EXPECT_EQ(drain(), (std::vector<Seen>{{2, 2, 1}}));
    EXPECT_TRUE(key_down(9));
    rtl::input_on_frame(4);
    EXPECT_TRUE(key_down(9));
    // A typed line is taken before its frame: no frames pass while typing.
    EXPECT_EQ(key_input_vars(), "first line");
    rtl::input_on_frame(5);
    EXPECT_FALSE(key_down(9));
    EXPECT_EQ(key_input_vars(), "");  // the empty scripted line of frame 9
    rtl::input_on_frame(100);          // frames may be skipped
    EXPECT_EQ(drain(), (std::vector<Seen>{{4, 4, 2}}));
    EXPECT_EQ(key_input_vars(), "");   // nothing left: Enter at once
}

TEST_F(Input, KeyWaitTakesTheNextScriptedKeyPressOnce) {
    rtl::input_load_script(script("1 key 65 down\n"
                                  "2 key 65 up\n"
                                  "4 mouse 0 0 0\n"
                                  "6 key 67 down\n"
                                  "7 key 68 down\n"));
    rtl::input_on_frame(1);
    // The press of frame 1 is past: the wait takes the next one ahead.
    EXPECT_EQ(rtl::wait_for_key(), 67);
    rtl::input_on_frame(6);
    EXPECT_FALSE(key_down(67));  // taken by the wait, never held
    EXPECT_EQ(rtl::wait_for_key(), 68);
    EXPECT_EQ(rtl::wait_for_key(), -1);
    rtl::input_on_frame(7);
    EXPECT_FALSE(key_down(68));
}

TEST_F(Input, BadScriptLinesNameTheirLine) {
    const char* bad[] = {
        "x mouse 1 2 0",    "-1 mouse 1 2 0", "3",
        "3 mouse 1 2",      "3 mouse 1 2 4",  "3 mouse 1 2 0 9",
        "3 mouse a 2 0",    "3 key 300 down", "3 key 9",
        "3 key 9 pressed",  "3 key -1 up",    "3 click 1 2",
        "3 mouse 1 2 -1",
    };
    for (const char* line : bad) {
        std::string text = std::string("1 key 9 down\n# fine so far\n") + line + "\n";
        try {
            rtl::input_load_script(script(text));
            ADD_FAILURE() << "accepted: " << line;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("script.txt:3:"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(rtl::input_load_script(script("5 key 9 down\n4 key 9 up\n")), std::runtime_error);
    EXPECT_THROW(rtl::input_load_script((dir_ / "none.txt").string()), std::runtime_error);
}

TEST_F(Input, ShownImageAndFullScreenMethodAreChecked) {
    int32_t im = image_new(8, 8, 32);
    screen_select(im);
    EXPECT_EQ(screen_selected(), im);
    struct Case {
        void (*call)();
        int code;
    };
    const Case cases[] = {
        {[] { screen_select(-1); }, 258},
        {[] { screen_select(-999); }, 258},
        {[] { screen_set_icon(-1); }, 258},
        {[] { screen_set_fullscreen(ScreenMethod(2)); }, 5},
        {[] { screen_set_fullscreen(ScreenMethod(-1)); }, 5},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error, expected " << c.code;
        } catch (const InputError& e) {
            EXPECT_EQ(e.code, c.code);
        }
    }
    EXPECT_EQ(screen_selected(), im);  // a refused selection changes nothing
    // Headless, the window operations are accepted and do nothing.
    screen_set_fullscreen(SCREEN_FULL_STRETCHED);
    screen_set_fullscreen(SCREEN_WINDOWED);
    screen_set_title("t");
    screen_set_icon(im);
    mouse_hide();
    PointerRect r{0, 0, 8, 8};
    EXPECT_TRUE(ClipCursor(&r));
    EXPECT_TRUE(ClipCursor(nullptr));
    EXPECT_TRUE(SetCursorPos(3, 3));
    EXPECT_FALSE(mouse_next_event());  // the layer's own warp is no player movement
}

TEST(DisplayGeometry, ImageIsScaledToFitWithItsAspectKept) {
    struct Case {
        int ww, wh, iw, ih;
        rtl::Viewport v;
    };
    const Case cases[] = {
        {800, 600, 320, 200, {0, 50, 800, 500}},      // bars above and below
        {640, 480, 640, 480, {0, 0, 640, 480}},       // exact
        {1920, 1080, 1024, 768, {240, 0, 1440, 1080}},  // bars left and right
        {1024, 768, 640, 480, {0, 0, 1024, 768}},
        {500, 1000, 100, 100, {0, 250, 500, 500}},
        {801, 600, 800, 600, {0, 0, 800, 600}},  // odd spare pixel: left bar 0, right bar 1
        {100, 100, 1000, 10, {0, 49, 100, 1}},   // never thinner than a pixel
    };
    for (const Case& c : cases) {
        rtl::Viewport v = rtl::letterbox(c.ww, c.wh, c.iw, c.ih);
        EXPECT_EQ(std::make_tuple(v.x, v.y, v.w, v.h), std::make_tuple(c.v.x, c.v.y, c.v.w, c.v.h))
            << c.ww << "x" << c.wh << " showing " << c.iw << "x" << c.ih;
    }
}

TEST(DisplayGeometry, WindowPointsMapToImagePixelsAndBack) {
    const rtl::Viewport v = rtl::letterbox(800, 600, 320, 200);
    struct Case {
        int wx, wy, ix, iy;
    };
    const Case cases[] = {
        // 2.5 window pixels to an image pixel: a window pixel shows the
        // image pixel under its centre.
        {0, 50, 0, 0},    {1, 51, 0, 0},     {2, 52, 1, 1},      {4, 54, 1, 1},       {5, 55, 2, 2},
        {399, 299, 159, 99}, {400, 300, 160, 100},
        {799, 549, 319, 199},
        {400, 10, 160, 0},    // on the top bar: the nearest row of the image
        {400, 590, 160, 199}, // on the bottom bar
        {-50, 300, 0, 100},   // left of the window
    };
    for (const Case& c : cases) {
        int ix, iy;
        rtl::window_to_image(v, 320, 200, c.wx, c.wy, ix, iy);
        EXPECT_EQ(std::make_pair(ix, iy), std::make_pair(c.ix, c.iy)) << c.wx << "," << c.wy;
    }
    // Every image pixel warps to a window point that maps back to it, also
    // when the picture is shrunk or scaled by an odd factor.
    for (auto [ww, wh, iw, ih] : {std::tuple{800, 600, 320, 200}, std::tuple{640, 480, 1024, 768},
                                  std::tuple{1366, 768, 640, 480}, std::tuple{640, 480, 640, 480}}) {
        rtl::Viewport vp = rtl::letterbox(ww, wh, iw, ih);
        bool shrunk = vp.w < iw;
        int wrong = 0;
        for (int y = 0; y < ih; y += 7)
            for (int x = 0; x < iw; x += 5) {
                int wx, wy, bx, by;
                rtl::image_to_window(vp, iw, ih, x, y, wx, wy);
                rtl::window_to_image(vp, iw, ih, wx, wy, bx, by);
                if (shrunk ? (std::abs(bx - x) > 1 || std::abs(by - y) > 1) : (bx != x || by != y)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << ww << "x" << wh << " showing " << iw << "x" << ih;
    }
}
