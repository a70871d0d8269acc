// The headless driver end to end: the layer's demo program run as a child
// process with scripted input, frame limits, snapshots and bad settings.
#include <gtest/gtest.h>
#include <lodepng.h>

#include <fstream>

#include "child_process.h"

namespace fs = std::filesystem;

namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

// What one run of the demo left behind. The destructor deletes the folder, so run_demo fills in
// the caller's object by reference; destroying a copy would remove the folder under the other. The
// error_code overload keeps a failed removal from throwing out of the destructor.
struct DemoRun {
    fs::path dir;
    int status = -1;
    std::vector<std::string> log;  // demo.log without the per-frame ticks
    std::vector<std::string> ticks;
    std::string err;
    ~DemoRun() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// Runs the demo in a fresh folder with the script as its input, waits for its status and sorts its
// log into ticks and everything else. Settings in extra are added after the four standard ones.
void run_demo(DemoRun& r, const std::string& script, Env extra) {
    r.dir = child::temp_folder("headless");
    // The unnamed stream is closed at the end of this statement, so the script is complete on disk
    // before the child starts.
    std::ofstream(r.dir / "input.txt") << script;
    Env env = {{"RTL_DISPLAY", "headless"},
               {"RTL_CLOCK", "virtual"},
               {"RTL_HOME", r.dir.string()},
               {"RTL_INPUT", (r.dir / "input.txt").string()}};
    env.insert(env.end(), extra.begin(), extra.end());
    r.status = child::run(PLATFORM_DEMO_EXE, env, r.dir / "out.txt", r.dir / "err.txt");
    for (const std::string& line : child::read_lines(r.dir / "demo.log"))
        (line.find(" tick") != std::string::npos ? r.ticks : r.log).push_back(line);
    r.err = child::read_text(r.dir / "err.txt");
}

}  // namespace

TEST(HeadlessDriver, ScriptedInputArrivesAtItsFramesInOrder) {
    const std::string script =
        "# mouse x y buttons / key code down|up / type text\n"
        "0 mouse 1 2 0\n"
        "2 mouse 10 20 0\n"
        "2 mouse 11 21 1\n"
        "\n"
        "4 key 113 down\n"
        "5 mouse 319 199 3\n"
        "5 mouse 300 0 2\n"
        "6 key 113 up\n"
        "7 key 110 down\n"
        "7 type ACE  PILOT \n"
        "8 key 110 up\n"
        "8 key 9 down\n"
        "12 mouse 5 5 0\n";  // after the end: never seen
    DemoRun r;
    run_demo(r, script, {{"RTL_FRAMES", "10"}});
    EXPECT_EQ(r.status, 0) << r.err;
    // These are the demo's log lines, which differ from the script in places. The event for frame
    // 0 is seen in frame 1, and in frame 8 the press of 9 is logged before the release of 110,
    // though the script has them the other way round. Typed text keeps its double and trailing
    // spaces.
    const std::vector<std::string> expected = {
        "ready",
        "1 mouse 1 2 0",
        "2 mouse 10 20 0",
        "2 mouse 11 21 1",
        "4 key 113 down",
        "5 mouse 319 199 3",
        "5 mouse 300 0 2",
        "6 key 113 up",
        "7 key 110 down",
        "7 typed ACE  PILOT ",
        "8 key 9 down",
        "8 key 110 up",
    };
    EXPECT_EQ(r.log, expected);
    // The program ends in its tenth frame_limit call, so the tenth frame's
    // body never runs.
    ASSERT_EQ(r.ticks.size(), 9u);
    for (size_t i = 0; i < r.ticks.size(); ++i) EXPECT_EQ(r.ticks[i], std::to_string(i + 1) + " tick");
}

TEST(HeadlessDriver, EscapeEndsTheDemoWithStatusZeroBeforeTheFrameLimit) {
    DemoRun r;
    // The limit of 1000 frames is only a backstop that ends the run if the key goes unnoticed. The
    // frame in which the key arrives still logs its tick, so "3 tick" is the last one.
    run_demo(r, "3 key 27 down\n", {{"RTL_FRAMES", "1000"}});
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.ticks.empty());
    EXPECT_EQ(r.ticks.back(), "3 tick");
}

