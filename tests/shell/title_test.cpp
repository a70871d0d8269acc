// The title screen and the credits in the in-process game world: the entry
// steps, the texts and the board cell by cell, the keys (Tab, Esc, N), the
// attract demo's shots, the fly-off, the state TitleScreen leaves behind,
// and the credits screen.
#include "player/world_fixture.h"

#include "shell/shell.h"

#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

const uint32_t kWhite = 0xFFFFFFFFu, kRed = 0xFFFF0000u;

class Title : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        LoadTestSounds();
        static int32_t intro = 0;
        if (intro == 0) intro = sound_open(TestWavPath());
        IntroMusic = intro;
        sound_stop(IntroMusic);
        timer_set_handler(TitleTimer, 2, TitleLaserTimer);
        FillStars();
        Game.Version = "v2.0";
        Game.StageFile = "Stages\\Stage1.txt";
        Game.PlayerName = "EDITME";
        ServerAddress = "localhost";
        Player1.PosX = 25;
        Player1.PosY = 360;
        for (int i = 1; i <= 20; ++i) {
            Leaderboard(i).Name = "PILOT " + std::to_string(i);
            Leaderboard(i).Score = 1000 - 50 * i;
        }
        // The layers keep what earlier tests left: fresh colours, transparent
        // text layers, a black screen with its cursor at row 5.
        for (int32_t layer : {TextLayer, LeaderboardLayer}) {
            image_set_dest(layer);
            screen_color(kWhite, kBlack);
            screen_clear();
            image_clear_color(kBlack);
        }
        image_set_dest(ScreenImage);
        screen_color(kWhite, kBlack);
        screen_clear();
        screen_locate(5, 1);
        screen_select(ScreenImage);
        fs::remove(Home / "Brindlewake.inf");
    }
    void TearDown() override {
        rtl_test_end_at_frame(-1);
        rtl_test_snapshots("", {});
    }

    // Scripted input: frame k is the k-th frame of the next run.
    void Script(const std::vector<std::string>& events) {
        long base = rtl_test_frame_count();
        std::string text;
        for (const std::string& e : events) {
            size_t space = e.find(' ');
            text += std::to_string(base + std::stol(e.substr(0, space))) + e.substr(space) + "\n";
        }
        fs::path file = Home / "input.txt";
        std::ofstream(file, std::ios::binary) << text;
        input_test_script(file.string());
    }

    enum class End { Returned, FrameLimit, ProgramEnd };
    struct Run {
        End end;
        long frames;  // frame_limit calls made
        int status = -1;
    };
    // TitleScreen until it returns, the program ends, or it reaches its
    // (limit + 1)-th frame_limit call (counted as the limit's frames).
    Run RunTitle(long limit = 100000) {
        long base = rtl_test_frame_count();
        rtl_test_end_at_frame(base + limit + 1);
        Run r{End::Returned, 0};
        try {
            TitleScreen();
        } catch (const rtl_program_end& e) {
            r.end = rtl_test_frame_count() == base + limit + 1 ? End::FrameLimit : End::ProgramEnd;
            r.status = e.status;
        } catch (const RunTimeError& e) {
            ADD_FAILURE() << "run-time error " << e.code << " in " << error_function() << ", line "
                          << error_line();
            r.end = End::ProgramEnd;
        }
        rtl_test_end_at_frame(-1);
        r.frames = rtl_test_frame_count() - base - (r.end == End::FrameLimit ? 1 : 0);
        return r;
    }

    // Pixels of the cells from (row, col) of `layer` whose colour differs from
    // `text` printed there in these colours on a fresh image of the same mode
    // (alpha aside: a layer's black may have been made transparent).
    static int CellsDiffer(int32_t layer, int row, int col, const std::string& text, uint32_t fg,
                           uint32_t bg, int mode = 32) {
        const int w = image_width(layer), h = image_height(layer);
        int32_t dest = image_dest();
        int32_t want = image_new(w, h, mode);
        image_set_dest(want);
        screen_color(fg, bg);
        screen_locate(row, col);
        screen_print(text, PRINT_STAY);
        image_set_dest(dest);
        const uint32_t* a = image_pixels(layer);
        const uint32_t* b = image_pixels(want);
        int differ = 0;
        for (int y = (row - 1) * 16; y < row * 16; ++y)
            for (int x = (col - 1) * 8; x < (col - 1 + int(text.size())) * 8; ++x)
                differ += ((a[size_t(y) * w + x] ^ b[size_t(y) * w + x]) & 0xFFFFFF) != 0;
        image_free(want);
        return differ;
    }
    // Lit pixels (any red, green or blue) of the cells of a row from col on.
    static int LitFrom(int32_t layer, int row, int col) {
        const int w = image_width(layer);
        const uint32_t* p = image_pixels(layer);
        int lit = 0;
        for (int y = (row - 1) * 16; y < row * 16; ++y)
            for (int x = (col - 1) * 8; x < w; ++x) lit += (p[size_t(y) * w + x] & 0xFFFFFF) != 0;
        return lit;
    }
    static uint32_t PixelOf(int32_t image, int x, int y) {
        return image_pixels(image)[size_t(y) * size_t(image_width(image)) + size_t(x)];
    }
    static int Count(const std::function<bool(uint32_t)>& test, int32_t layer) {
        const uint32_t* p = image_pixels(layer);
        const size_t n = size_t(image_width(layer)) * size_t(image_height(layer));
        int count = 0;
        for (size_t i = 0; i < n; ++i) count += test(p[i]);
        return count;
    }
    static std::vector<std::string> ConfigLines(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.find('\r')));
        return lines;
    }
    static int ActiveCount() {
        int n = 0;
        for (int i = 1; i <= MAX_SPRITES; ++i) n += ActiveSprites(i).Active == 1;
        for (int i = 1; i <= MAX_LASERS; ++i) n += LaserSprites(i).Active == 1;
        for (int i = 1; i <= MAX_POWERUPS; ++i) n += PowerUpSprites(i).Active == 1;
        for (int i = 1; i <= MAX_PROJECTILES; ++i) n += ProjectileSprites(i).Active == 1;
        return n;
    }
    static int Lasers() {
        int n = 0;
        for (int i = 1; i <= MAX_LASERS; ++i) n += LaserSprites(i).Active == 1 && LaserSprites(i).Name == "Laser";
        return n;
    }
};

