// Start-up and end of the layer: the RTL_* settings, the current folder, the
// window and the logic thread, and what happens at each counted frame
// (scripted input, snapshots, RTL_FRAMES).
#include "platform/internal.h"

#include <X11/Xlib.h>
#include <lodepng.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

long g_frame = 0;
std::atomic<bool> g_ending{false};

[[noreturn]] void bad_setting(const char* name, const std::string& value, const std::string& why) {
    std::fprintf(stderr, "bad setting %s=\"%s\": %s\n", name, value.c_str(), why.c_str());
    std::exit(2);
}

bool parse_unsigned(const std::string& text, unsigned long long& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    out = std::strtoull(text.c_str(), nullptr, 10);
    return errno == 0;
}

// An unset and an empty variable both mean the default.
bool get(const char* name, std::string& value) {
    const char* v = std::getenv(name);
    if (!v || !*v) return false;
    value = v;
    return true;
}

std::string executable_folder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path().string();
}

// How long the window's thread waits, after the window was closed, for the
// logic thread to stop at a service point and end the program. Longer than
// the longest wait inside one operation (a connect or a send, 3 s).
constexpr auto kStopWait = std::chrono::seconds(5);

// Ends the process: files, connections and audio are closed once, whichever
// thread gets here first; the others never return from here.
[[noreturn]] void finish(int status) {
    if (!g_ending.exchange(true)) {
        rtl::close_all_files();
        rtl::net_close_all();
        rtl::sound_shutdown();
        std::cout.flush();
        std::fflush(nullptr);
        std::_Exit(status);
    }
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

// Ends the process without closing anything, for a logic thread that may
// still be using it all; the system closes what is left.
[[noreturn]] void end_at_once(int status) {
    if (!g_ending.exchange(true)) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

int run_game(void (*game_main)()) {
    try {
        game_main();
        return 0;
    } catch (const rtl_program_end& end) {
        return end.status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "unhandled exception: %s\n", e.what());
        return 1;
    }
}

// What is heard at a snapshot: the sounds playing or paused, beside the picture.
void write_sound_snapshot(long frame) {
    const std::string file =
        (fs::path(rtl::settings().snapshot_dir) / ("frame_" + std::to_string(frame) + "_sounds.txt")).string();
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "snapshot %s: cannot be written\n", file.c_str());
        return;
    }
    const std::string text = rtl::sound_snapshot_text();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

void write_snapshot(long frame) {
    write_sound_snapshot(frame);
    const rtl::Image* img = rtl::image_try(screen_selected());
    const std::string file =
        (fs::path(rtl::settings().snapshot_dir) / ("frame_" + std::to_string(frame) + ".png")).string();
    if (!img || img->width <= 0 || img->height <= 0) {
        std::fprintf(stderr, "snapshot %s: no image is shown\n", file.c_str());
        return;
    }
    // As the window shows it: opaque.
    std::vector<unsigned char> rgba(img->px.size() * 4);
    for (size_t i = 0; i < img->px.size(); ++i) {
        uint32_t p = img->px[i];
        rgba[4 * i] = (p >> 16) & 0xFF;
        rgba[4 * i + 1] = (p >> 8) & 0xFF;
        rgba[4 * i + 2] = p & 0xFF;
        rgba[4 * i + 3] = 0xFF;
    }
    unsigned err = lodepng::encode(file, rgba, unsigned(img->width), unsigned(img->height));
    if (err) std::fprintf(stderr, "snapshot %s: %s\n", file.c_str(), lodepng_error_text(err));
}

}  // namespace

rtl::Settings& rtl::settings() {
    static Settings s;
    return s;
}

