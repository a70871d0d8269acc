// Keyboard and mouse: the queue of mouse events, the held keys, typed lines,
// the key wait of the prompts, and the scripted input of the headless driver.
//
// The window thread feeds events in; the logic thread takes them out. The
// script (RTL_INPUT, read by input_script.cpp) is released frame by frame by
// the frame limiter.
#include "platform/input_script.h"
#include "platform/internal.h"
#include "platform/testing.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct MouseEvent {
    int x = 0, y = 0, buttons = 0;
};

// A game that stops reading events for a long time (the title screen) must
// not grow the queue without bound; only the latest state matters then.
constexpr size_t kMaxQueuedMouse = 65536;

std::mutex g_mu;  // guards the queues and the press counter below
std::condition_variable g_press_cv;
std::deque<MouseEvent> g_mouse;
std::deque<int> g_typed_chars;     // characters typed in the window
std::deque<std::string> g_lines;   // whole typed lines waiting for key_input_vars
uint64_t g_presses = 0;            // key presses seen in the window
int g_last_press = -1;

std::array<std::atomic<bool>, 256> g_keys{};

MouseEvent g_current;  // logic thread only

// ---- script
using rtl::ScriptEvent;
using Kind = ScriptEvent::Kind;
std::vector<ScriptEvent> g_script;  // logic thread only
size_t g_next = 0;                  // first event not yet released

void clear_all() {
    std::lock_guard lock(g_mu);
    g_mouse.clear();
    g_typed_chars.clear();
    g_lines.clear();
    g_presses = 0;
    g_last_press = -1;
    for (auto& k : g_keys) k = false;
    g_current = {};
    g_script.clear();
    g_next = 0;
}

void push_mouse(const MouseEvent& e) {
    std::lock_guard lock(g_mu);
    if (g_mouse.size() >= kMaxQueuedMouse) g_mouse.pop_front();
    g_mouse.push_back(e);
}

void apply(const ScriptEvent& e) {
    switch (e.kind) {
        case Kind::Mouse: push_mouse({e.a, e.b, e.c}); break;
        case Kind::Key: g_keys[e.a] = e.b != 0; break;
        case Kind::Type: {
            std::lock_guard lock(g_mu);
            g_lines.push_back(e.text);
            break;
        }
    }
}

// The next scripted event of a kind that has not been released yet, taken
// out of the script (a prompt or a typed line cannot wait for a frame).
ScriptEvent* take_future(Kind kind) {
    for (size_t i = g_next; i < g_script.size(); ++i) {
        ScriptEvent& e = g_script[i];
        if (e.taken || e.kind != kind) continue;
        if (kind == Kind::Key && !e.b) continue;
        e.taken = true;
        return &e;
    }
    return nullptr;
}

void echo(const std::string& text, PrintEnd end, const rtl_loc& loc) { screen_print(text, end, loc); }

// Rubs out the character left of the destination's text cursor.
void echo_backspace(const rtl_loc& loc) {
    int row = screen_row(), col = screen_column();
    if (col > 1) {
        --col;
    } else if (row > 1) {
        --row;
        const rtl::Image* img = rtl::image_try(image_dest());
        col = img ? rtl::text_cols(img) : 1;
        if (col < 1) col = 1;
    } else {
        return;
    }
    screen_locate(row, col, loc);
    screen_print(" ", PRINT_STAY, loc);
    screen_locate(row, col, loc);
}

}  // namespace

// ---------------------------------------------------------------- public

bool key_down(int code) {
    RTL_SERVICE();
    rtl::display_check_closed();
    return code >= 0 && code < 256 && g_keys[code];
}

bool mouse_next_event() {
    RTL_SERVICE();
    rtl::display_check_closed();
    std::lock_guard lock(g_mu);
    if (g_mouse.empty()) return false;
    g_current = g_mouse.front();
    g_mouse.pop_front();
    return true;
}

int mouse_x() {
    RTL_SERVICE();
    return g_current.x;
}

int mouse_y() {
    RTL_SERVICE();
    return g_current.y;
}

