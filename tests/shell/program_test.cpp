// The real program, headless on the virtual clock, in a scratch game folder.
#include "shell_fixture.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <map>

extern char** environ;

#if defined(__SANITIZE_ADDRESS__)
#define BW2_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BW2_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

struct Outcome {
    int status = -1;
    std::string err;   // what it wrote on stderr
    long maxRssKb = 0;
};

Outcome RunProgram(const ScratchDir& dir, const std::map<std::string, std::string>& settings) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string var = *e;
        if (var.rfind("RTL_", 0) == 0 || settings.count(var.substr(0, var.find('=')))) continue;
        env.push_back(var);
    }
    env.push_back("RTL_DISPLAY=headless");
    env.push_back("RTL_CLOCK=virtual");
    env.push_back("RTL_SEED=7");
    env.push_back("RTL_HOME=" + dir.path.string());
    for (auto& [k, v] : settings) env.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string errFile = (dir.path / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string exe = BW2_EXE;
    char* argv[] = {exe.data(), nullptr};
    pid_t pid;
    Outcome out;
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data()) != 0) return out;
    posix_spawn_file_actions_destroy(&actions);
    int wstatus = 0;
    rusage usage{};
    wait4(pid, &wstatus, 0, &usage);
    out.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    out.err = ReadWhole(errFile);
    out.maxRssKb = usage.ru_maxrss;
    return out;
}

std::vector<std::string> Config(int w, int h) {
    return {"v2", std::to_string(w), std::to_string(h), "32", "0", "0", "Stages\\Stage1.txt",
            "0", "EDITME", "127.0.0.61"};
}

// Frames of a title screen left with Tab at the end of its first pass: that
// pass, then the fly-off's drawn frames and its final step.
long TitleFrames(int w) { return 1 + (w + 90) / 50 + 1; }

int SourceLine(const std::string& file, const std::string& text) {
    std::ifstream in(fs::path(BW2_SOURCE_DIR) / file);
    std::string line;
    for (int n = 1; std::getline(in, line); n++)
        if (line.find(text) != std::string::npos) return n;
    return 0;
}

