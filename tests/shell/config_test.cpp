// Start-up from "Brindlewake.inf" and its rewrite by SaveSettings.
#include "shell_fixture.h"

namespace {

// The order is the file's order, and tests replace single entries by index: 0 is the version, 1
// the width, 8 the player name. Moving an entry here breaks those tests.
std::vector<std::string> StandardLines() {
    return {"v1.2", " 1024 ", " 768 ", " 32 ", " 20 ", " 10 ", "Stages\\Stage2.txt", " 0 ", "Bob",
            "example.org"};
}

class Config : public ::testing::Test {
protected:
    ScratchDir dir;
    void SetUp() override {
        rtl_test_init(dir.path.string());
        error_set_handler(ThrowingHandler);
        ClearRecords();
    }
    // Rewrites the settings file before each start, so a test can call it repeatedly, once per
    // table row.
    void StartWith(const std::vector<std::string>& lines) {
        WriteWhole(dir.path / "Brindlewake.inf", ConfigText(lines));
        ClearRecords();
        StartUp();
    }
};

TEST_F(Config, StartUpTakesTheTenValuesInOrder) {
    // A stale report is planted first, so its absence afterwards shows that start-up removed it.
    WriteWhole(dir.path / "Error.txt", "old report");
    StartWith(StandardLines());
    EXPECT_FALSE(fs::exists(dir.path / "Error.txt"));
    EXPECT_EQ(Game.Version.str(), "v1.2      ");
    EXPECT_EQ(screen_test_title(), "Brindlewake 2 v1.2      ");  // the version's blanks stay
    EXPECT_EQ(int(Game.ResX), 1024);
    EXPECT_EQ(int(Game.ResY), 768);
    EXPECT_EQ(int(Game.ImageMode), 32);
    EXPECT_EQ(int(Game.FrameHeight), 20);
    EXPECT_EQ(int(Game.FrameWidth), 10);
    EXPECT_EQ(Game.StageFile.trimmed(), "Stages\\Stage2.txt");
    EXPECT_EQ(int(Game.DesignerMode), 0);
    EXPECT_EQ(Game.PlayerName.str(), "Bob            ");
    EXPECT_EQ(ServerAddress, "example.org");
    EXPECT_EQ(ClipRect.Left, 0);
    EXPECT_EQ(ClipRect.Top, 0);
    // The clip rectangle reaches past the screen by one frame size: 1024 + 10 across and 768 + 20
    // down.
    EXPECT_EQ(ClipRect.Right, 1034);
    EXPECT_EQ(ClipRect.Bottom, 788);
    EXPECT_EQ(int(GameNumber), 1);
    EXPECT_EQ(int(Game.MaxSprites), 100);
    EXPECT_EQ(int(Game.MaxGround), 300);
    EXPECT_EQ(int(Game.MaxPowerUps), 10);
    EXPECT_EQ(int(Game.MaxLasers), 50);
    EXPECT_EQ(int(Game.MaxProjectiles), 100);
    EXPECT_EQ(int(Player1.Stage), 1);
    EXPECT_EQ(int(Player1.MaxHealth), 20);
    EXPECT_EQ(int(Player1.PodSwing), -35);
    EXPECT_EQ(int(Game.StarsOn), 1);
    EXPECT_EQ(Game.ScrollSpeed, 1.0f);
    EXPECT_EQ(Game.SpeedRequested, 1.0f);
}

TEST_F(Config, HudStepFollowsTheWidth) {
    // The steps fit (width - 320) / 32: 1024 gives 704 / 32 = 22. Below 320 the result is
    // negative, and 300 gives -0.625 but expects -1, so cutting the fraction toward zero would
    // fail.
    struct Case {
        int width, step;
    } cases[] = {{640, 10}, {800, 15}, {1024, 22}, {1280, 30}, {1920, 50},
                 {352, 1},  {320, 0},  {300, -1}, {100, -7}};
    for (const Case& c : cases) {
        auto lines = StandardLines();
        lines[1] = std::to_string(c.width);
        StartWith(lines);
        EXPECT_EQ(int(HudStep), c.step) << c.width;
    }
}

TEST_F(Config, OnlyTheExactEditmeMeansNoName) {
    // Blanks around the word don't matter, but case and extra characters do. An empty name still
    // counts as a name and leaves the leaderboard active.
    struct Case {
        const char* name;
        int active;
    } cases[] = {{"EDITME", 0}, {"EDITME    ", 0}, {"  EDITME", 0}, {"editme", 1},
                 {"EDITME2", 1}, {"Bob", 1},      {"", 1}};
    for (const Case& c : cases) {
        auto lines = StandardLines();
        lines[8] = c.name;
        StartWith(lines);
        EXPECT_EQ(int(Game.LeaderboardActive), c.active) << '"' << c.name << '"';
    }
}

TEST_F(Config, CommaInTheNameTakesTheServerLine) {
    auto lines = StandardLines();
    // An unquoted comma ends a value, so "Jr" is read as the next one, the server, and
    // "example.org" is never reached.
    lines[8] = "Bob,Jr";
    StartWith(lines);
    EXPECT_EQ(Game.PlayerName.trimmed(), "Bob");
    EXPECT_EQ(ServerAddress, "Jr");
}

TEST_F(Config, LongTextsAreCutToTheirFields) {
    auto lines = StandardLines();
    lines[0] = "version-1.2.3";
    lines[8] = "ABCDEFGHIJKLMNOPQRST";
    StartWith(lines);
    // The 13 characters are cut to the version's 10, and the 20 letters of the name below to 15.
    EXPECT_EQ(Game.Version.str(), "version-1.");
    EXPECT_EQ(Game.PlayerName.str(), "ABCDEFGHIJKLMNO");
}

TEST_F(Config, SaveSettingsWritesTheTenLines) {
    StartWith(StandardLines());
    // A negative number shows the sign column: 20 is written as " 20 ", but -5 as "-5 " with no
    // leading blank.
    Game.FrameWidth = -5;
    Game.StageFile = "Stages\\Stage1.txt";
    SaveSettings();
    EXPECT_EQ(ReadWhole(dir.path / "Brindlewake.inf"),
              "v1.2      \r\n 1024 \r\n 768 \r\n 32 \r\n 20 \r\n-5 \r\nStages\\Stage1.txt" +
                  std::string(13, ' ') + "\r\n 0 \r\nBob            \r\nexample.org\r\n");
}

TEST_F(Config, SavedTextsReadBackTheSameWithoutShiftingLines) {
    // A name with a comma survives the round trip, but quotes may not: a leading one is lost, as
    // is one inside a text that also has a comma. Quotes inside a comma-free text stay, as in the
    // last row.
    struct Case {
        std::string name, stage, server;
        std::string nameBack, stageBack, serverBack;
    } cases[] = {
        {"Bob,Jr", "Stages\\Stage2.txt", "example.org", "Bob,Jr", "Stages\\Stage2.txt", "example.org"},
        {"\"Ace", "Stages\\A,B.txt", "host,1", "Ace", "Stages\\A,B.txt", "host,1"},
        {"a\"b,c", "Stages\\Stage1.txt", "\"quoted\"", "ab,c", "Stages\\Stage1.txt", "quoted"},
        {"", "Stages\\Stage1.txt", "", "", "Stages\\Stage1.txt", ""},
        {"Zoe \"Z\"", "Stages\\Stage1.txt", "x", "Zoe \"Z\"", "Stages\\Stage1.txt", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(StandardLines());
        Game.PlayerName = c.name;
        Game.StageFile = c.stage;
        ServerAddress = c.server;
        // Differs from the 0 in the standard lines and sits between the stage file and the name,
        // so reading back 1 shows that the saved file was used and no line shifted.
        Game.DesignerMode = 1;
        SaveSettings();
        ClearRecords();
        StartUp();
        EXPECT_EQ(Game.PlayerName.trimmed(), c.nameBack);
        EXPECT_EQ(Game.StageFile.trimmed(), c.stageBack);
        EXPECT_EQ(int(Game.DesignerMode), 1);
        EXPECT_EQ(ServerAddress, c.serverBack);
        EXPECT_EQ(Game.Version.str(), "v1.2      ");
    }
}

TEST_F(Config, SaveSettingsReplacesALongerFile) {
    // Start-up takes its ten values and ignores the tail. Saving must then truncate the file,
    // since overwriting only its beginning would leave '#' characters behind.
    WriteWhole(dir.path / "Brindlewake.inf", ConfigText(StandardLines()) + std::string(5000, '#'));
    ClearRecords();
    StartUp();
    SaveSettings();
    std::string text = ReadWhole(dir.path / "Brindlewake.inf");
    EXPECT_EQ(SplitCrLf(text).size(), 10u);
    EXPECT_EQ(text.find('#'), std::string::npos);
}

}  // namespace