bool mouse_button(int button) {
    RTL_SERVICE();
    if (button == 1) return (g_current.buttons & 1) != 0;
    if (button == 2) return (g_current.buttons & 2) != 0;
    return false;
}

void mouse_hide() {
    RTL_SERVICE();
    rtl::display_hide_pointer();
}

std::string key_input_vars(rtl_loc loc) {
    RTL_SERVICE();
    std::string line;
    {
        std::unique_lock lock(g_mu);
        if (!g_lines.empty()) {
            line = g_lines.front();
            g_lines.pop_front();
            lock.unlock();
            echo(line, PRINT_LINE_END, loc);
            return line;
        }
    }
    if (!rtl::display_is_window()) {
        // Nobody types while the game waits here, so the next scripted line
        // is taken whatever its frame; with none the player just hit Enter.
        if (ScriptEvent* e = take_future(Kind::Type)) line = e->text;
        echo(line, PRINT_LINE_END, loc);
        return line;
    }
    {
        // Only what is typed from now on counts (not the key that opened
        // the entry).
        std::lock_guard lock(g_mu);
        g_typed_chars.clear();
    }
    for (;;) {
        rtl::display_check_closed();
        std::deque<int> chars;
        {
            std::lock_guard lock(g_mu);
            chars.swap(g_typed_chars);
        }
        for (int ch : chars) {
            if (ch == '\r' || ch == '\n') {
                echo("", PRINT_LINE_END, loc);
                return line;
            }
            if (ch == 8) {
                if (!line.empty()) {
                    line.pop_back();
                    echo_backspace(loc);
                }
            } else if (ch >= 32 && ch < 127) {
                line.push_back(char(ch));
                echo(std::string(1, char(ch)), PRINT_STAY, loc);
            }
        }
        rtl::wait_serving(0.01);
        rtl::display_offer(rtl::Offer::Now);  // the echo of what was typed
    }
}

// ---------------------------------------------------------------- layer

int rtl::wait_for_key() {
    if (!display_is_window()) {
        ScriptEvent* e = take_future(Kind::Key);
        return e ? e->a : -1;
    }
    std::unique_lock lock(g_mu);
    uint64_t seen = g_presses;
    for (;;) {
        if (g_press_cv.wait_for(lock, std::chrono::milliseconds(15), [&] { return g_presses != seen; }))
            return g_last_press;
        lock.unlock();
        bool closed = false;
        try {
            display_offer(Offer::Now);
        } catch (const rtl_program_end&) {
            closed = true;
        }
        lock.lock();
        if (closed) return -1;
    }
}

void rtl::input_mouse_event(int x, int y, int buttons) { push_mouse({x, y, buttons & 3}); }

void rtl::input_key_event(int code, bool down) {
    if (code < 0 || code > 255) return;
    g_keys[code] = down;
    if (down) {
        {
            std::lock_guard lock(g_mu);
            ++g_presses;
            g_last_press = code;
        }
        g_press_cv.notify_all();
    }
}

void rtl::input_typed_char(int ch) {
    std::lock_guard lock(g_mu);
    if (g_typed_chars.size() < 4096) g_typed_chars.push_back(ch);
}

void rtl::input_on_frame(long frame) {
    while (g_next < g_script.size() && g_script[g_next].frame <= frame) {
        const ScriptEvent& e = g_script[g_next++];
        if (!e.taken) apply(e);
    }
}

void rtl::input_load_script(const std::string& file) {
    g_script = read_input_script(file);
    g_next = 0;
    // Frame 0 is before the first frame: such events are there from the start.
    input_on_frame(0);
}

// ---------------------------------------------------------------- test seams

void input_test_mouse(int x, int y, int buttons) { rtl::input_mouse_event(x, y, buttons); }
void input_test_key(int code, bool down) { rtl::input_key_event(code, down); }
void input_test_typed_line(const std::string& line) {
    std::lock_guard lock(g_mu);
    g_lines.push_back(line);
}
void input_test_clear() { clear_all(); }
