// The stage file: header with and without textures, the field rules, jumps
// and the failures of a stage file.
#include "stage_world.h"

using StageFile = StageWorld;

// "NONE" stands in for the whole texture list, with no dropped field after it, so the script
// begins at field 3. The clock is set to 7 first to show that the header resets it.
TEST_F(StageFile, HeaderWithoutTexturesInAnyCase) {
    for (const char* none : {"NONE", "none", "NoNe"}) {
        SCOPED_TRACE(none);
        Game.GroundTexturesLoaded = 0;
        Game.StageClock = 7;
        Stage({"tune.mp3", none, "field 3", "field 4"});
        LoadStageHeader();
        EXPECT_EQ(Game.GroundTexturesLoaded, 0);
        EXPECT_EQ(Game.StageClock, 0);
        EXPECT_EQ(Game.SubData.trimmed(), "Level Config Loaded");
        EXPECT_EQ(Tick(), "field 3");
        EXPECT_EQ(Game.StageClock, 1);
    }
}

// With textures the header is 14 fields long: the tune, twelve names and one field that is read
// and dropped. Each picture is one pixel wider than its number, so a width shows which file ended
// up in which kind.
TEST_F(StageFile, TwelveTexturesInKindOrderAndADroppedField) {
    std::vector<std::string> lines = {"tune.mp3"};
    for (int n = 1; n <= 12; ++n) {
        std::string name = "Textures\\T" + std::to_string(n) + ".ppm";
        WritePicture("Textures/T" + std::to_string(n) + ".ppm", n + 1);
        lines.push_back(name);
    }
    lines.insert(lines.end(), {"dropped", "first line", "second line"});
    Stage(lines);
    LoadStageHeader();
    EXPECT_EQ(Game.GroundTexturesLoaded, 1);
    // The handles are kept because the second header replaces them in TileImages, and the test
    // must still ask about the old ones.
    std::vector<int32_t> first;
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(image_width(TileImages(n)), n + 1) << n;
        first.push_back(TileImages(n));
    }
    EXPECT_EQ(Tick(), "first line");

    // The next header frees them first.
    file_seek(1, 1);
    LoadStageHeader();
    for (int32_t old : first) EXPECT_EQ(image_pixels(old), nullptr);
    EXPECT_EQ(image_width(TileImages(12)), 13);
    EXPECT_EQ(Tick(), "first line");
}

// LevelMusicLoaded decides what a header does with the tune. At 0 the named file is opened and
// played; at 1 the open tune is started again under its old handle.
TEST_F(StageFile, TheStageTuneIsOpenedOncePerStage) {
    // Tunes are opened from the Music folder; WAV content under any name.
    LoadTestSounds();
    std::filesystem::create_directories(Home / "Music");
    std::filesystem::copy_file(TestWavPath(), Home / "Music" / "a.mp3",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(TestWavPath(), Home / "Music" / "b.mp3",
                               std::filesystem::copy_options::overwrite_existing);
    const std::string tune = TestWavPath();
    IntroMusic = sound_open(tune);
    BossMusic = sound_open(tune);
    sound_loop(IntroMusic);
    ASSERT_TRUE(sound_is_playing(IntroMusic));
    Game.LevelMusicLoaded = 0;
    Stage({"a.mp3", "NONE", "x"});
    LoadStageHeader();
    const int32_t a = LevelMusic;
    EXPECT_NE(a, 0);
    EXPECT_EQ(Game.LevelMusicLoaded, 1);
    EXPECT_TRUE(sound_is_playing(a));
    EXPECT_FALSE(sound_is_playing(IntroMusic));

    // A respawn restarts the open tune and stops the boss tune and the intro
    // tune (looping after Boss4's death); the name read is not used.
    sound_play(BossMusic);
    sound_loop(IntroMusic);
    ASSERT_TRUE(sound_is_playing(BossMusic));
    // The flag is still 1 from the first header, so "b.mp3" is read as a field but not opened.
    Stage({"b.mp3", "NONE", "x"});
    LoadStageHeader();
    EXPECT_EQ(LevelMusic, a);
    EXPECT_TRUE(sound_is_playing(a));
    EXPECT_FALSE(sound_is_playing(BossMusic));
    EXPECT_FALSE(sound_is_playing(IntroMusic));

    // The next stage opens its own.
    Game.LevelMusicLoaded = 0;
    file_seek(1, 1);
    LoadStageHeader();
    // This time "b.mp3" is opened, which shows as a handle that differs from the first.
    EXPECT_NE(LevelMusic, a);
    EXPECT_NE(LevelMusic, 0);
    EXPECT_TRUE(sound_is_playing(LevelMusic));
    IntroMusic = BossMusic = 0;
}

// Five lines give six fields. A comma ends a field, and leading blanks and tabs are skipped. A
// long field is cut to 25 characters and its rest is dropped, not read as the next field. Quotes
// keep a comma, text after the closing quote is ignored, and an empty line is an empty field.
TEST_F(StageFile, FieldRules) {
    Script({"  1,2", std::string(25, 'a') + "bcdef", "\t \"quoted, with comma\"  tail", "", "last"});
    EXPECT_EQ(Ticks(5), (std::vector<std::string>{"1", "2", std::string(25, 'a'),
                                                  "quoted, with comma", ""}));
    EXPECT_EQ(Tick(), "last");
}

// The script fields are named after their place in the file, as the header takes 1 and 2. A jump
// reopens the file and reads up to the wanted field, so 5.4 stops at field 5. For 0.5 and -3 it
// reopens but reads nothing, and the next tick gets the tune name.
TEST_F(StageFile, JumpsToALine) {
    struct {
        float line;
        std::string current, next;
    } cases[] = {{5, "f5", "f6"}, {5.4f, "f5", "f6"}, {2, "NONE", "f3"},
                 {0.5f, "", "tune.mp3"}, {-3, "", "tune.mp3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Script({"f3", "f4", "f5", "f6", "f7"});
        // Emptied so that a jump which reads nothing can be told from one that does.
        Player1.SpawnData = "";
        GotoFileLine(c.line);
        EXPECT_EQ(Player1.SpawnData.trimmed(), c.current);
        EXPECT_EQ(Game.SubData.trimmed(), "-GotoFileLine");
        EXPECT_EQ(Tick(), c.next);
    }
    // Line 0 skips the next field without reopening.
    Script({"f3", "f4", "f5"});
    // Unlike 0.5 or -3, an exact 0 continues from the current place: "f3" is read over and "f4" is
    // next.
    GotoFileLine(0);
    EXPECT_EQ(Player1.SpawnData.trimmed(), "f3");
    EXPECT_EQ(Tick(), "f4");
}

TEST_F(StageFile, ReadingPastTheEndIsError62) {
    Script({"only"});
    EXPECT_EQ(Tick(), "only");
    try {
        ScriptTick();
        FAIL() << "no error";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.code, 62);
    }
    // A jump beyond the end fails at the jump and leaves its trace.
    Script({"only"});
    try {
        GotoFileLine(12);
        FAIL() << "no error";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.code, 62);
    }
    // A finished jump leaves "-GotoFileLine" instead, so the trace tells a failed jump from a
    // completed one and names its target.
    EXPECT_EQ(Game.SubData.trimmed(), "GotoFileLine:  12");
}

