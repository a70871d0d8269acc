// The window: opens it, runs its event loop on the first thread, turns its
// events into the layer's input and runs the commands the logic thread posts
// (title, icon, full screen, pointer). What is shown in it is presenting's
// (present.cpp), the pointer's confinement and warping pointer.cpp's, where
// the frame sits in the window viewport.cpp's.
//
// Two threads meet here. The logic thread hands frames over and posts
// commands; it never waits for the window. The first thread runs the event
// loop, takes the newest frame, draws it and runs the posted commands.
#include "platform/window_parts.h"
#include "platform/testing.h"

#include <unistd.h>

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

std::atomic<bool> rtl::win::g_window{false};
std::atomic<bool> rtl::win::g_closed{false};
Display* rtl::win::g_xdpy = nullptr;
Window rtl::win::g_xwin = 0;
int rtl::win::g_win_w = 640, rtl::win::g_win_h = 480;

using namespace rtl::win;

namespace {

// ---- shared: posted commands
std::mutex g_cmd_mu;
std::vector<std::function<void()>> g_cmds;

// ---- window thread
int g_buttons = 0;
bool g_fullscreen = false;
bool g_loop_done = false;

bool window_manager_running() {
    Atom check = XInternAtom(g_xdpy, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    bool found = XGetWindowProperty(g_xdpy, DefaultRootWindow(g_xdpy), check, 0, 1, False, XA_WINDOW, &type,
                                    &format, &count, &after, &data) == Success &&
                 data && count == 1;
    if (data) XFree(data);
    return found;
}

void on_reshape(int w, int h) {
    g_win_w = std::max(1, w);
    g_win_h = std::max(1, h);
    pointer_window_resized();
    glutPostRedisplay();
}

void on_motion(int x, int y) {
    if (pointer_is_warp_echo(x, y)) return;
    pointer_player_moved();
    int ix, iy;
    map_to_image(x, y, ix, iy);
    rtl::input_mouse_event(ix, iy, g_buttons);
}

void on_mouse(int button, int state, int x, int y) {
    int bit = button == GLUT_LEFT_BUTTON ? 1 : button == GLUT_RIGHT_BUTTON ? 2 : 0;
    if (!bit) return;  // middle button and wheel: the game has no use for them
    pointer_player_moved();
    if (state == GLUT_DOWN)
        g_buttons |= bit;
    else
        g_buttons &= ~bit;
    int ix, iy;
    map_to_image(x, y, ix, iy);
    rtl::input_mouse_event(ix, iy, g_buttons);
}

void on_key(unsigned char key, int, int) {
    rtl::input_key_event(key, true);
    rtl::input_typed_char(key);
}

void on_key_up(unsigned char key, int, int) {
    rtl::input_key_event(key, false);
    // Shift may change between press and release: a letter is one key.
    if (key >= 'a' && key <= 'z') rtl::input_key_event(key - 32, false);
    if (key >= 'A' && key <= 'Z') rtl::input_key_event(key + 32, false);
}

void on_close() { g_loop_done = true; }

// The X server went away under us: end at once. Xlib's own handler calls
// exit(), which would tear down the layer while the logic thread still runs.
int on_x_io_error(Display*) {
    std::fprintf(stderr, "lost the connection to the X server\n");
    std::fflush(nullptr);
    std::_Exit(1);
}

// One pass of the window thread: commands, the newest frame, the pointer.
bool window_pass() {
    bool busy = false;
    std::vector<std::function<void()>> cmds;
    {
        std::lock_guard lock(g_cmd_mu);
        cmds.swap(g_cmds);
    }
    for (auto& c : cmds) c();
    busy |= !cmds.empty();
    if (present_take_frame()) {
        pointer_first_frame();
        glutPostRedisplay();
        busy = true;
    }
    pointer_pass();
    return busy;
}

}  // namespace

void rtl::win::post(std::function<void()> f) {
    if (!g_window || g_closed) return;
    std::lock_guard lock(g_cmd_mu);
    g_cmds.push_back(std::move(f));
}

// ---------------------------------------------------------------- display

bool rtl::display_is_window() { return g_window && !g_closed; }

void rtl::display_check_closed() {
    if (g_window && g_closed) throw rtl_program_end{0};
}

void rtl::display_set_title(const std::string& title) {
    post([title] {
        glutSetWindowTitle(title.c_str());
        glutSetIconTitle(title.c_str());
    });
}

void rtl::display_set_icon(const Image* icon) {
    if (!icon || icon->width <= 0 || icon->height <= 0) return;
    // _NET_WM_ICON: width, height, then ARGB pixels, each in a long.
    auto data = std::make_shared<std::vector<unsigned long>>();
    data->reserve(2 + icon->px.size());
    data->push_back(static_cast<unsigned long>(icon->width));
    data->push_back(static_cast<unsigned long>(icon->height));
    for (uint32_t p : icon->px) data->push_back(p);
    post([data] {
        if (!g_xdpy || !g_xwin) return;
        Atom prop = XInternAtom(g_xdpy, "_NET_WM_ICON", False);
        XChangeProperty(g_xdpy, g_xwin, prop, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data->data()), int(data->size()));
        XFlush(g_xdpy);
    });
}