// ---------------------------------------------------------------- entry

TEST_F(Title, EntryParksTheShipStartsTheTuneAndPlacesTheDemoEnemy) {
    Player1.Frame = 3;
    Run r = RunTitle(1);
    ASSERT_EQ(r.end, End::FrameLimit);
    EXPECT_EQ(int(Game.TitleMode), 1);
    EXPECT_EQ(int(Player1.Frame), 1);
    EXPECT_EQ(Player1.PosX, 10);
    EXPECT_EQ(Player1.PosY, H - 40);
    std::vector<int> ships = ActiveNamed("Ship3");
    ASSERT_EQ(ships, std::vector<int>{1});
    const ActiveSprite& s = ActiveSprites(1);
    EXPECT_EQ(s.PosX, W - 20);
    EXPECT_EQ(s.PosY, H - 30);
    EXPECT_EQ(s.SpeedX, 0);
    EXPECT_EQ(s.SpeedY, 0);
    EXPECT_EQ(int(s.Size), 20);
    EXPECT_EQ(int(s.Health), 20);
    EXPECT_EQ(int(s.Score), 0);
    EXPECT_TRUE(sound_is_playing(IntroMusic));
    EXPECT_TRUE(sound_test_info(IntroMusic).looping);
    EXPECT_EQ(Lasers(), 0);
}

TEST_F(Title, TheIntroTuneIsNotRestartedWhilePlaying) {
    sound_play(IntroMusic);  // once, not repeating
    timer_delay(0.5);
    RunTitle(1);
    EXPECT_TRUE(sound_is_playing(IntroMusic));
    EXPECT_FALSE(sound_test_info(IntroMusic).looping);
    EXPECT_GT(sound_test_info(IntroMusic).position, 0.4);
}

// ---------------------------------------------------------------- texts and board

