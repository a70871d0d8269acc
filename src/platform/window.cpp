// The window: shows the selected image stretched to the window with its
// aspect kept (black bars), without smoothing, and turns window events into
// the layer's input.
//
// Two threads meet here. The logic thread publishes copies of the shown
// image into a mailbox and posts commands (title, icon, pointer); it never
// waits for the window. The first thread runs the event loop, takes the
// newest frame from the mailbox, draws it and runs the posted commands.
#include "platform/internal.h"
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
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Frame {
    int w = 0, h = 0;
    int id = 0;  // which of the three buffers this is
    std::vector<uint32_t> px;
    // Rows that changed since the frame the window took before this one.
    std::vector<uint8_t> rows;
    bool all_rows = true;
};
Frame buffer(int id) {
    Frame f;
    f.id = id;
    return f;
}

std::atomic<int32_t> g_shown{0};
std::atomic<bool> g_window{false};  // a window was opened (not headless)
std::atomic<bool> g_closed{false};  // ... and has been closed since

// ---- logic thread
uint64_t g_pub_version = 0;
int32_t g_pub_handle = 0;
const rtl::Image* g_pub_image = nullptr;
Frame g_staging = buffer(0);
// What the shown image's drawing state was at the last copy: chunks drawn
// in neither copy hold the rest colour in both, so only chunks drawn in one
// of them can differ.
std::vector<uint64_t> g_pub_drawn;
uint32_t g_pub_rest = 0;
int g_pub_w = 0, g_pub_h = 0;
// Per buffer: the chunks that changed since the frame it holds (all: the
// whole buffer is to be copied).
struct Behind {
    std::vector<uint64_t> chunks;
    bool all = true;
};
Behind g_behind[3];

// ---- shared: newest frame, posted commands
std::mutex g_frame_mu;
Frame g_mailbox = buffer(1);
bool g_fresh = false;
std::mutex g_cmd_mu;
std::vector<std::function<void()>> g_cmds;

// ---- window thread
Frame g_front = buffer(2);
bool g_tex_dirty = false;
// Rows of the front frame that the texture does not hold yet.
std::vector<uint8_t> g_tex_rows;
bool g_tex_all = true;
GLuint g_tex = 0;
int g_tex_w = 0, g_tex_h = 0;
bool g_npot = false;
int g_win_w = 640, g_win_h = 480;
int g_buttons = 0;
Display* g_xdpy = nullptr;
Window g_xwin = 0;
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
bool g_fullscreen = false;
bool g_loop_done = false;

void post(std::function<void()> f) {
    if (!g_window || g_closed) return;
    std::lock_guard lock(g_cmd_mu);
    g_cmds.push_back(std::move(f));
}

// The one interval of display_offer: an offer that is not made at once is
// made at most this often (and at least, while the game keeps drawing,
// waiting or calling the layer).
constexpr auto kPublishEvery = std::chrono::microseconds(16667);
// When the last offer was made (a copy, or the image found unchanged).
Clock::time_point g_last_offer{};