void rtl::read_settings_from_environment() {
    Settings s;
    std::string v;
    if (get("RTL_DISPLAY", v)) {
        if (v == "headless")
            s.headless = true;
        else if (v != "window")
            bad_setting("RTL_DISPLAY", v, "expected headless or window");
    }
    if (get("RTL_CLOCK", v)) {
        if (v == "virtual")
            s.virtual_clock = true;
        else if (v != "real")
            bad_setting("RTL_CLOCK", v, "expected virtual or real");
    }
    if (get("RTL_SEED", v)) {
        unsigned long long n;
        if (!parse_unsigned(v, n)) bad_setting("RTL_SEED", v, "expected a whole number from 0");
        s.has_seed = true;
        s.seed = n;
    }
    std::error_code ec;
    if (get("RTL_HOME", v)) {
        if (!fs::is_directory(v, ec)) bad_setting("RTL_HOME", v, "not a folder");
        s.home = fs::absolute(v, ec).string();
    }
    if (get("RTL_INPUT", v)) {
        if (!fs::is_regular_file(v, ec) || access(v.c_str(), R_OK) != 0)
            bad_setting("RTL_INPUT", v, "not a readable file");
        s.input_file = fs::absolute(v, ec).string();
    }
    if (get("RTL_FRAMES", v)) {
        unsigned long long n;
        if (!parse_unsigned(v, n) || n < 1 || n > 1000000000000ULL)
            bad_setting("RTL_FRAMES", v, "expected a whole number from 1");
        s.frames = long(n);
    }
    std::string frames_text;
    bool has_dir = get("RTL_SNAPSHOT", v), has_frames = get("RTL_SNAPSHOT_FRAMES", frames_text);
    if (has_dir) {
        if (!has_frames) bad_setting("RTL_SNAPSHOT", v, "needs RTL_SNAPSHOT_FRAMES too");
        fs::create_directories(v, ec);
        if (!fs::is_directory(v, ec)) bad_setting("RTL_SNAPSHOT", v, "cannot be made a folder");
        s.snapshot_dir = fs::absolute(v, ec).string();
    }
    if (has_frames) {
        if (!has_dir) bad_setting("RTL_SNAPSHOT_FRAMES", frames_text, "needs RTL_SNAPSHOT too");
        size_t at = 0;
        for (;;) {
            size_t comma = frames_text.find(',', at);
            std::string item = frames_text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
            unsigned long long n;
            if (!parse_unsigned(item, n) || n < 1 || n > 1000000000000ULL)
                bad_setting("RTL_SNAPSHOT_FRAMES", frames_text, "expected frame numbers from 1, with commas between");
            s.snapshot_frames.push_back(long(n));
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
        std::sort(s.snapshot_frames.begin(), s.snapshot_frames.end());
    }
    settings() = s;
}

void rtl::on_frame_counted(long frame) {
    g_frame = frame;
    input_on_frame(frame);
    const Settings& s = settings();
    if (!s.snapshot_dir.empty() && std::binary_search(s.snapshot_frames.begin(), s.snapshot_frames.end(), frame))
        write_snapshot(frame);
    display_offer(Offer::Now);
    if (bench_hooks.frame) bench_hooks.frame(frame);
    if (s.frames > 0 && frame >= s.frames) throw rtl_program_end{0};
}

long rtl::frame_count() { return g_frame; }

int rtl_main(int argc, char** argv, void (*game_main)()) {
    rtl::read_settings_from_environment();
    const rtl::Settings& s = rtl::settings();
    if (!s.input_file.empty()) {
        try {
            rtl::input_load_script(s.input_file);
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "bad setting RTL_INPUT: %s\n", e.what());
            std::exit(2);
        }
    }
    std::string home = s.home.empty() ? executable_folder() : s.home;
    if (!home.empty() && chdir(home.c_str()) != 0) {
        std::fprintf(stderr, "cannot make %s the current folder\n", home.c_str());
        std::exit(s.home.empty() ? 1 : 2);
    }
    rtl::sound_startup();
    if (s.headless) {
        rtl::set_logic_thread();
        finish(run_game(game_main));
    }

    if (Display* d = XOpenDisplay(nullptr)) {
        XCloseDisplay(d);
    } else {
        const char* name = std::getenv("DISPLAY");
        std::fprintf(stderr, "cannot open the X display \"%s\" (RTL_DISPLAY=headless runs without a window)\n",
                     name ? name : "");
        finish(1);
    }
    rtl::display_open_window(argc, argv);
    std::thread logic([game_main] {
        rtl::set_logic_thread();
        finish(run_game(game_main));
    });
    logic.detach();
    rtl::display_run_loop();
    // The window was closed: the logic thread stops at its next service
    // point and ends the program itself, closing files, connections and
    // audio once it no longer uses them. Nothing is torn down under it here.
    std::this_thread::sleep_for(kStopWait);
    end_at_once(0);
}
