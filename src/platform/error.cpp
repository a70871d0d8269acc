// Run-time errors: what failed and where the calling game statement is, the
// game's one handler, and the layer's own message when no handler is in.
#include "platform/internal.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace rtl {

namespace {

struct ErrorState {
    int code = 0;
    std::string file, function;
    int line = 0;
    bool raised = false;  // any error this run: the default exit status is 1
    error_handler handler = nullptr;
    bool in_handler = false;
    bool in_message = false;
};
ErrorState g_err;

#ifndef BW2_SOURCE_DIR
#define BW2_SOURCE_DIR ""
#endif

// Source files are named relative to the source tree ("src/stage/stage.cpp").
std::string source_name(const char* path) {
    std::string p = path ? path : "";
    std::string root = BW2_SOURCE_DIR;
    if (!root.empty() && p.size() > root.size() && p.compare(0, root.size(), root) == 0 &&
        p[root.size()] == '/')
        return p.substr(root.size() + 1);
    return p;
}

// The routine of a position: a template's arguments are dropped, so GCC's
// "FirstFree<Table<...> >" reads "FirstFree" as Clang gives it.
std::string routine_name(const char* function) {
    std::string f = function ? function : "";
    if (!f.empty() && f.back() == '>' && f.rfind("operator", 0) != 0) {
        size_t open = f.find('<');
        if (open != std::string::npos && open > 0) f.erase(open);
    }
    return f;
}

const char* explanation(int code) {
    switch (code) {
        case 5: return "Illegal function call";
        case 6: return "Overflow";
        case 9: return "Subscript out of range";
        case 52: return "Bad file name or number";
        case 53: return "File not found";
        case 54: return "Bad file mode";
        case 55: return "File already open";
        case 62: return "Input past end of file";
        case 75: return "Path/File access error";
        case 258: return "Invalid handle";
        default: return "Unprintable error";
    }
}

struct Flag {
    bool& f;
    explicit Flag(bool& flag) : f(flag) { f = true; }
    ~Flag() { f = false; }
};

struct HoldTimers {
    HoldTimers() { timers_hold(true); }
    ~HoldTimers() { timers_hold(false); }
};

// Prints lines on the bottom rows of the shown image, leaving the game's
// destination and cursor as they were.
void show_on_screen(const std::vector<std::string>& lines) {
    int32_t shown = screen_selected();
    Image* img = image_try(shown);
    if (!img) return;
    int rows = text_rows(img), cols = text_cols(img);
    if (rows < 1 || cols < 1) return;
    int32_t dest = image_dest();
    Image* old = image_try(dest);
    int old_row = old ? old->row : 1, old_col = old ? old->col : 1;
    image_set_dest(shown);
    int row = std::max(1, rows - int(lines.size()) + 1);
    for (const std::string& l : lines) {
        if (row > rows) break;
        screen_locate(row++, 1);
        screen_print(std::string_view(l).substr(0, size_t(cols)), PRINT_STAY);
    }
    if (image_try(dest)) {
        image_set_dest(dest);
        old->row = old_row;
        old->col = old_col;
    }
    display_offer(Offer::Now);
}

// The layer's own message for an error the game does not handle: continue
// (key C) or end the program.
void unhandled(int code) {
    std::string what = "Run-time error " + std::to_string(code) + ": " + explanation(code);
    std::string where = "in " + g_err.function + ", " + g_err.file + " line " + std::to_string(g_err.line);
    std::string ask = "Press C to continue, any other key to end";
    std::fprintf(stderr, "%s\n%s\n", what.c_str(), where.c_str());
    if (g_err.in_message) return;  // an error while showing the message: stderr only
    Flag busy(g_err.in_message);
    HoldTimers hold;
    std::fprintf(stderr, "%s\n", ask.c_str());
    std::fflush(stderr);
    show_on_screen({what, where, ask});
    int key = wait_for_key();
    if (key == 'c' || key == 'C') {
        std::fprintf(stderr, "Continuing.\n");
        return;
    }
    sys_end_program(1);
}

}  // namespace

bool error_handler_installed() { return g_err.handler != nullptr; }

void error_reset() { g_err = ErrorState{}; }

}  // namespace rtl

using namespace rtl;

void error_raise(int code, rtl_loc loc) {
    g_err.code = code;
    g_err.file = source_name(loc.file_name());
    g_err.function = routine_name(loc.function_name());
    g_err.line = int(loc.line());
    g_err.raised = true;
    if (g_err.handler && !g_err.in_handler) {
        // The running code is abandoned: no timer handler is served again.
        set_stop_timers();
        Flag busy(g_err.in_handler);
        g_err.handler();
        return;
    }
    unhandled(code);
}

void error_set_handler(error_handler handler) { g_err.handler = handler; }
int error_code() { return g_err.code; }
int error_line() { return g_err.line; }
int error_include_line() { return g_err.line; }
std::string error_include_file() { return g_err.file; }
std::string error_function() { return g_err.function; }
std::string error_file() { return g_err.file; }

