// The real window end to end on a private Xvfb server: the demo program goes
// full screen, shows its known picture scaled with black bars, puts the
// pointer where it was asked, and reports the mouse moves, clicks, keys and
// the typed line that xdotool sends; closing the window ends it with status 0.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/prctl.h>

#include <optional>

#include "child_process.h"
#include "common/xvfb_server.h"
#include "platform/internal.h"
#include "platform/testing.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class XvfbWindow : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = child::temp_folder("xvfb");
        server_.start(dir_ / "xvfb.err");
    }

    void TearDown() override {
        if (demo_ > 0) child::wait(demo_, 0ms);
        server_.stop();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void start_demo() {
        demo_ = child::start(PLATFORM_DEMO_EXE, {{"DISPLAY", display_}, {"RTL_HOME", dir_.string()}},
                             dir_ / "out.txt", dir_ / "err.txt");
    }

    // Runs xdotool on our display.
    void xdotool(const std::string& args) {
        std::string cmd = "DISPLAY=" + display_ + " xdotool " + args;
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }

    // Waits for the next line of demo.log (after those already matched)
    // that reads `text` after its frame number.
    bool wait_line(const std::string& text, std::chrono::milliseconds timeout = 10s) {
        auto until = std::chrono::steady_clock::now() + timeout;
        do {
            auto lines = child::read_lines(dir_ / "demo.log");
            for (size_t i = matched_; i < lines.size(); ++i) {
                size_t space = lines[i].find(' ');
                std::string rest = space == std::string::npos ? lines[i] : lines[i].substr(space + 1);
                if (rest == text || lines[i] == text) {
                    matched_ = i + 1;
                    return true;
                }
            }
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < until);
        return false;
    }

    std::vector<std::string> mouse_lines() {
        std::vector<std::string> found;
        for (auto& l : child::read_lines(dir_ / "demo.log"))
            if (l.find(" mouse ") != std::string::npos) found.push_back(l);
        return found;
    }

    uint32_t screen_pixel(int x, int y) {
        XImage* img = XGetImage(dpy_, DefaultRootWindow(dpy_), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!img) return 0xDEADBEEF;
        uint32_t p = uint32_t(XGetPixel(img, 0, 0)) & 0xFFFFFF;
        XDestroyImage(img);
        return p;
    }

    // Screen pixels of a rectangle that are pure white.
    int white_pixels(int x, int y, unsigned w, unsigned h) {
        XImage* img = XGetImage(dpy_, DefaultRootWindow(dpy_), x, y, w, h, AllPlanes, ZPixmap);
        if (!img) return -1;
        int n = 0;
        for (unsigned j = 0; j < h; ++j)
            for (unsigned i = 0; i < w; ++i) n += (XGetPixel(img, int(i), int(j)) & 0xFFFFFF) == 0xFFFFFF;
        XDestroyImage(img);
        return n;
    }

    std::optional<Window> find_window(const std::string& title) { return server_.find_window(title); }

    // Closes the window as a window manager does at the player's click.
    void close_window(Window w) {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = w;
        ev.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = long(XInternAtom(dpy_, "WM_DELETE_WINDOW", False));
        ev.xclient.data.l[1] = CurrentTime;
        XSendEvent(dpy_, w, False, NoEventMask, &ev);
        XFlush(dpy_);
    }

    std::vector<unsigned long> window_icon(Window w) {
        Atom type;
        int format;
        unsigned long count = 0, after;
        unsigned char* data = nullptr;
        std::vector<unsigned long> values;
        if (XGetWindowProperty(dpy_, w, XInternAtom(dpy_, "_NET_WM_ICON", False), 0, 1024, False, AnyPropertyType,
                               &type, &format, &count, &after, &data) == Success &&
            data && format == 32) {
            auto* longs = reinterpret_cast<unsigned long*>(data);  // format 32 comes as longs
            for (unsigned long i = 0; i < count; ++i) values.push_back(longs[i] & 0xFFFFFFFFul);
        }
        if (data) XFree(data);
        return values;
    }

    fs::path dir_;
    xvfb::Server server_;
    pid_t demo_ = -1;
    const std::string& display_ = server_.display;
    Display*& dpy_ = server_.dpy;
    size_t matched_ = 0;
};

}  // namespace