TEST(HeadlessDriver, SnapshotsShowTheImageAtTheirFrames) {
    // A local guard, because a failed ASSERT returns from the test early and the folder must be
    // removed then too.
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } tmp{child::temp_folder("snaps")};
    fs::path snaps = tmp.dir / "made";  // made by the layer
    DemoRun r;
    // The frames are listed out of order on purpose: both snapshots must be made all the same.
    run_demo(r, "", {{"RTL_FRAMES", "6"},
                              {"RTL_SNAPSHOT", snaps.string()},
                              {"RTL_SNAPSHOT_FRAMES", "5,1"}});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(snaps)) files.push_back(e.path().filename());
    // A directory is listed in no particular order. After sorting, frame_1.png precedes
    // frame_1_sounds.txt, since '.' comes before '_'.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<fs::path>{"frame_1.png", "frame_1_sounds.txt", "frame_5.png",
                                            "frame_5_sounds.txt"}));
    // The demo opens no sound: nothing is heard.
    for (const char* name : {"frame_1_sounds.txt", "frame_5_sounds.txt"})
        EXPECT_EQ(fs::file_size(snaps / name), 0u) << name;

    struct Probe {
        unsigned x, y;
        uint32_t rgba;
    };
    // The points lie on both sides of the edges in the picture: green at (9,9) turns red at
    // (10,10), and red at x = 159 turns blue at x = 160. (319,199) is the last pixel of the 320 by
    // 200 image.
    const Probe picture[] = {{5, 5, 0x00FF00FF},     {9, 9, 0x00FF00FF},     {10, 10, 0xFF0000FF},
                             {159, 100, 0xFF0000FF}, {160, 100, 0x0000FFFF}, {319, 199, 0x0000FFFF}};
    for (const char* name : {"frame_1.png", "frame_5.png"}) {
        std::vector<unsigned char> px;
        unsigned w = 0, h = 0;
        ASSERT_EQ(lodepng::decode(px, w, h, (snaps / name).string()), 0u) << name;
        ASSERT_EQ(w, 320u);
        ASSERT_EQ(h, 200u);
        // lodepng decodes to four bytes per pixel, red first, row after row. Pixel (5,150) starts
        // at byte 4 * (150 * 320 + 5) = 192020. The bytes are packed with red on top, to match the
        // probes' values.
        auto at = [&](unsigned x, unsigned y) {
            const unsigned char* p = &px[4 * (size_t(y) * w + x)];
            return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
        };
        for (const Probe& p : picture) EXPECT_EQ(at(p.x, p.y), p.rgba) << name << " at " << p.x << "," << p.y;
        // The demo marks each frame it finished with a white dot at x = frame.
        int frame = name == std::string("frame_1.png") ? 1 : 5;
        // A snapshot does not yet hold its own frame's dot. For frame 1 all six places are still
        // red; for frame 5 the dots at x = 1 to 4 are white, and 5 and 6 are red.
        for (int x = 1; x <= 6; ++x)
            EXPECT_EQ(at(unsigned(x), 150), x < frame ? 0xFFFFFFFFu : 0xFF0000FFu) << name << " dot " << x;
    }
}