TEST_F(Title, TextsAndColoursOnTheirRows) {
    const std::string bar = std::string(73, ' ') + "Brindlewake 2" + std::string(74, ' ');
    struct Case {
        const char* what;
        int loaded, active;
        std::string row12;  // empty: nothing on row 12
    } cases[] = {
        {"offline", 0, 0, ""},
        {"offline with a name", 0, 1, ""},
        {"board, no name", 1, 0, "PRESS N TO ACTIVATE LEADERBOARD"},
        {"board and name", 1, 1, "Welcome: ACE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Game.LeaderboardLoaded = c.loaded;
        Game.LeaderboardActive = c.active;
        Game.PlayerName = "ACE";
        // Three passes print the same texts on the same cells.
        ASSERT_EQ(RunTitle(3).end, End::FrameLimit);
        EXPECT_EQ(CellsDiffer(TextLayer, 1, 1, bar, kWhite, kRed), 0);
        EXPECT_EQ(LitFrom(TextLayer, 2, 1), 0);
        EXPECT_EQ(CellsDiffer(TextLayer, 3, 1, "v2.0      ", kWhite, kBlack), 0);
        EXPECT_EQ(LitFrom(TextLayer, 3, 11), 0);
        for (int row = 4; row <= 10; ++row) EXPECT_EQ(LitFrom(TextLayer, row, 1), 0) << "row " << row;
        EXPECT_EQ(CellsDiffer(TextLayer, 11, 1, "PRESS TAB TO START, ESC TO QUIT", kRed, kBlack), 0);
        EXPECT_EQ(LitFrom(TextLayer, 11, 32), 0);
        if (!c.row12.empty()) {
            EXPECT_EQ(CellsDiffer(TextLayer, 12, 1, c.row12, kWhite, kBlack), 0);
        }
        EXPECT_EQ(LitFrom(TextLayer, 12, int(c.row12.size()) + 1), 0);
        EXPECT_EQ(LitFrom(TextLayer, 13, 1), 0);
    }
}

TEST_F(Title, TheBarContinuesOnTheNextRowOfANarrowScreen) {
    int32_t wide = TextLayer;
    TextLayer = image_new(640, H, 32);  // 80 columns
    ASSERT_EQ(RunTitle(1).end, End::FrameLimit);
    const std::string bar = std::string(73, ' ') + "Brindlewake 2" + std::string(74, ' ');
    EXPECT_EQ(CellsDiffer(TextLayer, 1, 1, bar.substr(0, 80), kWhite, kRed), 0);
    EXPECT_EQ(CellsDiffer(TextLayer, 2, 1, bar.substr(80), kWhite, kRed), 0);
    EXPECT_EQ(LitFrom(TextLayer, 3, 1), 0);
    EXPECT_EQ(CellsDiffer(TextLayer, 4, 1, "v2.0      ", kWhite, kBlack), 0);
    EXPECT_EQ(CellsDiffer(TextLayer, 11, 1, "PRESS TAB TO START, ESC TO QUIT", kRed, kBlack), 0);
    image_free(TextLayer);
    TextLayer = wide;
}

TEST_F(Title, TheBoardStandsOnTwentyLinesAtColumn127) {
    Game.LeaderboardLoaded = 1;
    Leaderboard(20).Score = -5;
    ASSERT_EQ(RunTitle(3).end, End::FrameLimit);
    for (int row = 1; row <= 9; ++row) EXPECT_EQ(LitFrom(LeaderboardLayer, row, 1), 0) << "row " << row;
    EXPECT_EQ(LitFrom(LeaderboardLayer, 10, 1) - LitFrom(LeaderboardLayer, 10, 127), 0);
    EXPECT_EQ(CellsDiffer(LeaderboardLayer, 10, 127, "Current Leaderboard:", kWhite, kBlack), 0);
    for (int i = 1; i <= 20; ++i) {
        SCOPED_TRACE(i);
        std::string score = i == 20 ? "-5 " : " " + std::to_string(1000 - 50 * i) + " ";
        std::string name = "PILOT " + std::to_string(i);
        name.resize(15, ' ');
        EXPECT_EQ(LitFrom(LeaderboardLayer, 10 + i, 1) - LitFrom(LeaderboardLayer, 10 + i, 127), 0);
        EXPECT_EQ(CellsDiffer(LeaderboardLayer, 10 + i, 127, name + ":" + score, kWhite, kBlack), 0);
        EXPECT_EQ(LitFrom(LeaderboardLayer, 10 + i, 127 + int(name.size() + 1 + score.size())), 0);
    }
    EXPECT_EQ(LitFrom(LeaderboardLayer, 31, 1), 0);
    // Composed over the frame with its black transparent: the letters of
    // its first line stand on row 10, the title bar shows beside the board.
    auto letters = [](int32_t image) {
        int n = 0;
        for (int y = 144; y < 160; ++y)
            for (int x = 126 * 8; x < 146 * 8; ++x) n += PixelOf(image, x, y) == kWhite;
        return n;
    };
    EXPECT_GT(letters(LeaderboardLayer), 100);
    EXPECT_EQ(letters(ScreenImage), letters(LeaderboardLayer));
    EXPECT_EQ(PixelOf(ScreenImage, 0, 0), kRed);
}

TEST_F(Title, WhereTheNinthZoneDoesNotFitTheBoardWraps) {
    // 128 columns: the ninth zone starts a new line, so every line of the
    // board begins a row further down at column 1 (52 rows leave room).
    int32_t layer = LeaderboardLayer;
    LeaderboardLayer = image_new(1024, 832, 32);
    image_clear_color(kBlack, LeaderboardLayer);
    Game.LeaderboardLoaded = 1;
    ASSERT_EQ(RunTitle(1).end, End::FrameLimit);
    EXPECT_EQ(LitFrom(LeaderboardLayer, 10, 1), 0);
    EXPECT_EQ(CellsDiffer(LeaderboardLayer, 11, 1, "Current Leaderboard:", kWhite, kBlack), 0);
    for (int i = 1; i <= 20; ++i) {
        SCOPED_TRACE(i);
        std::string name = "PILOT " + std::to_string(i);
        name.resize(15, ' ');
        EXPECT_EQ(LitFrom(LeaderboardLayer, 10 + 2 * i, 1), 0);
        EXPECT_EQ(CellsDiffer(LeaderboardLayer, 11 + 2 * i, 1,
                              name + ": " + std::to_string(1000 - 50 * i) + " ", kWhite, kBlack),
                  0);
    }
    image_free(LeaderboardLayer);
    LeaderboardLayer = layer;
}

// ---------------------------------------------------------------- Tab and the fly-off

// x of the ship picture's left edge on row y of a snapshot, or -1.
int ShipX(const fs::path& png, int y, uint32_t colour) {
    int32_t img = image_load(png.string());
    if (img == -1) return -2;
    const uint32_t* p = image_pixels(img);
    int w = image_width(img), found = -1;
    for (int x = 0; x < w && found < 0; ++x)
        if ((p[size_t(y) * w + x] | 0xFF000000u) == colour) found = x;
    image_free(img);
    return found;
}

TEST_F(Title, TabHeldFromTheStartRunsOnePassThenTheFlyOff) {
    Game.ResX = 1024;
    Game.LeaderboardLoaded = 1;
    input_test_key(9, true);
    const fs::path snaps = Home / "snaps";
    fs::remove_all(snaps);
    fs::create_directories(snaps);
    long base = rtl_test_frame_count();
    std::vector<long> frames;
    for (long f = 1; f <= 30; ++f) frames.push_back(base + f);
    rtl_test_snapshots(snaps.string(), frames);
    Run r = RunTitle();
    ASSERT_EQ(r.end, End::Returned);
    // One title pass, 22 drawn fly-off frames and the final step.
    EXPECT_EQ(r.frames, 24);
    EXPECT_TRUE(fs::exists(snaps / ("frame_" + std::to_string(base + 24) + ".png")));
    EXPECT_FALSE(fs::exists(snaps / ("frame_" + std::to_string(base + 25) + ".png")));
    // Snapshot k shows the frame drawn before the k-th frame_limit call.
    const uint32_t ship = PictureColour(11);
    EXPECT_EQ(ShipX(snaps / ("frame_" + std::to_string(base + 2) + ".png"), H - 40, ship), 10);
    for (int k = 3; k <= 24; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ShipX(snaps / ("frame_" + std::to_string(base + k) + ".png"), H - 40, ship), 60 + 50 * (k - 3));
    }
    // The title texts and the board of the one pass were drawn.
    EXPECT_EQ(CellsDiffer(TextLayer, 11, 1, "PRESS TAB TO START, ESC TO QUIT", kRed, kBlack), 0);
    EXPECT_EQ(PlayingSounds(), std::vector<int>{18});
}

