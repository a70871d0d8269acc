// The real program on the virtual clock, in designer mode, with a stage that
// spawns "Boss1" and then "Boss2", one that spawns "Boss3" and one that
// spawns "Boss4": each runs to the stage's end without an error report, and
// whenever a boss is on the screen the boss tune plays and the level tune is paused (seen in the
// layer's snapshots: the picture shown and the sounds heard at a frame).
#include "enemies/boss_program.h"

#include <initializer_list>
#include <utility>

using namespace boss_program;

namespace {

// The stage run must end with status 0, no error report, by the stage's
// "end" long before the frame limit.
// The stage Stages\<name>.txt: the level tune, no backdrop, two quiet
// seconds, then each spawn line followed by its quiet seconds, and "end".
StageRun RunStage(const std::string& name, std::initializer_list<std::pair<const char*, int>> spawns) {
    std::vector<std::string> lines = {"Stage1.mp3", "NONE", ".", "."};
    for (const auto& [spawn, seconds] : spawns) {
        lines.push_back(spawn);
        for (int i = 0; i < seconds; ++i) lines.push_back(".");
    }
    lines.push_back("end");
    lines.push_back("Stages\\" + name + ".txt");
    StageRun run = PlayStage(name, lines);
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(run.errorReport);
    EXPECT_TRUE(run.EndedEarly());
    return run;
}

// "Boss1" and "Boss2" stand at x 1180 with Size 100: the left edge at 1080.
constexpr unsigned kBoss12Left = 1080;

}  // namespace

TEST(BossProgram, BossesSpawnedByTheScriptFightToTheBossTune) {
    // A boss two seconds in, the second one over it twelve seconds
    // later, and the end (which ends the program in designer mode).
    const StageRun run = RunStage("Bosses", {{"!", 12}, {"@", 12}});

    const Picture boss1 = Load(run.home / "Images" / "Boss1.png");
    const Picture boss2 = Load(run.home / "Images" / "Boss2.png");
    ASSERT_EQ(boss1.w, 201u);
    ASSERT_EQ(boss2.w, 201u);
    int levelOnly = 0, withBoss1 = 0, withBoss2 = 0, lastBoss1 = 0, firstBoss2 = 0;
    for (int f : run.SnapshotFrames()) {
        const fs::path png = run.Png(f);
        SCOPED_TRACE(testing::Message() << "frame " << f);
        const fs::path heard = run.Heard(f);
        ASSERT_TRUE(fs::exists(heard));
        const Picture shown = Load(png);
        const bool one = Shows(shown, boss1, kBoss12Left), two = Shows(shown, boss2, kBoss12Left);
        const std::string level = StateOf(heard, "Music\\Stage1.mp3");
        const std::string boss = StateOf(heard, "Music\\Boss.mp3");
        if (one || two) {
            EXPECT_EQ(boss, "playing");
            EXPECT_EQ(level, "paused");
        } else if (withBoss1 == 0 && level == "playing") {
            EXPECT_EQ(boss, "silent");
            ++levelOnly;
        }
        EXPECT_EQ(StateOf(heard, "Music\\Intro.mp3"), "silent");
        if (one) withBoss1++, lastBoss1 = f;
        if (two) {
            withBoss2++;
            if (firstBoss2 == 0) firstBoss2 = f;
        }
        // From the first boss on a boss lives to the end: the level tune stays paused.
        if (withBoss1 > 0) {
            EXPECT_EQ(level, "paused");
        }
    }
    EXPECT_GT(levelOnly, 0);  // the level tune alone before the first boss
    EXPECT_GE(withBoss1, 5);
    EXPECT_GE(withBoss2, 5);
    EXPECT_LT(lastBoss1, firstBoss2);  // the second boss took over slot 20
}

TEST(BossProgram, Boss4SpawnedByTheScriptFightsToTheBossTune) {
    // "$" two seconds in; the body with its halves attached then patrols for
    // the rest of the stage (nothing shoots them down in designer mode).
    const StageRun run = RunStage("Boss4", {{"$", 40}});

    // The lower half ("Images\\Boss4a.png", Boss4Images(2)) is drawn last, on
    // top of the body and the upper half, with its left edge at x 980 (the
    // body's x of 1105 less its Size of 125).
    const Picture lower = Load(run.home / "Images" / "Boss4a.png");
    ASSERT_EQ(lower.w, 251u);
    int levelOnly = 0, withBoss4 = 0;
    for (int f : run.SnapshotFrames()) {
        const fs::path png = run.Png(f);
        SCOPED_TRACE(testing::Message() << "frame " << f);
        const fs::path heard = run.Heard(f);
        ASSERT_TRUE(fs::exists(heard));
        const bool shown = Shows(Load(png), lower, 980);
        const std::string level = StateOf(heard, "Music\\Stage1.mp3");
        const std::string boss = StateOf(heard, "Music\\Boss.mp3");
        if (shown) {
            EXPECT_EQ(boss, "playing");
            EXPECT_EQ(level, "paused");
            ++withBoss4;
        } else if (withBoss4 == 0 && level == "playing") {
            EXPECT_EQ(boss, "silent");
            ++levelOnly;
        }
        // The body never dies here: no intro tune.
        EXPECT_EQ(StateOf(heard, "Music\\Intro.mp3"), "silent");
        if (withBoss4 > 0) {
            EXPECT_EQ(level, "paused");
        }
    }
    EXPECT_GT(levelOnly, 0);
    EXPECT_GE(withBoss4, 20);
}

TEST(BossProgram, Boss3SpawnedByTheScriptFightsToTheBossTune) {
    // The boss three seconds in; it lives (nothing shoots it) until "end".
    const StageRun run = RunStage("Boss3", {{"#", 10}});

    // The body at x 1105 with Size 125: its square's left edge at 980, the
    // front part's picture drawn over it while attached (phases 1 to 3).
    const Picture front = Load(run.home / "Images" / "Boss3f.png");
    ASSERT_EQ(front.w, 251u);
    int levelOnly = 0, withBoss = 0, firstBoss = 0, lastBoss = 0;
    for (int f : run.SnapshotFrames()) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        ASSERT_TRUE(fs::exists(run.Heard(f)));
        const bool shown = Shows(Load(run.Png(f)), front, 980);
        const std::string level = StateOf(run.Heard(f), "Music\\Stage1.mp3");
        const std::string boss = StateOf(run.Heard(f), "Music\\Boss.mp3");
        if (shown) {
            EXPECT_EQ(boss, "playing");
            EXPECT_EQ(level, "paused");
            if (firstBoss == 0) firstBoss = f;
            lastBoss = f;
            ++withBoss;
        } else if (withBoss == 0 && level == "playing") {
            EXPECT_EQ(boss, "silent");
            ++levelOnly;
        }
        // Once there, the boss stays to the end: shown, and its tune on.
        if (withBoss > 0) {
            EXPECT_TRUE(shown);
            EXPECT_EQ(boss, "playing");
        }
        EXPECT_EQ(StateOf(run.Heard(f), "Music\\Intro.mp3"), "silent");
    }
    RecordProperty("SnapshotsWithTheLevelTuneAlone", levelOnly);
    RecordProperty("SnapshotsWithBoss3", withBoss);
    EXPECT_GT(levelOnly, 0);
    EXPECT_GE(withBoss, 8);
    EXPECT_GT(lastBoss, firstBoss);
}
