// Whole frames of the real game: the game loop replaying a stage on the
// virtual clock, each frame timed on the wall clock, against a memcpy of one
// frame measured in the same run. Not a test: it prints tables.
//
//   bw2_frames                     every table (a few minutes)
//   bw2_frames --quick             one repeat, Stage1 only
//   bw2_frames --help              the options
//
// Each run is a child process (this program again, with --child) running
// the game's own main routine with RTL_DISPLAY, RTL_CLOCK=virtual,
// RTL_SEED, RTL_HOME (a folder linking the game data, with its own
// Brindlewake.inf) and, for the pilot, RTL_INPUT. The layer's bench hooks
// time every frame from the end of one frame_limit call to the end of the
// next, which takes in the game code, the timer handlers and the copy of the
// shown image for the window. Frames that wait on the virtual clock inside
// the frame (the respawn's fades and delays, the game over) are pauses, not
// frames of play: they are counted apart. A run of a stage ends at its end
// (designer mode: the script's "end"; normal mode: when the ship has flown
// out) or when the pilot's last life is gone.
//
// The game is deterministic on the virtual clock, so every repeat plays the
// same frames: each frame's time is the least over the repeats, which takes
// out most of what other work on the machine adds.
//
// With a window (under Xvfb, started here when it is installed), the
// presenter's part on the window thread is measured too: the upload of each
// frame shown to the texture, and its whole drawing.
//
// Start-up and memory: the game's own executable, exec to the end of its
// first frame (RTL_FRAMES=1) and the peak RSS of a whole stage (wait4's
// ru_maxrss, as /usr/bin/time -v reports it).
#include "platform/platform.h"
#include "platform/testing.h"
#include "shell/records.h"
#include "shell/shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// ---------------------------------------------------------------- shared record file

struct FrameRec {
    double wall;   // seconds since the end of the previous frame
    double clock;  // the layer's (virtual) clock at the frame's end
    double copy;   // seconds of copies for the window in this frame
    int32_t stage, lives;
};
struct PresentRec {
    double upload, draw;
};
enum EndReason : int32_t { EndProgram = 0, EndStage = 1, EndGameOver = 2, EndCap = 3 };
struct Header {
    std::atomic<int64_t> frames, presents;
    int64_t frame_cap, present_cap;
    int32_t end;
};
constexpr int64_t kFrameCap = 200000, kPresentCap = 400000;
constexpr size_t kFileSize = sizeof(Header) + sizeof(FrameRec) * kFrameCap + sizeof(PresentRec) * kPresentCap;

struct Records {
    Header* head = nullptr;
    FrameRec* frames = nullptr;
    PresentRec* presents = nullptr;
    void* base = nullptr;
};

