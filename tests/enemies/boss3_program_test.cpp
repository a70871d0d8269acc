// The real program on the virtual clock, in designer mode, with a stage that
// spawns "Boss3" ("#"): it runs to the stage's end without an error report;
// the level tune plays alone before the boss, and from the boss's first
// frame on, every snapshot that shows it hears the boss tune playing and the
// level tune paused.
#include "enemies/boss_program.h"

using namespace boss_program;

TEST(Boss3Program, TheScriptsBoss3FightsToTheBossTune) {
    // The boss three seconds in; it lives (nothing shoots it) until "end".
    std::vector<std::string> lines = {"Stage1.mp3", "NONE", ".", ".", "#"};
    for (int i = 0; i < 10; ++i) lines.push_back(".");
    lines.push_back("end");
    lines.push_back("Stages\\Boss3.txt");
    const StageRun run = PlayStage("Boss3", lines);
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(run.errorReport);
    EXPECT_TRUE(run.EndedEarly());

    // The body at x 1105 with Size 125: its square's left edge at 980, the
    // front part's picture drawn over it while attached (phases 1 to 3).
    const Picture front = Load(run.home / "Images" / "Boss3f.png");
    ASSERT_EQ(front.w, 251u);
    int levelOnly = 0, withBoss = 0, firstBoss = 0, lastBoss = 0;
    for (int f = run.step; f < run.limit; f += run.step) {
        if (!fs::exists(run.Png(f))) break;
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
