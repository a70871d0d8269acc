// What the window's files share with each other: window.cpp (the window,
// its events and commands), present.cpp (the frames handed over and drawn),
// pointer.cpp (pointer confinement and warping) and viewport.cpp (where the
// frame sits in the window). Not for the rest of the layer.
#pragma once

#include "platform/internal.h"

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <functional>

namespace rtl::win {

using Clock = std::chrono::steady_clock;

// ---- window.cpp
extern std::atomic<bool> g_window;  // a window was opened (not headless)
extern std::atomic<bool> g_closed;  // ... and has been closed since
// Logic thread: runs f on the window thread at its next pass (dropped
// without an open window).
void post(std::function<void()> f);
// Window thread.
extern Display* g_xdpy;
extern ::Window g_xwin;
extern int g_win_w, g_win_h;

// ---- present.cpp, window thread
// The size of the frame on screen (0 x 0 before the first).
int front_w();
int front_h();
// After the GL context is made: buffers swapped at the refresh, the
// texture, the projection. npot: textures of any size are allowed.
void present_init(bool npot);
// Takes the newest frame handed over, if any: true when there was one.
bool present_take_frame();
// Draws the frame on screen into the window (the display callback).
void present_draw();

// ---- pointer.cpp, window thread
// Motion caused by our own warp (dropped, not the player's).
bool pointer_is_warp_echo(int wx, int wy);
// The player moved or clicked: a warp is not made again.
void pointer_player_moved();
// The window changed size: a warp made just before is made again.
void pointer_window_resized();
// The first frame is on screen: a warp asked for before it is made now.
void pointer_first_frame();
// Retries a confinement that failed (the window was not viewable yet).
void pointer_pass();

// ---- viewport.cpp, window thread: the frame on screen in the window
Viewport current_viewport();
void map_to_image(int wx, int wy, int& ix, int& iy);
void map_to_window(int ix, int iy, int& wx, int& wy);

}  // namespace rtl::win