Records map_records(const std::string& file, bool create) {
    int fd = ::open(file.c_str(), O_RDWR | (create ? O_CREAT | O_TRUNC : 0), 0600);
    if (fd < 0 || (create && ::ftruncate(fd, off_t(kFileSize)) != 0)) {
        std::perror(file.c_str());
        std::exit(1);
    }
    void* p = ::mmap(nullptr, kFileSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (p == MAP_FAILED) {
        std::perror("mmap");
        std::exit(1);
    }
    Records r;
    r.base = p;
    r.head = static_cast<Header*>(p);
    r.frames = reinterpret_cast<FrameRec*>(static_cast<char*>(p) + sizeof(Header));
    r.presents = reinterpret_cast<PresentRec*>(r.frames + kFrameCap);
    return r;
}

// ---------------------------------------------------------------- the child: the game with hooks

Records g_rec;
Clock::time_point g_last_end;
bool g_have_last = false;
double g_copy = 0;
int g_prev_lives = -1000;

void on_copied(double s) { g_copy += s; }

void on_presented(double upload, double draw) {
    int64_t i = g_rec.head->presents.fetch_add(1);
    if (i < kPresentCap) g_rec.presents[i] = {upload, draw};
}

void on_frame(long) {
    const auto t = Clock::now();
    int64_t i = g_rec.head->frames.load();
    if (i >= g_rec.head->frame_cap) {
        g_rec.head->end = EndCap;
        throw rtl_program_end{0};
    }
    FrameRec& r = g_rec.frames[i];
    r.wall = g_have_last ? std::chrono::duration<double>(t - g_last_end).count() : 0;
    r.clock = rtl_test_clock();
    r.copy = g_copy;
    r.stage = Player1.Stage;
    r.lives = Player1.Lives;
    g_copy = 0;
    g_rec.head->frames.store(i + 1);
    // A new game after the last life: this stage's run is over.
    if (g_prev_lives != -1000 && Player1.Lives > g_prev_lives) {
        g_rec.head->end = EndGameOver;
        throw rtl_program_end{0};
    }
    g_prev_lives = Player1.Lives;
    // Flown out: the next frame changes the stage.
    if (Player1.LevelExit == 2) {
        g_rec.head->end = EndStage;
        throw rtl_program_end{0};
    }
    g_have_last = true;
    g_last_end = Clock::now();  // the hook's own work is no frame's
}

int child_main(int argc, char** argv, const std::string& file) {
    g_rec = map_records(file, false);
    g_rec.head->frames = 0;
    g_rec.head->presents = 0;
    g_rec.head->end = EndProgram;
    const char* cap = std::getenv("BW2_FRAMES_CAP");
    g_rec.head->frame_cap = std::clamp<int64_t>(cap ? std::atol(cap) : kFrameCap, 1, kFrameCap);
    RtlBenchHooks hooks;
    hooks.frame = on_frame;
    hooks.copied = on_copied;
    hooks.presented = on_presented;
    rtl_test_set_bench_hooks(hooks);
    return rtl_main(argc, argv, GameMain);
}

// ---------------------------------------------------------------- the parent

struct Options {
    std::vector<std::pair<int, int>> sizes{{1280, 720}, {1920, 1080}};
    std::vector<std::string> stages;  // every Stages/Stage*.txt of the game folder
    std::vector<std::string> modes{"designer", "pilot"};
    std::string window = "auto";  // auto, no, only
    int repeat = 3;
    long frames = 20000;  // at most this many frames of a stage
    bool startup = true;
    std::string audio = "null";  // ALSOFT_DRIVERS for the runs; "default" leaves it
    std::string game_dir = BW2_GAME_DIR, exe = BW2_EXE;
    std::string dump;  // folder for one CSV of frame times per configuration
};

[[noreturn]] void usage(int status) {
    std::printf(
        "bw2_frames: whole frames of the game, against a memcpy of one frame\n"
        "  --quick              one repeat, Stage1 only\n"
        "  --repeat N           runs of each configuration, the least time of each frame kept (3)\n"
        "  --frames N           at most N frames of a stage (20000): a boss never beaten in\n"
        "                       designer mode holds its stage up for good\n"
        "  --sizes WxH,...      (1280x720,1920x1080)\n"
        "  --stages S,...       stage files in Stages/ (every Stage*.txt there)\n"
        "  --modes M,...        designer, pilot (both)\n"
        "  --window auto|no|only  runs with a window under Xvfb too, when it is installed (auto)\n"
        "  --audio null|default OpenAL Soft's silent device, or whatever the machine has (null)\n"
        "  --no-startup         leave out start-up and memory\n"
        "  --dump DIR           also write each configuration's frames as CSV there\n"
        "  --game-dir DIR --exe FILE  the game folder and executable (the build's)\n");
    std::exit(status);
}

std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    size_t at = 0;
    for (;;) {
        size_t c = s.find(',', at);
        out.push_back(s.substr(at, c == std::string::npos ? std::string::npos : c - at));
        if (c == std::string::npos) return out;
        at = c + 1;
    }
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) usage(2);
            return argv[++i];
        };
        if (a == "--help" || a == "-h") usage(0);
        else if (a == "--quick") o.repeat = 1, o.stages = {"Stage1"};
        else if (a == "--repeat") o.repeat = std::max(1, std::atoi(next().c_str()));
        else if (a == "--frames") o.frames = std::clamp(std::atol(next().c_str()), 10L, long(kFrameCap) - 1);
        else if (a == "--stages") o.stages = split(next());
        else if (a == "--modes") o.modes = split(next());
        else if (a == "--window") o.window = next();
        else if (a == "--audio") o.audio = next();
        else if (a == "--no-startup") o.startup = false;
        else if (a == "--dump") o.dump = next();
        else if (a == "--game-dir") o.game_dir = next();
        else if (a == "--exe") o.exe = next();
        else if (a == "--sizes") {
            o.sizes.clear();
            for (const std::string& s : split(next())) {
                int w = 0, h = 0;
                if (std::sscanf(s.c_str(), "%dx%d", &w, &h) != 2 || w < 640 || h < 480) usage(2);
                o.sizes.push_back({w, h});
            }
        } else
            usage(2);
    }
    return o;
}