// Two of the twelve textures are named, so the file runs out inside the list.
TEST_F(StageFile, AnIncompleteHeaderIsError62) {
    Stage({"tune.mp3", "Textures\\T1.ppm", "Textures\\T2.ppm"});
    try {
        LoadStageHeader();
        FAIL() << "no error";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.code, 62);
    }
}

TEST_F(StageFile, HeaderFailuresLeaveTheStepInTheTrace) {
    // The trace is what the error report shows of a broken stage file.
    WritePicture("Textures/T1.ppm", 2);
    // The empty file fails at its first field, the other one in the middle of the texture list.
    // The error code is the same, and only the trace tells them apart.
    struct {
        std::vector<std::string> lines;
        int code;
        const char* trace;
    } cases[] = {
        {{}, 62, "Loading Level File"},
        {{"tune.mp3", "Textures\\T1.ppm", "Textures\\T1.ppm"}, 62, "Loading Custom Ground Texture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        Game.GroundTexturesLoaded = 0;
        Stage(c.lines);
        try {
            LoadStageHeader();
            FAIL() << "no error";
        } catch (const RunTimeError& e) {
            EXPECT_EQ(e.code, c.code);
        }
        EXPECT_EQ(Game.SubData.trimmed(), c.trace);
    }

    // A texture that did not load fails when the next header frees it.
    std::vector<std::string> lines = {"tune.mp3", "Textures\\Missing.ppm"};
    for (int n = 2; n <= 12; ++n) lines.push_back("Textures\\T1.ppm");
    lines.insert(lines.end(), {"dropped", "script"});
    Stage(lines);
    // A missing picture does not stop the header: it leaves -1 as the handle, and the stage loads.
    // The error comes only when a later header tries to free that handle.
    LoadStageHeader();
    EXPECT_EQ(TileImages(1), -1);
    file_seek(1, 1);
    try {
        LoadStageHeader();
        FAIL() << "no error";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.code, 258);
    }
    EXPECT_EQ(Game.SubData.trimmed(), "Clearing Ground Images");
}

// The start takes at least five seconds on the test clock, and the script timer does not fire
// during them. Its one-second interval runs from the end of that wait: nothing after 0.9 seconds,
// one firing after 1.1.
TEST_F(StageFile, StartStageOpensWaitsAndStartsTheScriptTimer) {
    WriteFile("first.txt", {"tune.mp3", "NONE", "go"});
    Game.StageFile = "first.txt";
    const double t0 = rtl_test_clock();
    StartStage();
    EXPECT_GE(rtl_test_clock() - t0, 5.0);
    EXPECT_EQ(Fired[0], 0);
    timer_delay(0.9);
    EXPECT_EQ(Fired[0], 0);
    timer_delay(0.2);
    EXPECT_EQ(Fired[0], 1);  // the first tick one second later
    // The firing was only counted and read no field, so "go" is still the next one.
    EXPECT_EQ(Tick(), "go");
}

// The failed open is not handled inside StartStage; the error reaches the caller with its code.
TEST_F(StageFile, AMissingStageIsError53) {
    Game.StageFile = "Stages\\Nowhere.txt";
    try {
        StartStage();
        FAIL() << "no error";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.code, 53);
    }
}