// At start-up the text layer is a fresh, opaque black image holding the
// loading messages; the first title must still show the demo beneath it.
TEST_F(Title, TheFirstTitleShowsTheDemoThroughAFreshTextLayer) {
    const int32_t used = TextLayer;
    TextLayer = image_new(W, H, 32);
    image_set_dest(TextLayer);
    screen_print("Loading Pictures");
    input_test_key(9, true);
    const fs::path snaps = Home / "fresh_snaps";
    fs::remove_all(snaps);
    fs::create_directories(snaps);
    const long base = rtl_test_frame_count();
    rtl_test_snapshots(snaps.string(), {base + 2});
    ASSERT_EQ(RunTitle().end, End::Returned);
    EXPECT_EQ(ShipX(snaps / ("frame_" + std::to_string(base + 2) + ".png"), H - 40, PictureColour(11)), 10);
    EXPECT_EQ(CellsDiffer(TextLayer, 11, 1, "PRESS TAB TO START, ESC TO QUIT", kRed, kBlack), 0);
    image_free(TextLayer);
    TextLayer = used;
}

TEST_F(Title, AfterItReturnsEverythingIsAsTheGameNeedsIt) {
    Player1.PosX = 123.5f;
    Player1.PosY = 456;
    Game.LeaderboardLoaded = 1;
    image_set_dest(StarLayer);
    draw_line(0, 0, W - 1, H - 1, Rgb(9, 9, 9), DRAW_FILLED);
    Script({"130 key 9 down"});  // after the first shot
    ASSERT_EQ(RunTitle().end, End::Returned);
    EXPECT_EQ(Player1.PosX, 123.5f);
    EXPECT_EQ(Player1.PosY, 456);
    EXPECT_EQ(int(Game.TitleMode), 0);
    EXPECT_EQ(Count([](uint32_t p) { return p != kBlack; }, StarLayer), 0);
    EXPECT_EQ(Count([](uint32_t p) { return p != 0; }, LeaderboardLayer), 0);  // black, transparent
    EXPECT_EQ(Count([](uint32_t p) { return p != kBlack; }, ScreenImage), 0);
    EXPECT_EQ(image_dest(), ScreenImage);
    EXPECT_EQ(screen_selected(), ScreenImage);
    EXPECT_EQ(ActiveCount(), 0);
    // TextLayer keeps the title texts; the game's first DrawOverlay clears it.
    EXPECT_EQ(CellsDiffer(TextLayer, 11, 1, "PRESS TAB TO START, ESC TO QUIT", kRed, kBlack), 0);
    // The title timer is off: no more shots.
    timer_delay(4.5);
    EXPECT_EQ(Lasers(), 0);
}