fs::path g_work;  // this run's folder

// A game folder: links to the game's data, its own configuration.
fs::path game_folder(const Options& o, int w, int h, const std::string& stage, bool designer) {
    fs::path home = g_work / ("game_" + std::to_string(w) + "x" + std::to_string(h) + "_" + stage +
                              (designer ? "_designer" : "_pilot"));
    fs::create_directories(home);
    for (const char* dir : {"Images", "Sounds", "Music", "Stages", "Textures"})
        if (!fs::exists(home / dir)) fs::create_directory_symlink(fs::absolute(fs::path(o.game_dir) / dir), home / dir);
    std::ofstream(home / "Brindlewake.inf", std::ios::binary)
        << "1.0\r\n " << w << " \r\n " << h << " \r\n 32 \r\n 0 \r\n 0 \r\nStages\\" << stage << ".txt\r\n "
        << (designer ? 1 : 0) << " \r\nEDITME\r\nlocalhost\r\n";
    fs::remove(home / "Error.txt");
    return home;
}

// The pilot: weaves up and down the left part of the screen with the guns
// firing, and fires the special beam now and then.
fs::path pilot_script(int w, int h) {
    fs::path file = g_work / ("pilot_" + std::to_string(w) + "x" + std::to_string(h) + ".txt");
    std::ofstream f(file, std::ios::binary);
    f << "# bw2_frames pilot\n";
    for (long frame = 0; frame < kFrameCap; frame += 2) {
        if (frame == 2) f << "1 key 9 down\n";  // Tab passes the title screen
        if (frame == 4) f << "3 key 9 up\n";
        double t = double(frame);
        int x = int(w * (0.12 + 0.08 * std::sin(t / 173.0)));
        int y = int(h * (0.5 + 0.36 * std::sin(t / 61.0) * std::cos(t / 407.0)));
        int buttons = 1 | ((frame % 1500) == 600 ? 2 : 0);
        f << frame << " mouse " << x << ' ' << y << ' ' << buttons << '\n';
    }
    return file;
}

struct Env {
    std::vector<std::string> vars;
    void set(const std::string& name, const std::string& value) {
        std::erase_if(vars, [&](const std::string& v) { return v.rfind(name + "=", 0) == 0; });
        vars.push_back(name + "=" + value);
    }
    void unset(const std::string& name) {
        std::erase_if(vars, [&](const std::string& v) { return v.rfind(name + "=", 0) == 0; });
    }
    static Env inherited() {
        Env e;
        for (char** p = environ; *p; ++p)
            if (std::strncmp(*p, "RTL_", 4) != 0) e.vars.push_back(*p);
        return e;
    }
};

struct ChildResult {
    int status = -1;
    double wall = 0;  // fork to exit
    long max_rss_kb = 0;
};

ChildResult run(const std::vector<std::string>& args, const Env& env, const fs::path& log) {
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& v : env.vars) envp.push_back(const_cast<char*>(v.c_str()));
    envp.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = ::fork();
    if (pid == 0) {
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::close(fd);
        }
        int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0) ::dup2(null, 0);
        ::execve(argv[0], argv.data(), envp.data());
        std::_Exit(127);
    }
    ChildResult r;
    int st = 0;
    struct rusage ru {};
    ::wait4(pid, &st, 0, &ru);
    r.wall = seconds_since(start);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.max_rss_kb = ru.ru_maxrss;
    return r;
}

// ---- Xvfb

struct Xvfb {
    pid_t pid = 0;
    std::string display;
    bool start(int w, int h) {
        int fds[2];
        if (::pipe(fds) != 0) return false;
        pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            std::string fd = std::to_string(fds[1]), screen = std::to_string(w) + "x" + std::to_string(h) + "x24";
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                     "-noreset", static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        ::close(fds[1]);
        char buf[32] = {};
        ssize_t n = ::read(fds[0], buf, sizeof buf - 1);
        ::close(fds[0]);
        if (n <= 0) {
            stop();
            return false;
        }
        display = ":" + std::to_string(std::atoi(buf));
        return true;
    }
    void stop() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        pid = 0;
    }
};

bool have_xvfb() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

// ---- statistics

