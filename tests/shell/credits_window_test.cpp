// The real program with a window on a private Xvfb server: Esc on the title
// screen shows the credits windowed, at 640 x 480 content pixel for pixel,
// and a key pressed with xdotool ends the program with status 0.
#include "shell_fixture.h"

#include "common/xvfb_server.h"
#include "platform/child_process.h"

#include <optional>

using namespace std::chrono_literals;

namespace {

class CreditsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (xvfb::find_program("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed, so no X server can be started";
        if (xvfb::find_program("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
        server_.start(dir_.path / "xvfb.err");
    }
    void TearDown() override {
        if (game_ > 0) child::wait(game_, 0ms);
        server_.stop();
    }

    std::optional<Window> FindWindow(const std::string& title) { return server_.find_window(title); }

    // Where the window's content lies on the screen.
    struct Box {
        int x = 0, y = 0, w = 0, h = 0;
    };
    Box WindowBox(Window w) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(dpy_, w, &a)) return {};
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(dpy_, w, DefaultRootWindow(dpy_), 0, 0, &x, &y, &child);
        return {x, y, a.width, a.height};
    }

    // Screen pixels of the box that differ from `want` (w x h, ARGB); -1
    // when part of the box is off the screen.
    int Differing(const Box& b, const std::vector<uint32_t>& want) {
        const int sw = DisplayWidth(dpy_, DefaultScreen(dpy_)), sh = DisplayHeight(dpy_, DefaultScreen(dpy_));
        if (b.x < 0 || b.y < 0 || b.x + b.w > sw || b.y + b.h > sh) return -1;
        XImage* shot = XGetImage(dpy_, DefaultRootWindow(dpy_), b.x, b.y, unsigned(b.w), unsigned(b.h), AllPlanes,
                                 ZPixmap);
        if (!shot) return -1;
        int n = 0;
        for (int y = 0; y < b.h; ++y)
            for (int x = 0; x < b.w; ++x)
                n += (XGetPixel(shot, x, y) & 0xFFFFFF) != (want[size_t(y) * size_t(b.w) + size_t(x)] & 0xFFFFFF);
        XDestroyImage(shot);
        return n;
    }

    ScratchDir dir_;
    xvfb::Server server_;
    pid_t game_ = -1;
    const std::string& display_ = server_.display;
    Display*& dpy_ = server_.dpy;
};

// The credits screen as the game draws it, in-process.
std::vector<uint32_t> CreditsAsDrawn() {
    rtl_test_init();
    int32_t dest = image_new(8, 16, 32);
    image_set_dest(dest);
    try {
        Credits();
    } catch (const rtl_program_end&) {
    }
    int32_t shown = screen_selected();
    const uint32_t* px = image_pixels(shown);
    if (!px || image_width(shown) != 640 || image_height(shown) != 480) return {};
    std::vector<uint32_t> copy(px, px + 640 * 480);
    image_free(dest);
    return copy;
}

}  // namespace

TEST_F(CreditsWindow, EscShowsTheCreditsWindowedAndAKeyEndsTheProgram) {
    const std::vector<uint32_t> credits = CreditsAsDrawn();
    ASSERT_EQ(credits.size(), 640u * 480u);

    dir_.LinkGameData();
    WriteWhole(dir_.path / "Brindlewake.inf", ConfigText({"v2", "1280", "720", "32", "0", "0",
                                                          "Stages\\Stage1.txt", "0", "EDITME", "127.0.0.61"}));
    // Esc from the title screen's 30th pass on (added to the keyboard).
    WriteWhole(dir_.path / "input.txt", "30 key 27 down\n");
    game_ = child::start(BW2_EXE,
                         {{"DISPLAY", display_}, {"RTL_HOME", dir_.path.string()},
                          {"RTL_INPUT", (dir_.path / "input.txt").string()}, {"ALSOFT_DRIVERS", "null"}},
                         dir_.path / "out.txt", dir_.path / "err.txt");

    // The full-screen window goes back to its own 640 x 480 and shows the
    // credits' 640 x 480 screen in it, unscaled.
    Box box;
    int wrong = -1;
    auto until = std::chrono::steady_clock::now() + 60s;
    do {
        std::this_thread::sleep_for(100ms);
        std::optional<Window> w = FindWindow("Brindlewake 2 v2        ");
        if (!w) continue;
        box = WindowBox(*w);
        if (box.w == 640 && box.h == 480) wrong = Differing(box, credits);
    } while (wrong != 0 && std::chrono::steady_clock::now() < until);
    EXPECT_EQ(box.w, 640);
    EXPECT_EQ(box.h, 480);
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.y, 0);
    ASSERT_EQ(wrong, 0) << "screen pixels of the window differ from the credits; " << ReadWhole(dir_.path / "err.txt");

    // It waits for a key, and one from the keyboard ends it.
    std::this_thread::sleep_for(300ms);
    int status = 0;
    ASSERT_EQ(waitpid(game_, &status, WNOHANG), 0) << "the program ended without a key";
    std::string cmd = "DISPLAY=" + display_ + " xdotool key space";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    EXPECT_EQ(child::wait(game_, 10s), 0) << ReadWhole(dir_.path / "err.txt");
    game_ = -1;
}