void rtl::display_set_fullscreen(int method) {
    post([method] {
        if ((method == SCREEN_FULL_STRETCHED) == g_fullscreen) return;
        g_fullscreen = method == SCREEN_FULL_STRETCHED;
        if (!g_xdpy || !g_xwin || window_manager_running()) {
            if (g_fullscreen)
                glutFullScreen();
            else
                glutLeaveFullScreen();
            return;
        }
        // No window manager to ask: cover the screen ourselves, frameless.
        static XWindowAttributes saved{};
        if (g_fullscreen) {
            XGetWindowAttributes(g_xdpy, g_xwin, &saved);
            int screen = DefaultScreen(g_xdpy);
            XSetWindowBorderWidth(g_xdpy, g_xwin, 0);
            XMoveResizeWindow(g_xdpy, g_xwin, 0, 0, unsigned(DisplayWidth(g_xdpy, screen)),
                              unsigned(DisplayHeight(g_xdpy, screen)));
            XRaiseWindow(g_xdpy, g_xwin);
        } else if (saved.width > 0) {
            // Back to the window's own size; a window nobody placed sits at
            // (-1, -1), so it comes back at the screen's corner, wholly shown.
            XMoveResizeWindow(g_xdpy, g_xwin, std::max(saved.x, 0), std::max(saved.y, 0), unsigned(saved.width),
                              unsigned(saved.height));
        }
        XFlush(g_xdpy);
    });
}

void rtl::display_open_window(int& argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(g_win_w, g_win_h);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    glutCreateWindow("");
    GLenum err = glewInit();
    if (err != GLEW_OK)
        std::fprintf(stderr, "GLEW: %s\n", reinterpret_cast<const char*>(glewGetErrorString(err)));
    const bool npot = err == GLEW_OK && (GLEW_VERSION_2_0 || GLEW_ARB_texture_non_power_of_two);
    XSetIOErrorHandler(on_x_io_error);
    g_xdpy = glXGetCurrentDisplay();
    g_xwin = glXGetCurrentDrawable();
    present_init(npot);
    glutIgnoreKeyRepeat(1);
    glutDisplayFunc(present_draw);
    glutReshapeFunc(on_reshape);
    glutMouseFunc(on_mouse);
    glutMotionFunc(on_motion);
    glutPassiveMotionFunc(on_motion);
    glutKeyboardFunc(on_key);
    glutKeyboardUpFunc(on_key_up);
    glutCloseFunc(on_close);
    g_window = true;
}

void rtl::display_run_loop() {
    while (!g_loop_done) {
        glutMainLoopEvent();
        if (g_loop_done) break;
        if (!window_pass()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    g_closed = true;
    // Every service point of the logic thread looks at this flag: the next
    // one ends the program there.
    rtl::display_held_back.store(true, std::memory_order_release);
}

// ---------------------------------------------------------------- operations

void screen_set_title(std::string_view title, rtl_loc) {
    RTL_SERVICE();
    const std::string text(title);
    if (rtl::test_seams.title_set) rtl::test_seams.title_set(text);
    rtl::display_set_title(text);
}

void screen_set_icon(int32_t image, rtl_loc loc) {
    RTL_SERVICE();
    if (image == 0) {
        // The program's own icon: the picture beside the executable named
        // after it (no icon when there is none).
        if (!rtl::display_is_window()) return;
        char exe[4096];
        ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n <= 0) return;
        exe[n] = 0;
        int32_t own = image_load(std::string(exe) + ".png", loc);
        if (own == -1) return;
        if (const rtl::Image* img = rtl::image_try(own)) rtl::display_set_icon(img);  // copies it
        image_free(own, loc);
        return;
    }
    const rtl::Image* img = rtl::image_get(image, loc);
    if (!img) return;
    rtl::display_set_icon(img);
}

void screen_set_fullscreen(ScreenMethod method, rtl_loc loc) {
    RTL_SERVICE();
    if (method != SCREEN_FULL_STRETCHED && method != SCREEN_WINDOWED) {
        error_raise(5, loc);
        return;
    }
    rtl::display_set_fullscreen(method);
}