struct Stats {
    long frames = 0, pauses = 0;
    double mean = 0, p99 = 0, worst = 0;  // seconds
    double copy_mean = 0, copy_max = 0;
    double pause_worst = 0;
};

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t k = size_t(std::ceil(q * double(v.size()))) - 1;
    return v[std::min(k, v.size() - 1)];
}

struct Run {
    std::vector<FrameRec> frames;
    std::vector<PresentRec> presents;
    int end = 0, status = 0;
};

// A frame that waited inside itself on the virtual clock (a fade, a delay):
// more than a few frame steps passed.
constexpr double kPauseClock = 0.1;

// Each frame's least time over the repeats when they played the same frames.
std::vector<FrameRec> best_frames(const std::vector<Run>& runs) {
    if (runs.empty()) return {};
    size_t n = runs[0].frames.size();
    bool same = true;
    for (const Run& r : runs) same &= r.frames.size() == n;
    std::vector<FrameRec> best = runs[0].frames;
    if (same)
        for (const Run& r : runs)
            for (size_t i = 0; i < n; ++i) {
                best[i].wall = std::min(best[i].wall, r.frames[i].wall);
                best[i].copy = std::min(best[i].copy, r.frames[i].copy);
            }
    return best;
}

void dump_csv(const std::string& file, const std::vector<FrameRec>& frames) {
    std::ofstream f(file);
    f << "frame,ms,copy_ms,clock,stage,lives\n";
    for (size_t i = 0; i < frames.size(); ++i)
        f << i + 1 << ',' << frames[i].wall * 1e3 << ',' << frames[i].copy * 1e3 << ',' << frames[i].clock << ','
          << frames[i].stage << ',' << frames[i].lives << '\n';
}

Stats frame_stats(const std::vector<Run>& runs) {
    Stats s;
    const std::vector<FrameRec> best = best_frames(runs);
    std::vector<double> play;
    double copy_sum = 0;
    for (size_t i = 1; i < best.size(); ++i) {
        if (best[i].clock - best[i - 1].clock > kPauseClock) {
            s.pauses++;
            s.pause_worst = std::max(s.pause_worst, best[i].wall);
            continue;
        }
        play.push_back(best[i].wall);
        copy_sum += best[i].copy;
        s.copy_max = std::max(s.copy_max, best[i].copy);
    }
    s.frames = long(play.size());
    if (play.empty()) return s;
    double sum = 0;
    for (double v : play) sum += v;
    s.mean = sum / double(play.size());
    s.p99 = percentile(play, 0.99);
    s.worst = *std::max_element(play.begin(), play.end());
    s.copy_mean = copy_sum / double(play.size());
    return s;
}

struct PresentStats {
    long count = 0;
    double upload_mean = 0, upload_p99 = 0, upload_max = 0, draw_mean = 0, draw_max = 0;
};

PresentStats present_stats(const std::vector<Run>& runs) {
    PresentStats p;
    std::vector<double> up;
    double ds = 0;
    for (const Run& r : runs)
        for (const PresentRec& q : r.presents) {
            if (q.upload <= 0) continue;  // drawn again without a new frame
            up.push_back(q.upload);
            ds += q.draw;
            p.draw_max = std::max(p.draw_max, q.draw);
        }
    if (up.empty()) return p;
    p.count = long(up.size()) / long(runs.size());
    double us = 0;
    for (double v : up) us += v;
    p.upload_mean = us / double(up.size());
    p.upload_p99 = percentile(up, 0.99);
    p.upload_max = *std::max_element(up.begin(), up.end());
    p.draw_mean = ds / double(up.size());
    return p;
}

// One frame's memcpy: the median of many, both buffers resident.
double memcpy_seconds(int w, int h) {
    const size_t n = size_t(w) * h;
    std::vector<uint32_t> a(n, 0xFF102030u), b(n, 0);
    for (int i = 0; i < 20; ++i) std::memcpy(b.data(), a.data(), n * 4);
    std::vector<double> t;
    for (int i = 0; i < 300; ++i) {
        a[size_t(i) * 7 % n] ^= 1;
        const auto s = Clock::now();
        std::memcpy(b.data(), a.data(), n * 4);
        asm volatile("" : : "r"(b.data()) : "memory");
        t.push_back(seconds_since(s));
    }
    return percentile(t, 0.5);
}

