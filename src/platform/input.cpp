// Keyboard and mouse: the queue of mouse events, the held keys, typed lines,
// the key wait of the prompts, and the scripted input of the headless driver.
//
// The window thread feeds events in; the logic thread takes them out. The
// script (RTL_INPUT) is released frame by frame by the frame limiter.
#include "platform/internal.h"
#include "platform/testing.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <stdexcept>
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
enum class Kind { Mouse, Key, Type };
struct ScriptEvent {
    long frame = 0;
    Kind kind = Kind::Mouse;
    int a = 0, b = 0, c = 0;  // mouse x, y, buttons; key code, down
    std::string text;
    bool taken = false;  // consumed early by a prompt or a typed line
};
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

bool parse_long(const std::string& word, long& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

std::vector<std::string> split_words(const std::string& s, size_t max_words, std::string& rest) {
    std::vector<std::string> words;
    size_t i = 0;
    rest.clear();
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (i >= s.size()) break;
        if (words.size() == max_words) {
            rest = s.substr(i);
            break;
        }
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        words.push_back(s.substr(i, j - i));
        i = j;
    }
    return words;
}

ScriptEvent parse_line(const std::string& line, long last_frame) {
    std::string rest;
    auto head = split_words(line, 2, rest);
    if (head.size() < 2) throw std::runtime_error("expected a frame number and an event");
    ScriptEvent e;
    if (!parse_long(head[0], e.frame) || e.frame < 0)
        throw std::runtime_error("bad frame number \"" + head[0] + "\"");
    if (e.frame < last_frame) throw std::runtime_error("frame numbers must not go down");
    const std::string& what = head[1];
    if (what == "type") {
        // The text is everything after one blank, kept as it stands.
        size_t at = line.find("type");
        std::string text = line.substr(at + 4);
        if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.erase(0, 1);
        e.kind = Kind::Type;
        e.text = text;
        return e;
    }
    std::string extra;
    auto args = split_words(rest, 3, extra);
    if (!extra.empty()) throw std::runtime_error("too many values");
    long v[3] = {0, 0, 0};
    if (what == "mouse") {
        if (args.size() != 3) throw std::runtime_error("mouse needs x, y and buttons");
        for (int i = 0; i < 3; ++i)
            if (!parse_long(args[i], v[i])) throw std::runtime_error("bad number \"" + args[i] + "\"");
        if (v[2] < 0 || v[2] > 3) throw std::runtime_error("buttons must be 0 to 3");
        if (v[0] < -100000 || v[0] > 100000 || v[1] < -100000 || v[1] > 100000)
            throw std::runtime_error("mouse position out of range");
        e.kind = Kind::Mouse;
        e.a = int(v[0]);
        e.b = int(v[1]);
        e.c = int(v[2]);
        return e;
    }
    if (what == "key") {
        if (args.size() != 2) throw std::runtime_error("key needs a code and down or up");
        if (!parse_long(args[0], v[0]) || v[0] < 0 || v[0] > 255)
            throw std::runtime_error("key code must be 0 to 255");
        if (args[1] != "down" && args[1] != "up") throw std::runtime_error("expected down or up");
        e.kind = Kind::Key;
        e.a = int(v[0]);
        e.b = args[1] == "down";
        return e;
    }
    throw std::runtime_error("unknown event \"" + what + "\"");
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
        rtl::display_publish();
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
            display_publish();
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
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file + ": cannot be read");
    std::vector<ScriptEvent> events;
    std::string line;
    long number = 0, last_frame = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        try {
            events.push_back(parse_line(line.substr(first), last_frame));
        } catch (const std::runtime_error& err) {
            throw std::runtime_error(file + ":" + std::to_string(number) + ": " + err.what());
        }
        last_frame = events.back().frame;
    }
    g_script = std::move(events);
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
