// The game's own stage files, walked line by line with the real script
// tick: every branch way leads to the stage's end, the first stage names the
// second, the second ends the game, and together they use every spawn
// character there is apart from the bosses.
#include "stage_world.h"

#include <set>

namespace {

const std::filesystem::path kStages = std::filesystem::path(BW2_SOURCE_DIR) / "assets/data/Stages";

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream f(file, std::ios::binary);
    std::vector<std::string> lines;
    std::string l;
    while (std::getline(f, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

}  // namespace

class RealStages : public StageWorld {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        std::filesystem::create_directories(Home / "Stages");
        for (const char* name : {"Stage1.txt", "Stage2.txt"})
            std::filesystem::copy_file(kStages / name, Home / "Stages" / name,
                                       std::filesystem::copy_options::overwrite_existing);
        Game.DesignerMode = 1;  // so a game over ends at once
    }

    // Runs the stage's script tick by tick, the world emptied between ticks
    // so that every wait clears; the beacon loops are taken for a while.
    // Returns the number of ticks until the stage ended.
    int Walk(const std::string& stage, float draw) {
        Game.StageFile = stage;
        Game.GroundTexturesLoaded = 0;  // the textures are not there
        file_close(1);
        file_open(stage, FILE_INPUT, 1);
        LoadStageHeader();
        for (int tick = 0; tick < 3000; ++tick) {
            KillAllSprites();
            Game.ScrollSpeed = Game.SpeedRequested;
            TriggerFlag = tick < 150 ? 1 : 0;
            if (rand_test_pending() == 0) rand_test_feed({draw});
            try {
                ScriptTick();
            } catch (const RunTimeError& e) {
                ADD_FAILURE() << "error " << e.code << " at tick " << tick << " after "
                              << Player1.SpawnData.trimmed() << " (" << Game.SubData.trimmed() << ")";
                return -1;
            }
            if (Player1.LevelExit == 1) return tick;
        }
        ADD_FAILURE() << stage << " never ends";
        return -1;
    }
};

TEST_F(RealStages, EveryLineFitsAndTheFilesHoldNoCommas) {
    for (const char* name : {"Stage1.txt", "Stage2.txt"}) {
        std::vector<std::string> lines = Lines(kStages / name);
        ASSERT_GT(lines.size(), 30u) << name;
        for (const std::string& l : lines) {
            EXPECT_LE(l.size(), 25u) << name << ": " << l;
            EXPECT_EQ(l.find_first_of(",\""), std::string::npos) << name << ": " << l;
            EXPECT_NE(l.front(), ' ') << name << ": " << l;
        }
    }
}

TEST_F(RealStages, TogetherTheyUseEverySpawnCharacter) {
    std::set<char> used;
    for (const char* name : {"Stage1.txt", "Stage2.txt"}) {
        std::vector<std::string> lines = Lines(kStages / name);
        for (size_t i = 14; i < lines.size(); ++i) {
            std::string head = lines[i].substr(0, 3);
            for (char& ch : head) ch = char(std::tolower((unsigned char)ch));
            if (head == "rnd" || head == "var" || head == "set") continue;
            for (size_t k = 0; k < lines[i].size() && k < 11; ++k) used.insert(lines[i][k]);
        }
    }
    for (char ch : std::string("123456789GQWASDTBEOL0+-")) EXPECT_TRUE(used.count(ch)) << ch;
    for (char ch : std::string("!@#$")) EXPECT_FALSE(used.count(ch)) << ch;
}

TEST_F(RealStages, FirstStageEndsAndNamesTheSecondOnEveryBranch) {
    for (float draw : {0.0f, 0.999f}) {
        SCOPED_TRACE(draw);
        Player1 = PlayerState{};
        Player1.Lives = draw == 0 ? 0 : 3;  // the last life takes the other way once
        Game.DesignerMode = 0;               // "end" would end the program
        LastGroundSlot = 0;
        int ticks = Walk("Stages\\Stage1.txt", draw);
        EXPECT_GT(ticks, 100);
        EXPECT_EQ(Game.StageFile.trimmed(), "Stages\\Stage2.txt");
        EXPECT_TRUE(std::filesystem::exists(Home / "Stages" / "Stage2.txt"));
        EXPECT_EQ(Game.GroundTexturesLoaded, 1);
        EXPECT_EQ(Game.BackRock, 1);
    }
}

TEST_F(RealStages, SecondStageEndsTheGameOnEveryBranch) {
    for (float draw : {0.0f, 0.999f}) {
        SCOPED_TRACE(draw);
        Player1 = PlayerState{};
        Player1.Score = draw == 0 ? 2000 : 0;
        EXPECT_THROW(Walk("Stages\\Stage2.txt", draw), rtl_program_end);
        EXPECT_EQ(Player1.GameComplete, 1);
        EXPECT_GT(Game.StageClock, 80);
    }
}
