// The pointer: hidden, confined to the window (an X pointer grab) and
// warped to shown-image pixels. A warp's own motion events are told apart
// from the player's, and a warp made just before the window changed size
// (full screen at start-up) is made again with the new scaling.
#include "platform/window_parts.h"

#include <GL/freeglut.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace rtl::win;

namespace {

// ---- window thread
bool g_grab_wanted = false, g_grabbed = false;
Clock::time_point g_grab_retry{};
bool g_warp_wanted = false;  // requested before any image was shown
int g_warp_ix = 0, g_warp_iy = 0;
// The motion events our own warps will cause (a few may be in flight).
struct WarpEcho {
    int wx, wy;
    Clock::time_point time;
};
std::vector<WarpEcho> g_warp_echoes;
// A warp made just before the window changed size (full screen at start-up)
// is made again with the new scaling, unless the player moved meanwhile.
int g_last_warp_ix = 0, g_last_warp_iy = 0;
Clock::time_point g_rewarp_until{};

void warp_to_image_point(int ix, int iy) {
    g_last_warp_ix = ix;
    g_last_warp_iy = iy;
    g_rewarp_until = Clock::now() + std::chrono::seconds(1);
    int wx, wy;
    map_to_window(ix, iy, wx, wy);
    auto now = Clock::now();
    std::erase_if(g_warp_echoes, [&](const WarpEcho& e) { return now - e.time > std::chrono::milliseconds(500); });
    g_warp_echoes.push_back({wx, wy, now});
    glutWarpPointer(wx, wy);
}

void try_grab() {
    if (!g_xdpy || !g_xwin) return;
    int r = XGrabPointer(g_xdpy, g_xwin, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                         GrabModeAsync, GrabModeAsync, g_xwin, None, CurrentTime);
    g_grabbed = r == GrabSuccess;
    // Not yet viewable (the window is still being mapped): try again soon.
    if (!g_grabbed) g_grab_retry = Clock::now() + std::chrono::milliseconds(50);
    XFlush(g_xdpy);
}

}  // namespace

// ---------------------------------------------------------------- window thread

bool rtl::win::pointer_is_warp_echo(int x, int y) {
    if (g_warp_echoes.empty()) return false;
    auto now = Clock::now();
    std::erase_if(g_warp_echoes, [&](const WarpEcho& e) { return now - e.time > std::chrono::milliseconds(500); });
    auto echo = std::find_if(g_warp_echoes.begin(), g_warp_echoes.end(),
                             [&](const WarpEcho& e) { return e.wx == x && e.wy == y; });
    if (echo == g_warp_echoes.end()) return false;
    g_warp_echoes.erase(echo);
    return true;
}

void rtl::win::pointer_player_moved() { g_rewarp_until = {}; }

void rtl::win::pointer_window_resized() {
    if (Clock::now() < g_rewarp_until) warp_to_image_point(g_last_warp_ix, g_last_warp_iy);
}

void rtl::win::pointer_first_frame() {
    if (g_warp_wanted) {
        g_warp_wanted = false;
        warp_to_image_point(g_warp_ix, g_warp_iy);
    }
}

void rtl::win::pointer_pass() {
    if (g_grab_wanted && !g_grabbed && Clock::now() >= g_grab_retry) try_grab();
}

// ---------------------------------------------------------------- logic thread

void rtl::display_hide_pointer() {
    post([] { glutSetCursor(GLUT_CURSOR_NONE); });
}

void rtl::display_clip_pointer(int left, int top, int right, int bottom) {
    bool release = right <= left || bottom <= top;
    post([release] {
        if (release) {
            g_grab_wanted = false;
            if (g_grabbed && g_xdpy) {
                XUngrabPointer(g_xdpy, CurrentTime);
                XFlush(g_xdpy);
            }
            g_grabbed = false;
        } else {
            g_grab_wanted = true;
            if (!g_grabbed) try_grab();
        }
    });
}

void rtl::display_warp_pointer(int x, int y) {
    post([x, y] {
        if (front_w() <= 0) {
            // Nothing shown yet, so the scaling is unknown: warp with the
            // first frame.
            g_warp_wanted = true;
            g_warp_ix = x;
            g_warp_iy = y;
            return;
        }
        warp_to_image_point(x, y);
    });
}

// ---------------------------------------------------------------- pointer calls

bool ClipCursor(const PointerRect* rect) {
    RTL_SERVICE();
    if (!rect)
        rtl::display_clip_pointer(0, 0, 0, 0);
    else
        rtl::display_clip_pointer(rect->Left, rect->Top, rect->Right, rect->Bottom);
    return true;
}

bool SetCursorPos(int x, int y) {
    RTL_SERVICE();
    rtl::display_warp_pointer(x, y);
    return true;
}
