// The error report: a real error in a known routine, compared line by line
// with the report's layout; the units of real errors in routines of every
// unit; and the table of units against the routines of the game's sources.
#include "shell_fixture.h"

#include "enemies/enemies.h"
#include "leaderboard/leaderboard.h"
#include "player/player.h"
#include "sprites/sprites.h"
#include "stage/stage.h"

#include <functional>
#include <regex>
#include <set>

namespace {

// Items of a report line: one space after each but the last, then on to the
// next 14-column zone.
std::string Zoned(std::initializer_list<std::string> items) {
    std::string line;
    size_t n = 0;
    for (const std::string& item : items) {
        line += item;
        if (++n == items.size()) break;
        line += ' ';
        while (line.size() % 14 != 0) line += ' ';
    }
    return line;
}

// Line of our own source holding the text, 1-based; 0 when missing.
int SourceLine(const std::string& file, const std::string& text) {
    std::ifstream in(fs::path(BW2_SOURCE_DIR) / file);
    std::string line;
    for (int n = 1; std::getline(in, line); n++)
        if (line.find(text) != std::string::npos) return n;
    return 0;
}

class ErrorReport : public ::testing::Test {
protected:
    ScratchDir dir;
    void SetUp() override {
        rtl_test_init(dir.path.string());
        ClearRecords();
        MakeLayers(1024, 768);
        Game.MaxSprites = 100;
        Game.MaxGround = 300;
        Game.MaxPowerUps = 10;
        Game.MaxLasers = 50;
        Game.MaxProjectiles = 100;
        for (int l = 1; l <= 3; l++) StarImages(l) = image_new(4, 4, 32);
    }
    void TearDown() override {
        for (int l = 1; l <= 3; l++) image_free(StarImages(l));
        FreeLayers();
    }
};

TEST_F(ErrorReport, IndexOutOfRangeInMoveStarsWritesTheWholeReport) {
    Game.ScrollSpeed = 1.5f;
    Game.SpeedRequested = 2.0f;
    CollisionDetector = 2005;
    Player1.SpawnData = "--1-----2--";
    Player1.Wait = 1;
    Player1.Stage = 3;
    Player1.Health = 10;
    Game.SubData = "-DrawOverlay";
    Player1.PosX = 25;
    Player1.PosY = 384;
    Player1.Frame = 1;
    ActiveSprites(1).Name = "Ship3";
    ActiveSprites(1).PosX = 40.5f;
    ActiveSprites(1).PosY = -0.5f;
    ActiveSprites(1).Active = 1;
    ActiveSprites(1).Frame = 2;
    ActiveSprites(100).Name = "Expl1";
    ActiveSprites(100).PosX = 1023.99f;
    ActiveSprites(100).Frame = 14;
    GroundSprites(300) = GroundSprite{Int16(1), 12.25f, 700.0f, Int16(20), Int16(40), Int16(4),
                                      1.0f, Int16(3)};
    PowerUpSprites(3).Name = "Heal5";
    PowerUpSprites(3).PosX = 40.5f;
    PowerUpSprites(3).PosY = 100.125f;
    PowerUpSprites(3).Active = 1;
    PowerUpSprites(3).Frame = 2;
    ProjectileSprites(1).Name = "Ball1";
    ProjectileSprites(1).PosX = -3.75f;
    ProjectileSprites(1).PosY = 0.5f;
    ProjectileSprites(1).Active = 1;
    ProjectileSprites(1).Frame = 1;
    for (int i = 1; i <= 45; i++) Stars(i) = Star{Int16(100), Int16(100), Int16(1)};
    Stars(45).Layer = 4;  // no picture 4: the first star drawn fails
    WriteWhole(dir.path / "Error.txt", std::string(100000, 'x'));  // an older, longer report

    error_set_handler(ErrorHandler);
    EXPECT_THROW(MoveStars(), rtl_program_end);

    std::string text = ReadWhole(dir.path / "Error.txt");
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    std::vector<std::string> lines = SplitCrLf(text);
    ASSERT_EQ(lines.size(), 532u);

    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(Error Timestamp \d\d-\d\d-\d{4} : \d\d:\d\d:\d\d)")))
        << lines[0];
    int line = SourceLine("src/shell/graphics.cpp", "draw_image(StarImages(layer)");
    ASSERT_GT(line, 0);
    const std::string nul5(5, '\0');
    std::vector<std::string> expected = {
        lines[0],
        "",
        "Error Code: 9 in source file: Graphics on line: " + std::to_string(line) + " ",
        "Subscript out of range: An array's upper or lower dimensioned boundary has been exceeded.",
        "",
        "Resolution: 1024 x 768      Collision Detector: 2005    Scroll Speed: 1.5           "
        "Speed Requested: 2 ",
        "Spawn Data: --1-----2--" + std::string(19, ' ') + "Player1.Wait: 1" +
            std::string(13, ' ') + "Stage: 3" + std::string(6, ' ') +
        "Health: 10 ",
        "",
        "Sub Data: -DrawOverlay                  ",
        "",
        "Active Sprite Dump:",
        "Player Posx: 25 PosY: 384 Frame: 1 ",
        "",
        "Sprite: 1     Name: Ship3   PosX: 40      PosY:-1       Active:  1    Frame: 2 ",
    };
    for (int i = 2; i <= 99; i++)
        expected.push_back(Zoned({"Sprite: " + std::to_string(i) + " ", "Name: " + nul5, "PosX: 0 ",
                                  "PosY: 0 ", "Active:  0 ", "Frame: 0 "}));
    expected.push_back(Zoned(
        {"Sprite: 100 ", "Name: Expl1", "PosX: 1023 ", "PosY: 0 ", "Active:  0 ", "Frame: 14 "}));
    expected.insert(expected.end(), {"", "", "Ground Sprite Dump:"});
    for (int i = 1; i <= 299; i++)
        expected.push_back(Zoned({"Sprite: " + std::to_string(i) + " ", "PosX: 0 ", "PosY: 0 ",
                                  "Active: 0 ", "Frame: 0 ", "Health: 0 "}));
    expected.push_back(Zoned({"Sprite: 300 ", "PosX: 12.25 ", "PosY: 700 ", "Active: 1 ",
                              "Frame: 3 ", "Health: 4 "}));
    expected.insert(expected.end(), {"", "", "Powerup Sprite Dump:"});
    for (int i = 1; i <= 10; i++)
        expected.push_back(i == 3 ? Zoned({"Sprite: 3 ", "Name: Heal5", "PosX: 40.5 ",
                                           "PosY: 100.125 ", "Active: 1 ", "Frame: 2 "})
                                  : Zoned({"Sprite: " + std::to_string(i) + " ", "Name: " + nul5,
                                           "PosX: 0 ", "PosY: 0 ", "Active: 0 ", "Frame: 0 "}));
    expected.insert(expected.end(), {"", "", "Projectile Sprite Dump:"});
    for (int i = 1; i <= 100; i++)
        expected.push_back(i == 1 ? Zoned({"Sprite: 1 ", "Name: Ball1", "PosX:-3.75 ", "PosY: .5 ",
                                           "Active: 1 ", "Frame: 1 "})
                                  : Zoned({"Sprite: " + std::to_string(i) + " ", "Name: " + nul5,
                                           "PosX: 0 ", "PosY: 0 ", "Active: 0 ", "Frame: 0 "}));
    ASSERT_EQ(expected.size(), 532u);
    for (size_t i = 0; i < 532; i++) EXPECT_EQ(lines[i], expected[i]) << "report line " << i + 1;

    // The player is told, on the frame image, which is now the one shown.
    EXPECT_EQ(screen_selected(), FrameImage);
}

// Real run-time errors inside real routines of every unit: the routine the
// layer records, and the unit the report names for it.
TEST_F(ErrorReport, RealErrorsNameTheUnitOfTheirRoutine) {
    error_set_handler(ThrowingHandler);
    struct Case {
        const char* routine;
        const char* unit;
        int code;
        std::function<void()> run;
    } cases[] = {
        {"StageExit", "", 5,
         [] {
             Player1.LevelExit = 1;
             FireTimer = 0;  // no such timer: error 5
             PlayGame();
         }},
        {"StartUp", "Main", 53, [] { StartUp(); }},  // no "Brindlewake.inf": error 53
        {"ConnectToServer", "LeaderClient", 5,
         [] {
             ServerAddress = "";  // no host in the address: error 5
             ConnectToServer();
         }},
        {"SendMsg", "ipcommsg", 52,
         [] {
             ServerHandle = 0;  // no connection: error 52
             std::string message = "HELLO";
             SendMsg(ServerHandle, message);
         }},
        {"GetMsg", "ipcommsg", 52,
         [] {
             ServerHandle = 0;
             GetMsg(ServerHandle);
         }},
        {"ErrorDump", "Error", 55,
         [] {
             file_open("held.txt", FILE_OUTPUT, 9);  // the report's number taken: error 55
             ErrorDump();
         }},
        {"GameOver", "Graphics", 5,
         [] {
             ScriptTimer = 0;
             GameOver();
         }},
        {"operator()", "Graphics", 5,  // the step of TitleScreen that prints its texts
         [] {
             SetupTimers();
             image_free(TextLayer);
             TextLayer = image_new(320, 160, 32);  // ten text rows: row 11 is error 5
             TitleScreen();
         }},
        {"VerticalPatrol", "Sprite", 9, [] { VerticalPatrol(101); }},
        {"UpdatePlayer", "Sprite", 9,
         [] {
             Player1.Health = 10;
             Player1.Frame = 8;  // no such picture: error 9
             UpdatePlayer();
         }},
        {"FirstFree", "Sprite", 9,  // a template
         [] {
             for (int i = 1; i <= 100; i++) ActiveSprites(i).Active = 1;
             Game.MaxSprites = 101;
             FindEmptySprite("0");
         }},
        {"ScriptTick", "Misc", 52,
         [] {
             Player1.LevelExit = 0;
             Player1.SpawnData = "";
             ScriptTick();  // no stage file open: error 52
         }},
        {"OpenStageFile", "Misc", 53,
         [] {
             Game.StageFile = "Stages\\Missing.txt";
             StartStage();
         }},
        // No routine of the Audio unit holds an operation that can fail (the
        // sound operations take any handle, and PlaySound's index is its
        // caller's statement), so its entry is reached by the name alone.
        {"LoadSounds", "Audio", 9,
         [] { error_raise(9, rtl_loc::current("src/shell/audio.cpp", 1, "LoadSounds")); }},
    };
    std::set<std::string> reached;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        bool raised = false;
        try {
            c.run();
        } catch (const RaisedError&) {
            raised = true;
        }
        ASSERT_TRUE(raised);
        EXPECT_EQ(error_function(), c.routine) << error_file() << " line " << error_line();
        EXPECT_EQ(error_code(), c.code);
        EXPECT_EQ(ReportUnit(error_function()), c.unit);
        reached.insert(c.unit);
        file_close(9);
        Game.MaxSprites = 100;
        for (int i = 1; i <= 100; i++) ActiveSprites(i).Active = 0;
    }
    // Every unit of the table is reached.
    std::set<std::string> units;
    for (const auto& [routine, unit] : ReportUnitTable()) units.insert(unit);
    EXPECT_EQ(reached, units);
}