// ---------------------------------------------------------------- Esc

TEST_F(Title, EscAndTabTogetherShowTheCredits) {
    input_test_key(9, true);
    input_test_key(27, true);
    Run r = RunTitle();
    EXPECT_EQ(r.end, End::ProgramEnd);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.frames, 1);
    EXPECT_NE(screen_selected(), ScreenImage);
    EXPECT_EQ(image_width(screen_selected()), 640);
    EXPECT_EQ(image_height(screen_selected()), 480);
    EXPECT_EQ(int(Game.TitleMode), 1);  // never left through the fly-off
    EXPECT_EQ(PlayingSounds(), std::vector<int>{});
}

TEST_F(Title, TheCreditsLinesAndColours) {
    const std::string web = "www.brindlewake.example";
    auto pad = [](std::string s) {
        s.resize(80, ' ');
        return s;
    };
    Run r{End::Returned, 0};
    try {
        Credits();
    } catch (const rtl_program_end& e) {
        r.end = End::ProgramEnd;
        r.status = e.status;
    }
    ASSERT_EQ(r.end, End::ProgramEnd);
    EXPECT_EQ(r.status, 0);
    int32_t shown = screen_selected();
    ASSERT_EQ(image_width(shown), 640);
    ASSERT_EQ(image_height(shown), 480);
    // Palette numbers: 14 yellow, 4 red, 1 blue, 15 bright white, 0 black.
    EXPECT_EQ(CellsDiffer(shown, 1, 1, std::string(20, ' ') + "Developed by ", 14, 4, 12), 0);
    EXPECT_EQ(CellsDiffer(shown, 1, 34, "Tomas Vrendal", 14, 1, 12), 0);
    EXPECT_EQ(CellsDiffer(shown, 1, 47, " 2020" + std::string(29, ' '), 14, 4, 12), 0);
    const std::string lines[] = {
        "",
        "Downloaded from " + web,
        "Source code available there too",
        "Programmed and compiled with Orlan",
        "Inspired by home-computer scrolling shooters and old-school console games",
        "",
        "EMAIL: tomas.vrendal@brindlewake.example",
        "WEB: " + web,
        "",
    };
    for (int i = 0; i < 9; ++i) EXPECT_EQ(CellsDiffer(shown, 2 + i, 1, pad(lines[i]), 15, 4, 12), 0) << "row " << 2 + i;
    EXPECT_EQ(CellsDiffer(shown, 11, 1, pad(""), 15, 0, 12), 0);
    EXPECT_EQ(PixelOf(shown, 0, 0), 0xFFAA0000u);  // the red of the palette
    for (int row = 12; row <= 29; ++row) EXPECT_EQ(LitFrom(shown, row, 1), 0) << "row " << row;
    EXPECT_EQ(CellsDiffer(shown, 30, 1, "Press any key to continue", 15, 0, 12), 0);
}