// Copies the shown image into the mailbox unless it is unchanged: of the
// staging buffer only the chunks that changed since the frame it holds.
void publish_now() {
    rtl::display_held_back.store(false, std::memory_order_relaxed);
    rtl::Image* img = rtl::image_try(g_shown);  // px up to date
    if (!img) return;
    if (img == g_pub_image && g_shown == g_pub_handle && img->version == g_pub_version) return;
    const auto copy_start = Clock::now();
    const int w = img->width, h = img->height, words = img->words;
    const size_t nwords = size_t(h) * words;
    // The chunks that may differ from the last copy.
    const bool all = img != g_pub_image || g_shown != g_pub_handle || w != g_pub_w || h != g_pub_h ||
                     img->rest != g_pub_rest || g_pub_drawn.size() != nwords;
    const uint64_t* drawn = img->drawn.data();
    for (Behind& b : g_behind) {
        if (all || b.chunks.size() != nwords) {
            b.all = true;
            continue;
        }
        if (b.all) continue;
        for (size_t i = 0; i < nwords; ++i) b.chunks[i] |= drawn[i] | g_pub_drawn[i];
    }
    Behind& mine = g_behind[g_staging.id];
    if (g_staging.w != w || g_staging.h != h || g_staging.px.size() != size_t(w) * h) {
        g_staging.px.resize(size_t(w) * h);
        mine.all = true;
    }
    g_staging.w = w;
    g_staging.h = h;
    g_staging.rows.assign(size_t(h), 0);
    g_staging.all_rows = all;
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = img->px.data() + size_t(y) * w;
        uint32_t* dst = g_staging.px.data() + size_t(y) * w;
        const uint64_t* now_row = drawn + size_t(y) * words;
        if (mine.all) {
            std::memcpy(dst, src, size_t(w) * 4);
        } else {
            const uint64_t* behind = mine.chunks.data() + size_t(y) * words;
            rtl::chunk_runs(0, w, [&](int i) { return behind[i]; },
                            [&](int a, int b) { std::memcpy(dst + a, src + a, size_t(b - a) * 4); });
        }
        if (!all) {
            const uint64_t* before = g_pub_drawn.data() + size_t(y) * words;
            for (int i = 0; i < words; ++i)
                if (now_row[i] | before[i]) g_staging.rows[size_t(y)] = 1;
        }
    }
    mine.chunks.assign(nwords, 0);
    mine.all = false;
    g_pub_drawn.assign(drawn, drawn + nwords);
    g_pub_rest = img->rest;
    g_pub_w = w;
    g_pub_h = h;
    {
        std::lock_guard lock(g_frame_mu);
        std::swap(g_mailbox, g_staging);
        // The window has not taken the frame this one replaces: what
        // changed in that one is still to be uploaded.
        if (g_fresh && g_staging.w == w && g_staging.h == h && !g_staging.all_rows && !g_mailbox.all_rows) {
            for (int y = 0; y < h; ++y) g_mailbox.rows[size_t(y)] |= g_staging.rows[size_t(y)];
        } else if (g_fresh) {
            g_mailbox.all_rows = true;
        }
        g_fresh = true;
    }
    g_pub_image = img;
    g_pub_handle = g_shown;
    g_pub_version = img->version;
    if (rtl::bench_hooks.copied)
        rtl::bench_hooks.copied(std::chrono::duration<double>(Clock::now() - copy_start).count());
}

// ---- window thread helpers

rtl::Viewport current_viewport() {
    if (g_front.w <= 0 || g_front.h <= 0) return {0, 0, g_win_w, g_win_h};
    return rtl::letterbox(g_win_w, g_win_h, g_front.w, g_front.h);
}

void map_to_image(int wx, int wy, int& ix, int& iy) {
    if (g_front.w <= 0 || g_front.h <= 0) {
        ix = wx;
        iy = wy;
        return;
    }
    rtl::window_to_image(current_viewport(), g_front.w, g_front.h, wx, wy, ix, iy);
}

