// The game's own stage files, walked line by line with the real script
// tick: every branch way leads to the stage's boss and then to its end, each
// stage names the next, the last ends the game, and together they use every
// spawn character there is, each boss in its own stage.
#include "stage_world.h"

#include <set>

namespace {

const std::filesystem::path kStages = std::filesystem::path(BW2_SOURCE_DIR) / "assets/data/Stages";

// The campaign: the four stages in the order the "end" lines chain them.
struct CampaignStage {
    const char* file;
    char boss;         // its spawn character
    const char* name;  // the boss's record name
    const char* next;  // the stage its "end" names; empty: it ends the game
};
const CampaignStage kCampaign[] = {
    {"Stage1.txt", '!', "Boss1", "Stages\\Stage2.txt"},
    {"Stage2.txt", '@', "Boss2", "Stages\\Stage3.txt"},
    {"Stage3.txt", '#', "Boss3", "Stages\\Stage4.txt"},
    {"Stage4.txt", '$', "Boss4", ""},
};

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
        for (const CampaignStage& c : kCampaign)
            std::filesystem::copy_file(kStages / c.file, Home / "Stages" / c.file,
                                       std::filesystem::copy_options::overwrite_existing);
        Game.DesignerMode = 1;  // so a game over ends at once
    }

    // Runs the stage's script tick by tick, the world emptied between ticks
    // so that every wait clears; the beacon loops are taken for a while.
    // Returns the number of ticks until the stage ended; bossSeen is set when
    // a boss record stood in the boss slot after a tick.
    int Walk(const std::string& stage, float draw, std::string* bossSeen = nullptr) {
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
                if (bossSeen && ActiveSprites(20).Active == 1) *bossSeen = ActiveSprites(20).Name.trimmed();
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
    for (const CampaignStage& c : kCampaign) {
        std::vector<std::string> lines = Lines(kStages / c.file);
        ASSERT_GT(lines.size(), 30u) << c.file;
        for (const std::string& l : lines) {
            EXPECT_LE(l.size(), 25u) << c.file << ": " << l;
            EXPECT_EQ(l.find_first_of(",\""), std::string::npos) << c.file << ": " << l;
            EXPECT_NE(l.front(), ' ') << c.file << ": " << l;
        }
    }
}

// Spawn characters of a stage's script lines (commands left out).
std::multiset<char> SpawnCharacters(const std::string& file) {
    std::multiset<char> used;
    std::vector<std::string> lines = Lines(kStages / file);
    for (size_t i = 14; i < lines.size(); ++i) {
        std::string head = lines[i].substr(0, 3);
        for (char& ch : head) ch = char(std::tolower((unsigned char)ch));
        if (head == "rnd" || head == "var" || head == "set") continue;
        if (lines[i] == "end") ++i;  // the next stage's name is no spawn line
        else
            for (size_t k = 0; k < lines[i].size() && k < 11; ++k) used.insert(lines[i][k]);
    }
    return used;
}

TEST_F(RealStages, TogetherTheyUseEverySpawnCharacterEachBossOnceInItsStage) {
    std::set<char> used;
    for (const CampaignStage& c : kCampaign) {
        std::multiset<char> chars = SpawnCharacters(c.file);
        used.insert(chars.begin(), chars.end());
        for (char boss : std::string("!@#$"))
            EXPECT_EQ(chars.count(boss), boss == c.boss ? 1u : 0u) << c.file << " " << boss;
    }
    for (char ch : std::string("123456789GQWASDTBEOL0+-")) EXPECT_TRUE(used.count(ch)) << ch;
}

TEST_F(RealStages, EachStageReachesItsBossAndEndsAsListedOnEveryBranch) {
    for (const CampaignStage& c : kCampaign) {
        // Both ways of every "rnd", and both ways of the "var" tests on the
        // lives, the score and the kills.
        for (float draw : {0.0f, 0.999f}) {
            SCOPED_TRACE(std::string(c.file) + " draw " + std::to_string(draw));
            Player1 = PlayerState{};
            Player1.Lives = draw == 0 ? 0 : 3;
            Player1.Score = draw == 0 ? 2000 : 0;
            Player1.Kills = draw == 0 ? 100 : 0;
            LastGroundSlot = 0;
            std::string boss;
            std::string stage = std::string("Stages\\") + c.file;
            if (*c.next) {
                Game.DesignerMode = 0;  // "end" would end the program
                int ticks = Walk(stage, draw, &boss);
                EXPECT_GT(ticks, 150);
                EXPECT_EQ(Game.StageFile.trimmed(), c.next);
                std::string host = std::string(c.next).substr(7);
                EXPECT_TRUE(std::filesystem::exists(Home / "Stages" / host));
            } else {
                Game.DesignerMode = 1;  // so the game over ends at once
                EXPECT_THROW(Walk(stage, draw, &boss), rtl_program_end);
                EXPECT_EQ(Player1.GameComplete, 1);
                EXPECT_GT(Game.StageClock, 120);
            }
            EXPECT_EQ(boss, c.name);
            EXPECT_EQ(Game.GroundTexturesLoaded, 1);
        }
    }
}
