// What the layer's own files share with each other. Not for game code.
#pragma once

#include "platform.h"
#include "testing.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rtl {

// ---- settings read from the environment at start-up (startup.cpp)
struct Settings {
    bool headless = false;       // RTL_DISPLAY=headless
    bool virtual_clock = false;  // RTL_CLOCK=virtual
    bool has_seed = false;       // RTL_SEED=n
    uint64_t seed = 0;
    std::string home;            // RTL_HOME
    std::string input_file;      // RTL_INPUT
    long frames = -1;            // RTL_FRAMES (-1: no limit)
    std::string snapshot_dir;    // RTL_SNAPSHOT
    std::vector<long> snapshot_frames;  // RTL_SNAPSHOT_FRAMES
};
Settings& settings();
// Reads the RTL_* variables; on a bad value prints a message and exits 2.
void read_settings_from_environment();

// ---- images (image.cpp)
struct Image {
    int width = 0, height = 0, mode = 32;
    std::vector<uint32_t> px;  // ARGB, row-major, non-premultiplied
    // text state
    int row = 1, col = 1;      // 1-based cursor
    uint32_t fg = 0xFFFFFFFFu, bg = 0xFF000000u;
    uint64_t version = 0;      // bumped by every change
    // What the drawing code knows of px, so that clears, colour keys and
    // copies touch only what was drawn (see image.cpp). Each row is cut into
    // chunks of chunk_px pixels; a chunk whose bit in `drawn` is set holds
    // true pixels. Every pixel of px in the other chunks is rest_px, and
    // their true colour is rest (a clear or colour key not yet written when
    // the two differ). While whole_rest is set the whole image is rest and
    // the drawn chunks hold stale pixels. Outside image.cpp, draw.cpp and
    // text.cpp only image_get / image_try are used, and they bring px up to
    // date first.
    std::vector<uint64_t> drawn;  // `words` words a row, chunk c at bit c % 64
    // Chunks not drawn whose px are left from before, not rest_px (their
    // true colour is still rest): written only when drawn on or synced.
    std::vector<uint64_t> stale;
    int words = 0;
    uint32_t rest = 0xFF000000u, rest_px = 0xFF000000u;
    bool whole_rest = false;
    // Every true pixel has alpha 255 (false: not known). Blending keeps it.
    bool opaque = true;
    // A whole opaque copy onto an image of its size hands the pixels over
    // instead of copying them (see image_take_pixels): the source is then a
    // mirror, its true pixels those its target holds now, and its own
    // pixel state unused until image_settle copies them back.
    Image* mirror_of = nullptr;
    Image* mirrored_by = nullptr;
};
constexpr int chunk_px = 32;
// The live image for a handle, or raises 258 at loc and returns nullptr.
// Both bring px up to date.
Image* image_get(int32_t handle, const rtl_loc& loc);
Image* image_try(int32_t handle);  // nullptr when not live; raises nothing
// Before the pixel state of an image taken with image_peek is read
// (image_settle), changed (image_settle_write) or replaced whole, nothing
// of it read (image_settle_overwrite): resolves a hand-over of pixels.
void image_settle(Image* img);
void image_settle_write(Image* img);
void image_settle_overwrite(Image* img);
// dst takes src's pixels, which must be as large and all opaque: dst ends
// as a copy of src, src a mirror of dst.
void image_take_pixels(Image* dst, Image* src);
// Number of the character-cell text rows/columns of an image.
int text_rows(const Image* img);
int text_cols(const Image* img);
// Colours given to text and drawing: on the 16-colour screens (modes 0 and
// 12) the values 0 to 15 are palette numbers; everything else is ARGB.
uint32_t image_map_color(const Image* img, uint32_t color);
// ---- drawing state (image.cpp), for image.cpp, draw.cpp and text.cpp only
Image* image_peek(int32_t handle);              // px may be behind, not settled
Image* dest_peek(const rtl_loc& loc);           // raises 258; settled for writing
void image_sync(Image* img);                    // px up to date, drawn bits kept
void image_forget(Image* img);                  // after image_sync: every chunk drawn
void image_open_row(Image* img, int y, int x1, int x2);  // px [x1, x2) of row y true, drawn
// The same, but where a chunk had to be filled with rest, its pixels in
// [x1, x2) are left to the caller, who writes every one of them as drawn
// over rest: those runs are returned, in order (valid until the next call).
struct RowRuns {
    const std::pair<int, int>* first;
    int count;
    const std::pair<int, int>* begin() const { return first; }
    const std::pair<int, int>* end() const { return first + count; }
};
inline RowRuns image_open_row_split(Image* img, int y, int x1, int x2);
void image_set_all(Image* img, uint32_t color); // the whole image is now color (lazy)
bool image_is_one_color(const Image* img, uint32_t* color);
uint32_t image_true_pixel(const Image* img, int x, int y);
void image_changed(Image* img);                 // after a change: version, display
// Calls f(x1, x2) for each run of pixels of a row within [lo, hi) whose
// chunks have their bit set in word(i), i the row's word number.
template <class W, class F>
void chunk_runs(int lo, int hi, W word, F f) {
    if (lo >= hi) return;
    const int last = (hi - 1) / chunk_px / 64;
    for (int i = lo / chunk_px / 64; i <= last; ++i) {
        uint64_t m = word(i);
        while (m) {
            const int b = __builtin_ctzll(m);
            const uint64_t ones = ~(m >> b);
            const int e = ones == 0 ? 64 : b + __builtin_ctzll(ones);
            m = e >= 64 ? 0 : m & (~uint64_t(0) << e);
            const int x1 = std::max(lo, (i * 64 + b) * chunk_px);
            const int x2 = std::min(hi, (i * 64 + e) * chunk_px);
            if (x1 < x2) f(x1, x2);
        }
    }
}