// ---------------------------------------------------------------- N

TEST_F(Title, NWithoutTheBoardDoesNothing) {
    Game.LeaderboardLoaded = 0;
    Script({"1 key 78 down", "1 key 110 down", "2 type SHOULD NOT", "3 key 9 down"});
    ASSERT_EQ(RunTitle().end, End::Returned);
    EXPECT_EQ(Game.PlayerName.trimmed(), "EDITME");
    EXPECT_EQ(int(Game.LeaderboardActive), 0);
    EXPECT_FALSE(fs::exists(Home / "Brindlewake.inf"));
    EXPECT_EQ(LitFrom(TextLayer, 12, 1), 0);
}

TEST_F(Title, NameEntryEchoesOnTheShownScreen) {
    Game.LeaderboardLoaded = 1;
    Script({"1 key 78 down", "2 key 78 up", "2 type ACE PILOT"});
    // Stopped at the frame after the entry, before anything is drawn again.
    ASSERT_EQ(RunTitle(1).end, End::FrameLimit);
    EXPECT_EQ(CellsDiffer(ScreenImage, 5, 1, "Enter Name:ACE PILOT", kWhite, kBlack), 0);
    EXPECT_EQ(screen_selected(), ScreenImage);
    // TextLayer was cleared, black and transparent.
    EXPECT_EQ(Count([](uint32_t p) { return p != 0; }, TextLayer), 0);
}