TEST(Program, ConfigurationErrorsGetTheLayersOwnMessage) {
    struct Case {
        const char* name;
        std::string config;  // empty: no file at all
        const char* message;
    } cases[] = {
        {"missing file", "", "Run-time error 53"},
        {"width out of range", ConfigText({"v2", "99999", "720", "32", "0", "0", "S", "0", "A", "h"}),
         "Run-time error 6"},
        {"line 10 missing", ConfigText({"v2", "640", "720", "32", "0", "0", "S", "0", "A"}),
         "Run-time error 62"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        if (!c.config.empty()) WriteWhole(dir.path / "Brindlewake.inf", c.config);
        Outcome out = RunProgram(dir, {});
        EXPECT_EQ(out.status, 1);
        EXPECT_NE(out.err.find(c.message), std::string::npos) << out.err;
        EXPECT_NE(out.err.find("StartUp"), std::string::npos) << out.err;
        EXPECT_FALSE(fs::exists(dir.path / "Error.txt"));
    }
}

TEST(Program, ErrorInTheFirstFrameWritesTheReport) {
    // 480 rows have no text row 45 for the HUD. Tab held: the title screen
    // starts the game.
    ScratchDir dir;
    dir.LinkGameData();
    WriteWhole(dir.path / "Brindlewake.inf", ConfigText(Config(640, 480)));
    WriteWhole(dir.path / "input.txt", "0 key 9 down\n");
    Outcome out = RunProgram(dir, {{"RTL_INPUT", (dir.path / "input.txt").string()}});
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(out.err.find("Run-time error"), std::string::npos) << out.err;
    std::vector<std::string> lines = SplitCrLf(ReadWhole(dir.path / "Error.txt"));
    ASSERT_EQ(lines.size(), 532u);
    int line = SourceLine("src/shell/graphics.cpp", "screen_locate(45, HudStep)");
    EXPECT_EQ(lines[2], "Error Code: 5 in source file: Graphics on line: " + std::to_string(line) + " ");
    EXPECT_EQ(lines[3].rfind("Illegal function call:", 0), 0u);
    EXPECT_EQ(lines[5].substr(0, 28), "Resolution: 640 x 480       ");
    EXPECT_EQ(lines[8], "Sub Data: Drawoverlay: 10" + std::string(15, ' '));
    EXPECT_EQ(lines[11], "Player Posx: 25 PosY: 240 Frame: 1 ");
}

TEST(Program, LayersThatCannotBeMadeStillGiveTheReport) {
    ScratchDir dir;
    auto config = Config(640, 720);
    config[3] = "16";  // no such pixel mode
    WriteWhole(dir.path / "Brindlewake.inf", ConfigText(config));
    Outcome out = RunProgram(dir, {});
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(out.err.find("Run-time error"), std::string::npos) << out.err;
    std::vector<std::string> lines = SplitCrLf(ReadWhole(dir.path / "Error.txt"));
    ASSERT_EQ(lines.size(), 532u);
    int line = SourceLine("src/shell/startup.cpp", "TextLayer = image_new(");
    EXPECT_EQ(lines[2], "Error Code: 5 in source file: Misc on line: " + std::to_string(line) + " ");
}

// Pixels of a snapshot, read back through the layer.
std::vector<uint32_t> Snapshot(const fs::path& png) {
    rtl_test_init();
    int32_t img = image_load(png.string());
    if (img == -1) return {};
    const uint32_t* px = image_pixels(img);
    std::vector<uint32_t> copy(px, px + size_t(image_width(img)) * size_t(image_height(img)));
    image_free(img);
    return copy;
}

TEST(Program, TwoHundredGamesInARowDoNotGrow) {
    // q and Tab held from the start: every title screen starts its game
    // after one pass and the fly-off, every game frame ends its game, and the
    // next one starts with its "Get Ready!" and fade-out. The last frame is
    // the first of game `games`.
    auto run = [](int games, std::vector<uint32_t>* lastFrame) {
        ScratchDir dir;
        dir.LinkGameData();
        WriteWhole(dir.path / "Brindlewake.inf", ConfigText(Config(400, 720)));
        WriteWhole(dir.path / "input.txt", "0 key 113 down\n0 key 9 down\n");
        fs::create_directory(dir.path / "snap");
        const long frames = games * (TitleFrames(400) + 1);
        std::map<std::string, std::string> settings = {{"RTL_INPUT", (dir.path / "input.txt").string()},
                                                       {"RTL_FRAMES", std::to_string(frames)},
                                                       {"RTL_SNAPSHOT", (dir.path / "snap").string()},
                                                       {"RTL_SNAPSHOT_FRAMES", std::to_string(frames)}};
#ifdef BW2_ADDRESS_SANITIZER
        // AddressSanitizer keeps freed memory in a quarantine (256 MB by
        // default) before it is used again, which the bound would count as
        // growth: the program gets a small one.
        const char* given = std::getenv("ASAN_OPTIONS");
        std::string options = given && *given ? std::string(given) + ":" : "";
        settings["ASAN_OPTIONS"] = options + "quarantine_size_mb=1:thread_local_quarantine_size_kb=64";
#endif
        Outcome out = RunProgram(dir, settings);
        EXPECT_EQ(out.status, 0) << out.err;
        EXPECT_FALSE(fs::exists(dir.path / "Error.txt"));
        if (lastFrame) *lastFrame = Snapshot(dir.path / "snap" / ("frame_" + std::to_string(frames) + ".png"));
        return out.maxRssKb;
    };
    std::vector<uint32_t> shown;
    long few = run(20, nullptr);
    long many = run(200, &shown);
    RecordProperty("MaxRssKbAfter20Games", int(few));
    RecordProperty("MaxRssKbAfter200Games", int(many));
    EXPECT_LT(many - few, 4 * 1024) << few << " kB after 20 games, " << many << " kB after 200";
    ASSERT_EQ(shown.size(), 400u * 720u);
    EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](uint32_t p) { return p == 0xFF000000u; }));
}

TEST(Program, WithoutQuittingTheFrameShowsTheHud) {
    // Tab starts the game; frame 3 of the game shows what its second drew.
    ScratchDir dir;
    dir.LinkGameData();
    WriteWhole(dir.path / "Brindlewake.inf", ConfigText(Config(400, 720)));
    WriteWhole(dir.path / "input.txt", "0 key 9 down\n");
    fs::create_directory(dir.path / "snap");
    const std::string frame = std::to_string(TitleFrames(400) + 3);
    Outcome out = RunProgram(dir, {{"RTL_INPUT", (dir.path / "input.txt").string()},
                                   {"RTL_FRAMES", frame},
                                   {"RTL_SNAPSHOT", (dir.path / "snap").string()},
                                   {"RTL_SNAPSHOT_FRAMES", frame}});
    EXPECT_EQ(out.status, 0) << out.err;
    std::vector<uint32_t> shown = Snapshot(dir.path / "snap" / ("frame_" + frame + ".png"));
    ASSERT_EQ(shown.size(), 400u * 720u);
    // Row 45 carries the HUD from column 2 (HudStep 2 on a 400-pixel screen).
    int lit = 0;
    for (int y = 704; y < 720; y++)
        for (int x = 8; x < 16; x++) lit += (shown[size_t(y) * 400 + size_t(x)] & 0xFFFFFF) != 0;
    EXPECT_GT(lit, 0);
}

