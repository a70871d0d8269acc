// Presenting: the logic thread hands copies of the shown image over to the
// window thread through a mailbox (display_offer decides when), and the
// window thread uploads what changed into a texture and draws it stretched
// into the window with its aspect kept, without smoothing.
#include "platform/window_parts.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glx.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

using namespace rtl::win;

namespace {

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

// ---- shared: the newest frame
std::mutex g_frame_mu;
Frame g_mailbox = buffer(1);
bool g_fresh = false;

// ---- window thread
Frame g_front = buffer(2);
bool g_tex_dirty = false;
// Rows of the front frame that the texture does not hold yet.
std::vector<uint8_t> g_tex_rows;
bool g_tex_all = true;
GLuint g_tex = 0;
int g_tex_w = 0, g_tex_h = 0;
bool g_npot = false;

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

}  // namespace

// ---------------------------------------------------------------- window thread

int rtl::win::front_w() { return g_front.w; }
int rtl::win::front_h() { return g_front.h; }

void rtl::win::present_init(bool npot) {
    g_npot = npot;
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
}

bool rtl::win::present_take_frame() {
    bool fresh = false;
    {
        std::lock_guard lock(g_frame_mu);
        if (g_fresh) {
            std::swap(g_front, g_mailbox);
            g_fresh = false;
            fresh = true;
        }
    }
    if (!fresh) return false;
    g_tex_dirty = true;
    // What the texture lacks: the rows of every frame taken since its upload.
    if (g_front.all_rows || g_tex_rows.size() != g_front.rows.size())
        g_tex_all = true;
    else
        for (size_t y = 0; y < g_tex_rows.size(); ++y) g_tex_rows[y] |= g_front.rows[y];
    return true;
}

void rtl::win::present_draw() {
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

// ---------------------------------------------------------------- logic thread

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

// ---------------------------------------------------------------- operations

void screen_select(int32_t image, rtl_loc loc) {
    RTL_SERVICE();
    if (!rtl::image_get(image, loc)) return;
    g_shown = image;
    rtl::display_offer(rtl::Offer::Now);
}

int32_t screen_selected() { return g_shown; }