const char* end_text(int end) {
    switch (end) {
        case EndProgram: return "stage end";
        case EndStage: return "flown out";
        case EndGameOver: return "game over";
        case EndCap: return "frame cap";
    }
    return "?";
}

std::string self_exe() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).string();
}

void apply_audio(const Options& o, Env& env) {
    if (o.audio == "null") env.set("ALSOFT_DRIVERS", "null");
}

Run run_game_child(const Options& o, const fs::path& home, const fs::path* input, const std::string& display) {
    Env env = Env::inherited();
    apply_audio(o, env);
    env.set("RTL_DISPLAY", display.empty() ? "headless" : "window");
    if (!display.empty()) env.set("DISPLAY", display);
    env.set("RTL_CLOCK", "virtual");
    env.set("RTL_SEED", "11");
    env.set("RTL_HOME", home.string());
    if (input) env.set("RTL_INPUT", input->string());
    env.set("BW2_FRAMES_CAP", std::to_string(o.frames));
    const fs::path file = home / "records.bin";
    Records rec = map_records(file.string(), true);
    ChildResult c = run({self_exe(), "--child", file.string()}, env, home / "run.log");
    Run r;
    r.status = c.status;
    r.end = rec.head->end;
    int64_t nf = std::min(rec.head->frames.load(), kFrameCap), np = std::min(rec.head->presents.load(), kPresentCap);
    r.frames.assign(rec.frames, rec.frames + nf);
    r.presents.assign(rec.presents, rec.presents + np);
    ::munmap(rec.base, kFileSize);
    fs::remove(file);
    if (c.status != 0 || fs::exists(home / "Error.txt"))
        std::fprintf(stderr, "warning: run in %s ended with status %d%s (see run.log)\n", home.c_str(), c.status,
                     fs::exists(home / "Error.txt") ? " and an error report" : "");
    return r;
}

void print_frames_table(const Options& o) {
    const bool xvfb = o.window != "no" && have_xvfb();
    if (o.window == "only" && !xvfb) {
        std::printf("no Xvfb: no runs with a window\n");
        return;
    }
    std::printf("## Frames (each frame's least time over %d repeat%s; x = times one frame's memcpy, the least "
                "of those measured around the row's runs)\n\n",
                o.repeat, o.repeat == 1 ? "" : "s");
    std::printf("| size | display | mode | stage | end | frames | mean ms | p99 ms | worst ms | mean x | p99 x | "
                "worst x | copy mean ms | copy max ms | pauses (worst ms) | upload mean / p99 / max ms | "
                "frames drawn |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (auto [w, h] : o.sizes) {
        double mc_all = memcpy_seconds(w, h);
        std::vector<std::string> displays;
        if (o.window != "only") displays.push_back("");
        Xvfb x;
        if (xvfb) {
            if (x.start(w, h))
                displays.push_back(x.display);
            else
                std::fprintf(stderr, "warning: Xvfb did not start\n");
        }
        for (const std::string& display : displays)
            for (const std::string& mode : o.modes)
                for (const std::string& stage : o.stages) {
                    const bool designer = mode == "designer";
                    fs::path home = game_folder(o, w, h, stage, designer);
                    fs::path input;
                    if (!designer) input = pilot_script(w, h);
                    // The machine's speed drifts: the memcpy is measured again
                    // around each run, its least time kept, as each frame's is.
                    std::vector<Run> runs;
                    double mc = mc_all;
                    for (int k = 0; k < o.repeat; ++k) {
                        mc = std::min(mc, memcpy_seconds(w, h));
                        runs.push_back(run_game_child(o, home, designer ? nullptr : &input, display));
                    }
                    mc = std::min(mc, memcpy_seconds(w, h));
                    mc_all = std::min(mc_all, mc);
                    Stats s = frame_stats(runs);
                    if (!o.dump.empty()) {
                        fs::create_directories(o.dump);
                        dump_csv((fs::path(o.dump) / (std::to_string(w) + "x" + std::to_string(h) + "_" +
                                                      (display.empty() ? "headless" : "xvfb") + "_" + mode + "_" +
                                                      stage + ".csv"))
                                     .string(),
                                 best_frames(runs));
                    }
                    PresentStats p = present_stats(runs);
                    const double ms = 1e3;
                    char up[96] = "-", drawn[32] = "-";
                    if (!display.empty()) {
                        std::snprintf(up, sizeof up, "%.2f / %.2f / %.2f", p.upload_mean * ms, p.upload_p99 * ms,
                                      p.upload_max * ms);
                        std::snprintf(drawn, sizeof drawn, "%ld", p.count);
                    }
                    std::printf("| %dx%d | %s | %s | %s | %s | %ld | %.3f | %.3f | %.3f | %.2f | %.2f | %.2f | %.3f | "
                                "%.3f | %ld (%.0f) | %s | %s |\n",
                                w, h, display.empty() ? "headless" : "Xvfb", mode.c_str(), stage.c_str(),
                                end_text(runs[0].end), s.frames, s.mean * ms, s.p99 * ms, s.worst * ms, s.mean / mc,
                                s.p99 / mc, s.worst / mc, s.copy_mean * ms, s.copy_max * ms, s.pauses,
                                s.pause_worst * ms, up, drawn);
                    std::fflush(stdout);
                }
        x.stop();
        std::printf("| %dx%d | memcpy of one frame (least of its medians): %.3f ms |\n", w, h, mc_all * 1e3);
    }
    std::printf("\n");
}