// ---- drawing helpers (draw.cpp): clipped to img, translucent colours
// blended source-over, opaque ones replace.
void fill_rect(Image* img, int x1, int y1, int x2, int y2, uint32_t color);
uint32_t blend_pixel(uint32_t dst, uint32_t src);
void fill_pixels(uint32_t* p, size_t n, uint32_t color);  // plain stores

// ---- opening rows for drawing (image.cpp; inline here, as every row drawn
// goes through them)
// Out of whole_rest: the drawn chunks become stale, written only when they
// are drawn on again (or synced).
void image_leave_whole_rest(Image* img);
extern std::pair<int, int> split_runs[513];  // image_open_row_split's runs

// The chunk bits of word i of a row that [c1, c2] (chunk numbers) covers.
inline uint64_t chunk_span(int i, int c1, int c2) {
    const int lo = i == c1 >> 6 ? c1 & 63 : 0, hi = i == c2 >> 6 ? c2 & 63 : 63;
    return (~uint64_t(0) >> (63 - hi)) & (~uint64_t(0) << lo);
}

// Here, so that the drawing loops inline it: it runs for every row drawn.
inline RowRuns image_open_row_split(Image* img, int y, int x1, int x2) {
    int n = 0;
    if (x1 >= x2) return {split_runs, 0};
    if (img->whole_rest) image_leave_whole_rest(img);
    uint64_t* d = img->drawn.data() + size_t(y) * img->words;
    const int c1 = int(unsigned(x1) / chunk_px), c2 = int(unsigned(x2 - 1) / chunk_px);
    for (int i = c1 >> 6; i <= c2 >> 6; ++i) {
        const uint64_t fresh = chunk_span(i, c1, c2) & ~d[i];
        if (!fresh) continue;
        uint64_t* st = img->stale.data() + size_t(y) * img->words;
        uint32_t* row = img->px.data() + size_t(y) * img->width;
        const uint64_t behind = img->rest != img->rest_px ? ~uint64_t(0) : 0;
        const uint32_t rest = img->rest;
        d[i] |= fresh;
        uint64_t fill = fresh & (behind | st[i]);
        st[i] &= ~fresh;
        // Each run of chunks to fill: rest outside [x1, x2), the caller inside.
        while (fill) {
            const int b0 = __builtin_ctzll(fill);
            const uint64_t ones = ~(fill >> b0);
            const int e0 = ones == 0 ? 64 : b0 + __builtin_ctzll(ones);
            fill = e0 >= 64 ? 0 : fill & (~uint64_t(0) << e0);
            const int a = (i * 64 + b0) * chunk_px, b = std::min(img->width, (i * 64 + e0) * chunk_px);
            const int ia = std::max(a, x1), ib = std::min(b, x2);
            // One fill of the whole run: the caller writes [ia, ib) again.
            if (a < ia || ib < b) fill_pixels(row + a, size_t(b - a), rest);
            if (ia >= ib) continue;
            if (n > 0 && split_runs[n - 1].second == ia)
                split_runs[n - 1].second = ib;
            else
                split_runs[n++] = {ia, ib};
        }
    }
    return {split_runs, n};
}