TEST_F(Title, NameEntryTwiceRewritesTheConfigurationEachTime) {
    Game.LeaderboardLoaded = 1;
    Game.LeaderboardActive = 0;
    struct Case {
        const char* key;
        const char* typed;  // the type line
        std::string name;   // 15 characters
    } cases[] = {
        {"78", "2 type ACE PILOT", "ACE PILOT      "},
        {"110", "2 type A VERY LONG NAME INDEED", "A VERY LONG NAM"},
        {"78", "2 type", std::string(15, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script({std::string("1 key ") + c.key + " down", std::string("2 key ") + c.key + " up", c.typed,
                "4 key 9 down", "5 key 9 up"});
        ASSERT_EQ(RunTitle().end, End::Returned);
        EXPECT_EQ(Game.PlayerName.str(), c.name);
        EXPECT_EQ(int(Game.LeaderboardActive), 1);
        std::vector<std::string> lines = ConfigLines(Home / "Brindlewake.inf");
        ASSERT_EQ(lines.size(), 10u);
        EXPECT_EQ(lines[0], "v2.0      ");
        EXPECT_EQ(lines[6], Game.StageFile.str());
        EXPECT_EQ(lines[8], c.name);
        EXPECT_EQ(lines[9], "localhost");
        // Row 12 printed afresh: the welcome and nothing of the prompt.
        std::string welcome = "Welcome: " + Game.PlayerName.trimmed();
        EXPECT_EQ(CellsDiffer(TextLayer, 12, 1, welcome, kWhite, kBlack), 0);
        EXPECT_EQ(LitFrom(TextLayer, 12, int(welcome.size()) + 1), 0);
    }
}

// ---------------------------------------------------------------- the demo's shots

TEST_F(Title, TheDemoEnemyFallsToTwentyShotsAndIsNotReplaced) {
    // Samples half a second after each shot has had a second to arrive.
    struct Sample {
        double t;
        int ships, health, lasers;
        bool laserSound;
    };
    static std::vector<Sample> samples;
    samples.clear();
    static double start;
    start = rtl_test_clock();
    int watch = timer_new();
    timer_set_handler(watch, 0.5, [] {
        std::vector<int> ships;
        for (int i = 1; i <= MAX_SPRITES; ++i)
            if (ActiveSprites(i).Active == 1 && ActiveSprites(i).Name == "Ship3") ships.push_back(i);
        int lasers = 0;
        for (int i = 1; i <= MAX_LASERS; ++i) lasers += LaserSprites(i).Active == 1;
        samples.push_back({rtl_test_clock() - start, int(ships.size()),
                           ships.empty() ? 0 : int(ActiveSprites(ships[0]).Health), lasers,
                           sound_is_playing(Sounds(3))});
    });
    timer_control(watch, TIMER_ON);
    ASSERT_EQ(RunTitle(60 * 60).end, End::FrameLimit);  // one minute
    timer_control(watch, TIMER_OFF);
    ASSERT_GE(samples.size(), 110u);
    // Shot k leaves at 2k s and hits a second later, so near every even
    // second k - 1 shots have hit.
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.t);
        EXPECT_FALSE(s.laserSound);  // the title shots are silent
        if (std::fmod(s.t + 0.25, 2.0) > 0.5) continue;
        int hits = std::max(0, int(std::lround(s.t / 2)) - 1);
        if (hits < 20) {
            EXPECT_EQ(s.ships, 1);
            EXPECT_EQ(s.health, 20 - hits);
        }
        if (s.t > 41.5) {
            EXPECT_EQ(s.ships, 0);  // gone, and not replaced
        }
    }
    EXPECT_EQ(int(Player1.Kills), 1);
    EXPECT_TRUE(ActiveNamed("Ship3").empty());
}

// ---------------------------------------------------------------- designer mode

TEST_F(Title, TheTitleShotOnlyOutsideDesignerMode) {
    Game.DesignerMode = 1;
    TitleLaserTimer();
    EXPECT_EQ(Lasers(), 0);
    timer_control(TitleTimer, TIMER_ON);
    timer_delay(4.5);
    EXPECT_EQ(Lasers(), 0);
    timer_control(TitleTimer, TIMER_OFF);

    Game.DesignerMode = 0;
    TitleLaserTimer();
    ASSERT_EQ(Lasers(), 1);
    const LaserSprite& l = LaserSprites(1);
    EXPECT_EQ(l.PosX, 10);
    EXPECT_EQ(l.PosY, H - 37);
    EXPECT_EQ(l.SpeedX, 20);
    EXPECT_EQ(l.SpeedY, 0);
    EXPECT_EQ(int(l.Sound), 1);
    EXPECT_EQ(int(l.FrameDelay), 30);
}

}  // namespace