TEST(HeadlessDriver, BadSettingsEndWithStatusTwoAndNameTheSetting) {
    fs::path dir = child::temp_folder("bad");
    std::ofstream(dir / "ok.txt") << "1 key 9 down\n";
    // The second line lacks the mouse buttons. In the next file the frame number goes back from 5
    // to 4, and in the last the word is no known event. The messages must name the file and the
    // line, counted from 1.
    std::ofstream(dir / "bad1.txt") << "1 key 9 down\n2 mouse 1 2\n";
    std::ofstream(dir / "bad2.txt") << "5 key 9 down\n4 key 9 up\n";
    std::ofstream(dir / "bad3.txt") << "1 jump 3\n";
    struct Case {
        std::string name, value, expect;  // expect: text the message must hold
    };
    const Case cases[] = {
        {"RTL_DISPLAY", "tv", "RTL_DISPLAY"},
        {"RTL_CLOCK", "fast", "RTL_CLOCK"},
        {"RTL_SEED", "-4", "RTL_SEED"},
        {"RTL_SEED", "12ab", "RTL_SEED"},
        {"RTL_FRAMES", "0", "RTL_FRAMES"},
        {"RTL_FRAMES", "ten", "RTL_FRAMES"},
        {"RTL_HOME", (dir / "missing").string(), "RTL_HOME"},
        {"RTL_HOME", (dir / "ok.txt").string(), "RTL_HOME"},
        {"RTL_INPUT", (dir / "missing.txt").string(), "RTL_INPUT"},
        {"RTL_INPUT", (dir / "bad1.txt").string(), "bad1.txt:2"},
        {"RTL_INPUT", (dir / "bad2.txt").string(), "bad2.txt:2"},
        {"RTL_INPUT", (dir / "bad3.txt").string(), "bad3.txt:1"},
        {"RTL_SNAPSHOT_FRAMES", "1,2", "RTL_SNAPSHOT"},  // without a folder
        {"RTL_SNAPSHOT", (dir / "s").string(), "RTL_SNAPSHOT_FRAMES"},
    };
    for (const Case& c : cases) {
        // Starts from good settings so that the one under test is the only bad one. The limit of 3
        // frames ends the demo even if it should accept the bad value, and the status then tells.
        Env env = {{"RTL_DISPLAY", "headless"}, {"RTL_CLOCK", "virtual"}, {"RTL_HOME", dir.string()},
                   {"RTL_FRAMES", "3"}};
        bool replaced = false;
        for (auto& [n, v] : env)
            if (n == c.name) v = c.value, replaced = true;
        // A setting already in the list was changed in place, so no name is passed twice with
        // different values.
        if (!replaced) env.push_back({c.name, c.value});
        int status = child::run(PLATFORM_DEMO_EXE, env, dir / "out.txt", dir / "err.txt");
        std::string err = child::read_text(dir / "err.txt");
        EXPECT_EQ(status, 2) << c.name << "=" << c.value << "\n" << err;
        EXPECT_NE(err.find(c.expect), std::string::npos) << c.name << "=" << c.value << "\n" << err;
    }
    // A bad snapshot list is also refused when the folder is given.
    Env env = {{"RTL_DISPLAY", "headless"},        {"RTL_HOME", dir.string()},
               {"RTL_SNAPSHOT", (dir / "s").string()}, {"RTL_SNAPSHOT_FRAMES", "3,,4"}};
    // The empty entry between the two commas is what makes this list bad.
    EXPECT_EQ(child::run(PLATFORM_DEMO_EXE, env, dir / "out.txt", dir / "err.txt"), 2);
    // And the same settings with good values run.
    env.back().second = "3,4";
    // These come after the snapshot list was changed through env.back(), which names that entry
    // only as long as it is the last.
    env.push_back({"RTL_FRAMES", "4"});
    env.push_back({"RTL_INPUT", (dir / "ok.txt").string()});
    // This is 2^64 - 1, the largest value an unsigned 64-bit seed can hold.
    env.push_back({"RTL_SEED", "18446744073709551615"});
    EXPECT_EQ(child::run(PLATFORM_DEMO_EXE, env, dir / "out.txt", dir / "err.txt"), 0)
        << child::read_text(dir / "err.txt");
    std::error_code ec;
    fs::remove_all(dir, ec);
}

TEST(HeadlessDriver, WithoutHomeTheExecutablesFolderIsTheCurrentFolder) {
    fs::path dir = child::temp_folder("home");
    fs::path log = fs::path(PLATFORM_DEMO_EXE).parent_path() / "demo.log";
    std::error_code ec;
    // A log from an earlier run would let the test pass without the demo writing anything. The
    // error code is ignored, as the file may well not exist.
    fs::remove(log, ec);
    Env env = {{"RTL_DISPLAY", "headless"}, {"RTL_CLOCK", "virtual"}, {"RTL_FRAMES", "2"}};
    ASSERT_NE(fs::current_path(), log.parent_path());  // so the test tells them apart
    EXPECT_EQ(child::run(PLATFORM_DEMO_EXE, env, dir / "out.txt", dir / "err.txt"), 0);
    // With a limit of two frames the program ends in its second frame_limit call, so only one tick
    // is logged.
    EXPECT_EQ(child::read_lines(log), (std::vector<std::string>{"ready", "1 tick"}));
    fs::remove(log, ec);
    fs::remove_all(dir, ec);
}