TEST_F(XvfbWindow, ShowsThePictureTakesInputAndClosesWithStatusZero) {
    start_demo();
    ASSERT_TRUE(wait_line("ready")) << child::read_text(dir_ / "err.txt");

    // The 320 x 200 picture on the 800 x 600 screen: scaled by 2.5 to
    // 800 x 500, with bars of 50 rows above and below.
    const uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, black = 0;
    auto until = std::chrono::steady_clock::now() + 15s;
    while (screen_pixel(400, 300) != blue && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(50ms);
    struct Probe {
        int x, y;
        uint32_t rgb;
    };
    const Probe probes[] = {
        {400, 20, black},  {400, 49, black},   {400, 50, blue},    {400, 549, blue},  {400, 550, black},
        {799, 599, black}, {0, 0, black},      {1, 51, green},     {24, 74, green},   {25, 75, red},
        {398, 300, red},   {399, 300, red},    {400, 300, blue},   {401, 300, blue},  {799, 50, blue},
        {0, 549, red},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(screen_pixel(p.x, p.y), p.rgb) << "screen pixel " << p.x << "," << p.y;

    // SetCursorPos(40, 40) put the pointer on the centre of that picture
    // pixel, and the motion this caused was not reported as the player's.
    Window root, child_win;
    int rx = -1, ry = -1, wx, wy;
    unsigned mask;
    until = std::chrono::steady_clock::now() + 5s;
    do {
        XQueryPointer(dpy_, DefaultRootWindow(dpy_), &root, &child_win, &rx, &ry, &wx, &wy, &mask);
        if (rx == 101 && ry == 151) break;
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < until);
    EXPECT_EQ(std::make_pair(rx, ry), std::make_pair(101, 151));
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(mouse_lines().empty()) << mouse_lines().front();

    // ClipCursor holds the pointer grab that confines it to the window, so
    // nobody else can grab the pointer now.
    int grab = GrabSuccess;
    until = std::chrono::steady_clock::now() + 5s;
    do {
        grab = XGrabPointer(dpy_, DefaultRootWindow(dpy_), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                            None, None, CurrentTime);
        if (grab == GrabSuccess) XUngrabPointer(dpy_, CurrentTime);
        XSync(dpy_, False);
        if (grab == AlreadyGrabbed) break;
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < until);
    EXPECT_EQ(grab, AlreadyGrabbed);

    xdotool("mousemove 400 300");
    EXPECT_TRUE(wait_line("mouse 160 100 0"));
    xdotool("mousedown 1 sleep 0.1 mouseup 1");
    EXPECT_TRUE(wait_line("mouse 160 100 1"));
    EXPECT_TRUE(wait_line("mouse 160 100 0"));
    xdotool("mousemove 25 75 mousedown 3 sleep 0.1 mouseup 3");
    EXPECT_TRUE(wait_line("mouse 10 10 0"));
    EXPECT_TRUE(wait_line("mouse 10 10 2"));
    EXPECT_TRUE(wait_line("mouse 10 10 0"));
    xdotool("keydown q sleep 0.2 keyup q");
    EXPECT_TRUE(wait_line("key 113 down"));
    EXPECT_TRUE(wait_line("key 113 up"));
    // n opens a typed line; Backspace edits it, Return ends it.
    xdotool("keydown n sleep 0.2 keyup n sleep 0.2 type --delay 40 acxy");
    xdotool("key --delay 40 BackSpace BackSpace e Return");
    EXPECT_TRUE(wait_line("key 110 down"));
    EXPECT_TRUE(wait_line("typed ace"));
    {
        // The echo on text row 12 reads "ace" and the rubbed-out y is a
        // blank cell, as the layer prints "ace " itself.
        rtl_test_init();
        int32_t want = image_new(320, 200, 32);
        image_set_dest(want);
        screen_locate(12, 1);
        screen_print("ace ", PRINT_STAY);
        const uint32_t* px = image_pixels(want);
        const rtl::Viewport v = rtl::letterbox(800, 600, 320, 200);
        auto differing = [&] {
            XImage* shot = XGetImage(dpy_, DefaultRootWindow(dpy_), 0, 0, 800, 600, AllPlanes, ZPixmap);
            if (!shot) return -1;
            int n = 0;
            for (int y = 176; y < 192; ++y)
                for (int x = 0; x < 32; ++x) {
                    int wx, wy;
                    rtl::image_to_window(v, 320, 200, x, y, wx, wy);
                    n += (XGetPixel(shot, wx, wy) & 0xFFFFFF) != (px[y * 320 + x] & 0xFFFFFF);
                }
            XDestroyImage(shot);
            return n;
        };
        int wrong = -1;
        until = std::chrono::steady_clock::now() + 5s;
        while ((wrong = differing()) != 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(50ms);
        image_free(want);
        EXPECT_EQ(wrong, 0) << "pixels of the typed line's echo differ";
    }

    // Two lines printed within one 1/60 s and then a long wait with no
    // drawing (a loading screen): the second line is shown during the wait.
    xdotool("keydown l sleep 0.2 keyup l");
    ASSERT_TRUE(wait_line("loading"));
    // "##########" on text row 3: picture rows 32 to 47, window rows 130 to
    // 170, and 200 window pixels wide.
    int white = 0;
    until = std::chrono::steady_clock::now() + 10s;
    while ((white = white_pixels(0, 130, 200, 40)) < 500 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(50ms);
    EXPECT_GE(white, 500) << "the line printed last is not shown while the program works";
    std::ofstream(dir_ / "go").flush();
    EXPECT_TRUE(wait_line("loaded"));

    std::optional<Window> w = find_window("layer demo");
    ASSERT_TRUE(w.has_value()) << "the window is not titled \"layer demo\"";
    EXPECT_EQ(window_icon(*w), (std::vector<unsigned long>{3, 2, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000,
                                                            0xFF000000, 0xFFFFFF00}));
    close_window(*w);
    int status = child::wait(demo_, 10s);
    demo_ = -1;
    EXPECT_EQ(status, 0) << child::read_text(dir_ / "err.txt");
}

TEST_F(XvfbWindow, TheUnhandledErrorQuestionTakesItsKeyFromTheKeyboard) {
    start_demo();
    ASSERT_TRUE(wait_line("ready")) << child::read_text(dir_ / "err.txt");
    // The question stands on the bottom text rows (picture rows 144 to 191,
    // window rows 410 to 530) while the program waits.
    auto question_shown = [&] {
        auto until = std::chrono::steady_clock::now() + 10s;
        int white = 0;
        while ((white = white_pixels(0, 410, 800, 120)) < 5000 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(50ms);
        return white >= 5000;
    };
    ASSERT_LT(white_pixels(0, 410, 800, 120), 5000);  // at most the demo's frame dots
    xdotool("keydown e sleep 0.2 keyup e");
    ASSERT_TRUE(wait_line("key 101 down"));
    EXPECT_TRUE(question_shown());
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(wait_line("continued", 0ms));  // it waits for a key
    xdotool("keydown c sleep 0.1 keyup c");
    EXPECT_TRUE(wait_line("continued"));
    xdotool("keydown e sleep 0.2 keyup e");
    ASSERT_TRUE(wait_line("key 101 down"));
    xdotool("keydown x sleep 0.1 keyup x");
    int status = child::wait(demo_, 10s);
    demo_ = -1;
    EXPECT_EQ(status, 1) << child::read_text(dir_ / "err.txt");
    EXPECT_NE(child::read_text(dir_ / "err.txt").find("Run-time error 5"), std::string::npos);
}

// The window closed while the program waits in a connect to a server that
// never answers: the program stops at its next service point, so nothing
// after the connect runs, and only then are its files closed; the file it
// was writing holds what was written before, whole.
TEST_F(XvfbWindow, ClosingTheWindowDuringAConnectStopsTheProgramBeforeItsFilesClose) {
    // A server whose queue is full: the connect's handshake goes unanswered.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ASSERT_EQ(::listen(fd, 0), 0);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fillers.push_back(c);
    }
    std::ofstream(dir_ / "server.txt") << "TCP/IP:" << ntohs(a.sin_port) << ":127.0.0.1\r\n";

    start_demo();
    ASSERT_TRUE(wait_line("ready")) << child::read_text(dir_ / "err.txt");
    std::optional<Window> w;
    auto until = std::chrono::steady_clock::now() + 10s;
    while (!(w = find_window("layer demo")) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(w.has_value());
    xdotool("keydown k sleep 0.1 keyup k");
    ASSERT_TRUE(wait_line("connecting"));
    close_window(*w);
    int status = child::wait(demo_, 20s);
    demo_ = -1;
    EXPECT_EQ(status, 0) << child::read_text(dir_ / "err.txt");
    EXPECT_EQ(child::read_text(dir_ / "demo.log").find("connected"), std::string::npos)
        << "the program went on after the window was closed";
    EXPECT_EQ(child::read_text(dir_ / "busy.txt"), "before the connect\r\n");
    for (int c : fillers) ::close(c);
    ::close(fd);
}