void print_startup_table(const Options& o) {
    std::printf("## Start-up and memory (the game's executable, %s)\n\n", o.exe.c_str());
    std::printf("| what | audio | median | least | runs |\n|---|---|---|---|---|\n");
    fs::path home = game_folder(o, 1280, 720, "Stage1", true);
    for (const char* audio : {"default", "null"}) {
        Env env = Env::inherited();
        if (std::string(audio) == "null") env.set("ALSOFT_DRIVERS", "null");
        env.set("RTL_DISPLAY", "headless");
        env.set("RTL_CLOCK", "virtual");
        env.set("RTL_SEED", "11");
        env.set("RTL_HOME", home.string());
        // Exec to the end of the first frame.
        Env first = env;
        first.set("RTL_FRAMES", "1");
        std::vector<double> t;
        const int n = std::max(5, o.repeat * 3);
        for (int k = 0; k < n; ++k) t.push_back(run({o.exe}, first, home / "run.log").wall);
        std::printf("| exec to first frame, 1280x720 headless | %s | %.1f ms | %.1f ms | %d |\n", audio,
                    percentile(t, 0.5) * 1e3, *std::min_element(t.begin(), t.end()) * 1e3, n);
        // Peak RSS of whole stages.
        for (const char* stage : {"Stage1", "Stage2"}) {
            fs::path sh = game_folder(o, 1280, 720, stage, true);
            Env whole = env;
            whole.set("RTL_HOME", sh.string());
            // A boss is never beaten in designer mode: the frames table's cap.
            whole.set("RTL_FRAMES", std::to_string(o.frames));
            std::vector<double> rss;
            for (int k = 0; k < std::max(1, o.repeat); ++k) rss.push_back(double(run({o.exe}, whole, sh / "run.log").max_rss_kb));
            std::printf("| peak RSS, %s in designer mode (at most %ld frames), 1280x720 headless | %s | %.1f MiB | "
                        "%.1f MiB | %d |\n",
                        stage, o.frames, audio, percentile(rss, 0.5) / 1024, *std::min_element(rss.begin(), rss.end()) / 1024,
                        int(rss.size()));
            std::fflush(stdout);
        }
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--child") {
        std::string file = argv[2];
        char* child_argv[] = {argv[0], nullptr};
        int child_argc = 1;
        return child_main(child_argc, child_argv, file);
    }
    Options o = parse(argc, argv);
    if (!fs::exists(fs::path(o.game_dir) / "Stages")) {
        std::fprintf(stderr, "no game folder at %s (build the game data first)\n", o.game_dir.c_str());
        return 1;
    }
    if (o.stages.empty()) {
        for (const auto& e : fs::directory_iterator(fs::path(o.game_dir) / "Stages")) {
            const std::string name = e.path().stem().string();
            if (name.rfind("Stage", 0) == 0 && e.path().extension() == ".txt") o.stages.push_back(name);
        }
        std::sort(o.stages.begin(), o.stages.end());
    }
    g_work = fs::temp_directory_path() / ("bw2_frames_" + std::to_string(::getpid()));
    fs::create_directories(g_work);
    std::printf("# bw2_frames\n\n");
    print_frames_table(o);
    if (o.startup) print_startup_table(o);
    std::error_code ec;
    fs::remove_all(g_work, ec);
    return 0;
}