// The step of TitleScreen in the case above is the statement of its own
// source line, and the report's line 3 names "Graphics" for it.
TEST_F(ErrorReport, AStepOfTheTitleScreenIsAGraphicsStatement) {
    error_set_handler(ErrorHandler);
    SetupTimers();
    image_free(TextLayer);
    TextLayer = image_new(320, 160, 32);
    EXPECT_THROW(TitleScreen(), rtl_program_end);
    std::vector<std::string> lines = SplitCrLf(ReadWhole(dir.path / "Error.txt"));
    ASSERT_EQ(lines.size(), 532u);
    int line = SourceLine("src/shell/title.cpp", "screen_locate(11, 1)");
    ASSERT_GT(line, 0);
    EXPECT_EQ(lines[2], "Error Code: 5 in source file: Graphics on line: " + std::to_string(line) + " ");
}

// Every routine defined in the game's sources has its unit in the table, and
// the table names no routine that is gone. A definition is a line that
// starts in the first column with a declaration of a name and its "(", and
// does not end with ";". Lambdas, which the layer records as "operator()",
// are written in TitleScreen and Credits only.
TEST(ErrorReportUnits, EveryRoutineOfTheGameIsInTheTable) {
    const std::regex definition(
        R"(^(?![#/}\s])(?!(?:namespace|using|template|struct|class|enum|typedef|extern|static_assert)\b)[^=;(]*?\b([A-Za-z_]\w*)\s*\()");
    const std::regex lambda(R"(\[[&=]?[A-Za-z_&, ]*\]\s*(\(|\{|mutable))");
    std::set<std::string> defined;
    std::set<std::string> lambdaFiles;
    for (const char* folder : {"shell", "sprites", "player", "stage", "enemies", "leaderboard"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(BW2_SOURCE_DIR) / "src" / folder)) {
            if (entry.path().extension() != ".cpp") continue;
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                std::smatch m;
                bool declaration = !line.empty() && line.back() == ';';
                if (!declaration && std::regex_search(line, m, definition)) defined.insert(m[1]);
                if (std::regex_search(line, lambda))
                    lambdaFiles.insert(std::string(folder) + "/" + entry.path().filename().string());
            }
        }
    }
    ASSERT_GT(defined.size(), 100u);
    const auto& table = ReportUnitTable();
    for (const std::string& routine : defined)
        EXPECT_EQ(table.count(routine), 1u) << routine << " has no unit in the report's table";
    for (const auto& [routine, unit] : table) {
        if (routine == "operator()") continue;
        EXPECT_EQ(defined.count(routine), 1u) << routine << " is in the table but not defined";
    }
    EXPECT_EQ(lambdaFiles, (std::set<std::string>{"shell/credits.cpp", "shell/title.cpp"}));
    EXPECT_EQ(ReportUnit("operator()"), "Graphics");
    EXPECT_EQ(ReportUnit("TitleScreen"), "Graphics");
    EXPECT_EQ(ReportUnit("Credits"), "Graphics");
    EXPECT_EQ(ReportUnit("TestBody"), "");  // not the game's: the main unit
}

TEST(ErrorReportTexts, CodesWithoutExplanationGiveAnEmptyLine) {
    struct Case {
        float code;
        const char* start;
    } cases[] = {{5, "Illegal function call: "}, {6, "Overflow: "}, {52, "Bad file name or number: "},
                 {55, "File already open: "},    {62, "Input past end of file: "},
                 {258, "Zero or bad handle values"}, {53, ""}, {0, ""}, {9.5f, ""}};
    for (const Case& c : cases) {
        std::string text = ErrorText(c.code);
        EXPECT_EQ(text.substr(0, std::string(c.start).size()), c.start) << c.code;
        if (*c.start == 0) {
            EXPECT_EQ(text, "");
        }
    }
}

}  // namespace