// Opens rows y0 to y1 of img over [x1, x2) (0 <= x1 < x2 <= width) for a
// box drawn on them, working each row's state out in line: calls drawn(y)
// for a row whose chunks there all hold drawing, fresh(y) for one whose
// chunks held none (its pixels in [x1, x2) are then left to fresh, which
// writes every one of them as drawn over rest), and mixed(y) for any other
// row, which opens it itself (image_open_row_split).
template <class Drawn, class Fresh, class Mixed>
void open_rows(Image* img, int y0, int y1, int x1, int x2, Drawn drawn, Fresh fresh, Mixed mixed) {
    if (x1 >= x2 || y0 > y1) return;
    if (img->whole_rest) image_leave_whole_rest(img);
    const int c1 = int(unsigned(x1) / chunk_px), c2 = int(unsigned(x2 - 1) / chunk_px);
    if ((c1 >> 6) != (c2 >> 6)) {
        for (int y = y0; y <= y1; ++y) mixed(y);
        return;
    }
    const int wi = c1 >> 6;
    const uint64_t span = chunk_span(wi, c1, c2);
    const uint64_t behind = img->rest != img->rest_px ? ~uint64_t(0) : 0;
    const int a = c1 * chunk_px, b = std::min(img->width, (c2 + 1) * chunk_px);
    const bool edges = a < x1 || x2 < b;  // the chunks reach outside [x1, x2)
    for (int y = y0; y <= y1; ++y) {
        uint64_t& d = img->drawn[size_t(y) * img->words + wi];
        const uint64_t f = span & ~d;
        if (f == 0) {
            drawn(y);
            continue;
        }
        if (f != span) {
            mixed(y);
            continue;
        }
        uint64_t& st = img->stale[size_t(y) * img->words + wi];
        const bool fill = (f & (behind | st)) != 0;
        d |= f;
        st &= ~f;
        // The chunks' pixels outside [x1, x2) become rest. Those not stale
        // hold it already (rest_px, unless behind, when all are filled).
        if (fill && edges) fill_pixels(img->px.data() + size_t(y) * img->width + a, size_t(b - a), img->rest);
        fresh(y);
    }
}

// ---- text (text.cpp): print at img's cursor as screen_print does, without
// the service point (for echoing typed input).
void print_text(Image* img, std::string_view text, PrintEnd end);

// ---- display: presenting (present.cpp)
// Why the shown image is offered to the window. display_offer alone decides
// from this whether it is copied for the window now (never waiting for the
// window): Now at once (a counted frame, a newly selected image, a message
// or prompt of the layer and its wait for a key, typed input echoed);
// WhenDue (waits and polls) once 1/60 s has passed since the last offer;
// Drawn (drawing on the shown image) likewise, else the drawing is held back
// until the first service point after that moment.
enum class Offer { Now, WhenDue, Drawn };
void display_offer(Offer why);
// Called by drawing on the shown image.
inline void display_note_draw() { display_offer(Offer::Drawn); }
// Seconds until a WhenDue offer falls due (infinity without an open window),
// for the waits to wake up then.
double display_seconds_to_offer();
extern std::atomic<bool> display_held_back;
void display_publish_held_back();
inline void display_service() {
    if (display_held_back.load(std::memory_order_relaxed)) [[unlikely]]
        display_publish_held_back();
}
// ---- display: the window (window.cpp)
bool display_is_window();
void display_set_title(const std::string& title);
void display_set_icon(const Image* icon);
void display_set_fullscreen(int method);
// Throws rtl_program_end{0} once the window has been closed (wait points,
// and every service point: display_service).
void display_check_closed();
// Window start-up (first thread): opens the window; then runs its event
// loop until the window is closed.
void display_open_window(int& argc, char** argv);
void display_run_loop();
// ---- display: the pointer (pointer.cpp)
void display_hide_pointer();
void display_clip_pointer(int left, int top, int right, int bottom);
void display_warp_pointer(int x, int y);  // shown-image pixels
// ---- display: the viewport (viewport.cpp)
// Where a w x h image sits in a win_w x win_h window: scaled as large as
// fits with its aspect kept, centred, black bars around (top-left origin).
struct Viewport {
    int x = 0, y = 0, w = 0, h = 0;
};
Viewport letterbox(int win_w, int win_h, int img_w, int img_h);
// Window pixel to image pixel (clamped into the image), and back to the
// window pixel that maps to the image pixel's centre.
void window_to_image(const Viewport& v, int img_w, int img_h, int wx, int wy, int& ix, int& iy);
void image_to_window(const Viewport& v, int img_w, int img_h, int ix, int iy, int& wx, int& wy);

