// The error report: a real error in a known routine, compared line by line
// with the report's layout, and the unit names of the failing routines.
#include "shell_fixture.h"

#include <regex>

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

TEST(ErrorReportUnits, RoutinesNameTheirUnit) {
    struct Case {
        const char *function, *file, *unit;
    } cases[] = {
        {"void PlayGame()", "src/shell/mainflow.cpp", ""},
        {"void {anonymous}::SteerShip()", "src/shell/mainflow.cpp", ""},
        {"void StartUp()", "src/shell/startup.cpp", "Main"},
        {"void Init()", "src/shell/startup.cpp", "Misc"},
        {"void GameOver()", "src/shell/mainflow.cpp", "Graphics"},
        {"void ResetPlayer()", "src/shell/mainflow.cpp", "Misc"},
        {"MoveStars()::<lambda(int)>", "src/shell/graphics.cpp", "Graphics"},
        {"void Music(const std::string&, const std::string&)", "src/shell/audio.cpp", "Audio"},
        {"void ErrorDump()", "src/shell/error_report.cpp", "Error"},
        {"float ConnectToServer()", "src/leaderboard/client.cpp", "LeaderClient"},
        {"std::string GetMsg(const float&)", "src/leaderboard/client.cpp", "ipcommsg"},
        {"void UpdateEnemyShip(const float&)", "src/enemies/ships.cpp", "Sprite"},
        {"void VerticalPatrol(int)", "src/enemies/ships.cpp", "Sprite"},
        {"void UpdatePlayer()", "src/player/ship.cpp", "Sprite"},
        {"float RandomValue(float, float, std::string_view)", "src/sprites/random.cpp", "Misc"},
        {"void ScriptTick()", "src/stage/script.cpp", "Misc"},
        {"int {anonymous}::ReadSpawnLine()", "src/stage/script.cpp", "Misc"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReportUnit(c.function, c.file), c.unit) << c.function;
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