// Pure red pixels in text row `row` of a snapshot (the title bar's
// background on row 1, the start prompt's letters on row 11).
int RedOnRow(const std::vector<uint32_t>& shot, int width, int row) {
    int n = 0;
    for (int y = (row - 1) * 16; y < row * 16; y++)
        for (int x = 0; x < width; x++) n += shot[size_t(y) * size_t(width) + size_t(x)] == 0xFFFF0000u;
    return n;
}

TEST(Program, TitleThenAGameThenTheTitleAgainAndEscEndsThroughTheCredits) {
    // Tab held at the end of the fifth title pass starts a game (the fly-off
    // takes frames 6 to 33 on a 1280-wide screen, the game's frames start at
    // 34, and a snapshot shows what the frame before drew); q at frame 60 ends it and
    // the title shows again; Esc at frame 90 shows the credits, whose prompt
    // takes the key of frame 1000 and ends the program in that frame.
    ScratchDir dir;
    dir.LinkGameData();
    WriteWhole(dir.path / "Brindlewake.inf", ConfigText(Config(1280, 720)));
    WriteWhole(dir.path / "input.txt",
               "5 key 9 down\n6 key 9 up\n60 key 113 down\n61 key 113 up\n90 key 27 down\n1000 key 32 down\n");
    fs::create_directory(dir.path / "snap");
    Outcome out = RunProgram(dir, {{"RTL_INPUT", (dir.path / "input.txt").string()},
                                   {"RTL_FRAMES", "400"},
                                   {"RTL_SNAPSHOT", (dir.path / "snap").string()},
                                   {"RTL_SNAPSHOT_FRAMES", "3,5,6,36,45,80,90,91"}});
    EXPECT_EQ(out.status, 0) << out.err;
    EXPECT_FALSE(fs::exists(dir.path / "Error.txt"));
    auto shot = [&](int frame) { return Snapshot(dir.path / "snap" / ("frame_" + std::to_string(frame) + ".png")); };
    const int w = 1280;
    for (int frame : {3, 5, 6, 80, 90}) {
        SCOPED_TRACE(frame);
        std::vector<uint32_t> title = shot(frame);
        ASSERT_EQ(title.size(), 1280u * 720u);
        int bar = RedOnRow(title, w, 1);  // the bar, but for its title's letters
        EXPECT_GT(bar, 1280 * 16 - 13 * 8 * 16);
        EXPECT_LT(bar, 1280 * 16);
        EXPECT_GT(RedOnRow(title, w, 11), 100);  // "PRESS TAB TO START, ESC TO QUIT"
    }
    for (int frame : {36, 45}) {
        SCOPED_TRACE(frame);
        std::vector<uint32_t> game = shot(frame);
        ASSERT_EQ(game.size(), 1280u * 720u);
        EXPECT_EQ(RedOnRow(game, w, 1), 0);
        int lit = 0;  // the HUD on row 45
        for (int y = 704; y < 720; y++)
            for (int x = 0; x < w; x++) lit += (game[size_t(y) * w + size_t(x)] & 0xFFFFFF) == 0xFFFFFF;
        EXPECT_GT(lit, 100);
    }
    EXPECT_FALSE(fs::exists(dir.path / "snap" / "frame_91.png")) << "the program went on after Esc";
}

TEST(Program, DesignerModeShowsNoTitle) {
    ScratchDir dir;
    dir.LinkGameData();
    auto config = Config(1280, 720);
    config[7] = "1";
    WriteWhole(dir.path / "Brindlewake.inf", ConfigText(config));
    fs::create_directory(dir.path / "snap");
    Outcome out = RunProgram(dir, {{"RTL_FRAMES", "3"},
                                   {"RTL_SNAPSHOT", (dir.path / "snap").string()},
                                   {"RTL_SNAPSHOT_FRAMES", "2"}});
    EXPECT_EQ(out.status, 0) << out.err;
    std::vector<uint32_t> shown = Snapshot(dir.path / "snap" / "frame_2.png");
    ASSERT_EQ(shown.size(), 1280u * 720u);
    EXPECT_EQ(RedOnRow(shown, 1280, 1), 0);
    EXPECT_EQ(RedOnRow(shown, 1280, 11), 0);
    int lit = 0;  // "Designer Mode! Stage: 1 ..." on row 1 instead
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 160; x++) lit += (shown[size_t(y) * 1280 + size_t(x)] & 0xFFFFFF) == 0xFFFFFF;
    EXPECT_GT(lit, 100);
}

}  // namespace