void warp_to_image_point(int ix, int iy) {
    g_last_warp_ix = ix;
    g_last_warp_iy = iy;
    g_rewarp_until = Clock::now() + std::chrono::seconds(1);
    int wx, wy;
    rtl::image_to_window(current_viewport(), g_front.w, g_front.h, ix, iy, wx, wy);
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

bool has_glx_extension(const char* name) {
    const char* all = glXQueryExtensionsString(g_xdpy, DefaultScreen(g_xdpy));
    if (!all) return false;
    const size_t n = std::strlen(name);
    for (const char* p = all; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// Buffers are swapped at the display's refresh, so no frame is shown torn
// (drivers differ in what they do unasked).
void swap_at_refresh() {
    if (!g_xdpy || !g_xwin) return;
    auto proc = [](const char* f) { return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(f)); };
    if (has_glx_extension("GLX_EXT_swap_control")) {
        if (auto f = reinterpret_cast<PFNGLXSWAPINTERVALEXTPROC>(proc("glXSwapIntervalEXT"))) f(g_xdpy, g_xwin, 1);
    } else if (has_glx_extension("GLX_MESA_swap_control")) {
        if (auto f = reinterpret_cast<PFNGLXSWAPINTERVALMESAPROC>(proc("glXSwapIntervalMESA"))) f(1);
    } else if (has_glx_extension("GLX_SGI_swap_control")) {
        if (auto f = reinterpret_cast<PFNGLXSWAPINTERVALSGIPROC>(proc("glXSwapIntervalSGI"))) f(1);
    }
}

void on_display() {
    const auto draw_start = Clock::now();
    double upload = 0;
    glViewport(0, 0, g_win_w, g_win_h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (g_front.w > 0 && g_front.h > 0) {
        glBindTexture(GL_TEXTURE_2D, g_tex);
        if (g_tex_dirty) {
            const auto upload_start = Clock::now();
            int tw = g_front.w, th = g_front.h;
            if (!g_npot) {
                tw = 1;
                while (tw < g_front.w) tw *= 2;
                th = 1;
                while (th < g_front.h) th *= 2;
            }
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            if (tw != g_tex_w || th != g_tex_h) {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, tw, th, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
                g_tex_w = tw;
                g_tex_h = th;
                g_tex_all = true;
            }
            // Only the runs of rows that changed since the texture's frame.
            const int h = g_front.h;
            const bool all = g_tex_all || g_tex_rows.size() != size_t(h);
            for (int y = 0; y < h;) {
                if (!all && !g_tex_rows[size_t(y)]) {
                    ++y;
                    continue;
                }
                int e = y + 1;
                while (e < h && (all || g_tex_rows[size_t(e)])) ++e;
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, g_front.w, e - y, GL_BGRA, GL_UNSIGNED_BYTE,
                                g_front.px.data() + size_t(y) * g_front.w);
                y = e;
            }
            g_tex_rows.assign(size_t(h), 0);
            g_tex_all = false;
            g_tex_dirty = false;
            if (rtl::bench_hooks.presented) {
                glFinish();  // the upload itself, not only its queueing
                upload = std::chrono::duration<double>(Clock::now() - upload_start).count();
            }
        }
        rtl::Viewport v = current_viewport();
        glViewport(v.x, g_win_h - v.y - v.h, v.w, v.h);
        float s = float(g_front.w) / float(g_tex_w), t = float(g_front.h) / float(g_tex_h);
        glEnable(GL_TEXTURE_2D);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(0, 0);
        glTexCoord2f(s, 0);
        glVertex2f(1, 0);
        glTexCoord2f(s, t);
        glVertex2f(1, 1);
        glTexCoord2f(0, t);
        glVertex2f(0, 1);
        glEnd();
        glDisable(GL_TEXTURE_2D);
    }
    if (rtl::bench_hooks.presented) {
        glFinish();
        rtl::bench_hooks.presented(upload, std::chrono::duration<double>(Clock::now() - draw_start).count());
    }
    glutSwapBuffers();
}

void on_reshape(int w, int h) {
    g_win_w = std::max(1, w);
    g_win_h = std::max(1, h);
    if (Clock::now() < g_rewarp_until) warp_to_image_point(g_last_warp_ix, g_last_warp_iy);
    glutPostRedisplay();
}

void on_motion(int x, int y) {
    if (!g_warp_echoes.empty()) {
        auto now = Clock::now();
        std::erase_if(g_warp_echoes, [&](const WarpEcho& e) { return now - e.time > std::chrono::milliseconds(500); });
        auto echo = std::find_if(g_warp_echoes.begin(), g_warp_echoes.end(),
                                 [&](const WarpEcho& e) { return e.wx == x && e.wy == y; });
        if (echo != g_warp_echoes.end()) {
            g_warp_echoes.erase(echo);
            return;
        }
    }
    g_rewarp_until = {};
    int ix, iy;
    map_to_image(x, y, ix, iy);
    rtl::input_mouse_event(ix, iy, g_buttons);
}

void on_mouse(int button, int state, int x, int y) {
    int bit = button == GLUT_LEFT_BUTTON ? 1 : button == GLUT_RIGHT_BUTTON ? 2 : 0;
    if (!bit) return;  // middle button and wheel: the game has no use for them
    g_rewarp_until = {};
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
    bool fresh = false;
    {
        std::lock_guard lock(g_frame_mu);
        if (g_fresh) {
            std::swap(g_front, g_mailbox);
            g_fresh = false;
            fresh = true;
        }
    }
    if (fresh) {
        g_tex_dirty = true;
        // What the texture lacks: the rows of every frame taken since its upload.
        if (g_front.all_rows || g_tex_rows.size() != g_front.rows.size())
            g_tex_all = true;
        else
            for (size_t y = 0; y < g_tex_rows.size(); ++y) g_tex_rows[y] |= g_front.rows[y];
        if (g_warp_wanted) {
            g_warp_wanted = false;
            warp_to_image_point(g_warp_ix, g_warp_iy);
        }
        glutPostRedisplay();
        busy = true;
    }
    if (g_grab_wanted && !g_grabbed && Clock::now() >= g_grab_retry) try_grab();
    return busy;
}

}  // namespace

// ---------------------------------------------------------------- geometry

rtl::Viewport rtl::letterbox(int win_w, int win_h, int img_w, int img_h) {
    if (win_w <= 0 || win_h <= 0 || img_w <= 0 || img_h <= 0) return {0, 0, std::max(win_w, 0), std::max(win_h, 0)};
    Viewport v;
    // Compare the two aspect ratios exactly in integers.
    if (int64_t(win_w) * img_h <= int64_t(win_h) * img_w) {
        v.w = win_w;
        v.h = int((int64_t(img_h) * win_w * 2 + img_w) / (2 * int64_t(img_w)));
    } else {
        v.h = win_h;
        v.w = int((int64_t(img_w) * win_h * 2 + img_h) / (2 * int64_t(img_h)));
    }
    v.w = std::clamp(v.w, 1, win_w);
    v.h = std::clamp(v.h, 1, win_h);
    v.x = (win_w - v.w) / 2;
    v.y = (win_h - v.h) / 2;
    return v;
}

void rtl::window_to_image(const Viewport& v, int img_w, int img_h, int wx, int wy, int& ix, int& iy) {
    if (v.w <= 0 || v.h <= 0 || img_w <= 0 || img_h <= 0) {
        ix = wx;
        iy = wy;
        return;
    }
    // The window pixel's centre decides which image pixel it shows.
    double fx = (wx - v.x + 0.5) * img_w / v.w, fy = (wy - v.y + 0.5) * img_h / v.h;
    ix = std::clamp(int(std::floor(fx)), 0, img_w - 1);
    iy = std::clamp(int(std::floor(fy)), 0, img_h - 1);
}

void rtl::image_to_window(const Viewport& v, int img_w, int img_h, int ix, int iy, int& wx, int& wy) {
    if (v.w <= 0 || v.h <= 0 || img_w <= 0 || img_h <= 0) {
        wx = ix;
        wy = iy;
        return;
    }
    wx = v.x + int(std::floor((ix + 0.5) * v.w / img_w));
    wy = v.y + int(std::floor((iy + 0.5) * v.h / img_h));
}

// ---------------------------------------------------------------- display

// The one rule for when the shown image is copied for the window.
void rtl::display_offer(Offer why) {
    if (!g_window) return;
    if (why == Offer::Drawn && g_closed) {
        display_held_back.store(true, std::memory_order_relaxed);  // the next service point stops
        return;
    }
    if (why != Offer::Drawn) display_check_closed();
    const auto now = Clock::now();
    if (why != Offer::Now && now - g_last_offer < kPublishEvery) {
        // Drawing is shown at the first service point after the interval,
        // so the last line of a loading screen is seen while the loading
        // goes on.
        if (why == Offer::Drawn) display_held_back.store(true, std::memory_order_relaxed);
        return;
    }
    g_last_offer = now;
    publish_now();
}

double rtl::display_seconds_to_offer() {
    if (!g_window || g_closed) return std::numeric_limits<double>::infinity();
    const auto left = g_last_offer + kPublishEvery - Clock::now();
    return std::max(0.0, std::chrono::duration<double>(left).count());
}

std::atomic<bool> rtl::display_held_back{false};

void rtl::display_publish_held_back() {
    std::atomic_thread_fence(std::memory_order_acquire);  // pairs with the release at the close
    display_offer(Offer::WhenDue);
}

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
        if (g_front.w <= 0) {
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

void rtl::display_open_window(int& argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(g_win_w, g_win_h);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    glutCreateWindow("");
    GLenum err = glewInit();
    if (err != GLEW_OK)
        std::fprintf(stderr, "GLEW: %s\n", reinterpret_cast<const char*>(glewGetErrorString(err)));
    g_npot = err == GLEW_OK && (GLEW_VERSION_2_0 || GLEW_ARB_texture_non_power_of_two);
    XSetIOErrorHandler(on_x_io_error);
    g_xdpy = glXGetCurrentDisplay();
    g_xwin = glXGetCurrentDrawable();
    swap_at_refresh();
    glGenTextures(1, &g_tex);
    glBindTexture(GL_TEXTURE_2D, g_tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 1, 0, -1, 1);  // y grows downwards, as in the image
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glutIgnoreKeyRepeat(1);
    glutDisplayFunc(on_display);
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

void screen_select(int32_t image, rtl_loc loc) {
    RTL_SERVICE();
    if (!rtl::image_get(image, loc)) return;
    g_shown = image;
    rtl::display_offer(rtl::Offer::Now);
}

int32_t screen_selected() { return g_shown; }

namespace {
std::string g_title;  // as last set, for tests: a window can't be asked
}

void screen_set_title(std::string_view title, rtl_loc) {
    RTL_SERVICE();
    g_title = title;
    rtl::display_set_title(g_title);
}

std::string screen_test_title() { return g_title; }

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