// ---- input (input.cpp)
// Takes the next key press for a prompt; headless takes the next scripted
// key. Returns -1 when none will ever come (headless, script used up).
int wait_for_key();
// Window callbacks feed these (thread-safe).
void input_mouse_event(int x, int y, int buttons);  // shown-image pixels
void input_key_event(int code, bool down);
void input_typed_char(int ch);
// Advances the scripted input to the frame number (headless RTL_INPUT).
void input_on_frame(long frame);
void input_load_script(const std::string& file);

// ---- benchmark hooks (testing.cpp)
extern RtlBenchHooks bench_hooks;

// ---- test seams (testing.cpp): what the seams of testing.h put in place.
// The layer's own files keep no state for tests; each asks these, which are
// empty unless a test set them.
struct TestSeams {
    // A value rand_next returns in place of the generator's next one; false
    // when none is fed.
    bool (*fed_random)(float& value) = nullptr;
    // Told each window title set (a window can't be asked for it).
    void (*title_set)(const std::string& title) = nullptr;
    // The name lookup of net_open_client in place of getaddrinfo (read on
    // the lookup thread).
    std::atomic<LookupFunction> lookup{nullptr};
};
extern TestSeams test_seams;

// ---- frames (startup.cpp): frame_limit counts frames here
void on_frame_counted(long frame);  // RTL_FRAMES, snapshots
long frame_count();

// ---- timers and clock (timer.cpp)
// Runs due timer handlers; cheap when nothing is due. Every operation calls it.
void service();
// Seconds on the layer's monotonic clock (virtual or real).
double now();
// Moves the virtual clock on (no effect with the real clock).
void advance_virtual(double seconds);
// Sleep / wait up to `seconds` of layer time, serving timers.
void wait_serving(double seconds);
bool stop_timers();   // after the error handler ran: no more handlers
void set_stop_timers();
// The thread whose service points run handlers (rtl_main and rtl_test_init
// call this on the logic thread; before any call, every thread counts).
void set_logic_thread();
// Holds handlers back while the layer shows its own messages (nests).
void timers_hold(bool hold);
// Forgets every timer, clears the stop, sets the virtual clock to 0.
void timers_reset();

// ---- errors (error.cpp)
bool error_handler_installed();
// Clears the recorded error and the game's handler.
void error_reset();

// ---- files (file.cpp): close all at program end (connections too)
void close_all_files();
// Maps "Images\Ship1.png" to the host's separator.
std::string host_path(std::string_view game_name);

// ---- sound (sound.cpp)
void sound_startup();
void sound_shutdown();
// The sounds playing or paused now, one line each in the order they were
// opened: "playing" or "paused", the position in seconds, the file name.
std::string sound_snapshot_text();

// ---- random numbers (rand.cpp)
// Seeds the generator with its fixed default.
void rand_reset();

// ---- net (net.cpp): every connection closed at program end, one closed by
// file_close given its handle.
void net_close_all();
bool net_is_handle(int32_t handle);
void net_close(int32_t handle);

}  // namespace rtl

// Every public operation starts with this.
#define RTL_SERVICE() (::rtl::service(), ::rtl::display_service())
