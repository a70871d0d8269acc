// Effects and tunes: loading, and every pair the game gives Music.
#include "shell_fixture.h"

namespace {

class Audio : public ::testing::Test {
protected:
    // A member is built before SetUp runs, so its path is ready for rtl_test_init.
    ScratchDir dir;
    void SetUp() override {
        rtl_test_init(dir.path.string());
        // Runtime errors become RaisedError exceptions here, so an unexpected one fails the test
        // and an expected one can be caught.
        error_set_handler(ThrowingHandler);
    }
    bool Playing(int32_t s) { return sound_is_playing(s); }
    double Position(int32_t s) { return sound_test_info(s).position; }
};

TEST_F(Audio, LoadsTwentyEffectsAndTheTwoFixedTunes) {
    dir.LinkGameData();
    // Without the game files the handles below would all be 0, so the test stops here with the
    // plain cause.
    ASSERT_TRUE(fs::exists(dir.path / "Sounds" / "Gameover.wav"));
    LoadSounds();
    LoadMusic();
    for (int n = 1; n <= 20; n++) EXPECT_NE(Sounds(n), 0) << n;
    EXPECT_EQ(Sounds(0), 0);
    EXPECT_NE(IntroMusic, 0);
    EXPECT_NE(BossMusic, 0);
    EXPECT_DOUBLE_EQ(sound_test_info(BossMusic).volume, 0.7);
    EXPECT_DOUBLE_EQ(sound_test_info(IntroMusic).volume, 1.0);
    PlaySound(19);
    EXPECT_TRUE(Playing(Sounds(19)));
}

TEST_F(Audio, MissingFilesLeaveSilentHandles) {
    // No game data is linked, so the loads fail quietly and the handles stay 0.
    LoadSounds();
    LoadMusic();
    for (int n = 1; n <= 20; n++) EXPECT_EQ(Sounds(n), 0) << n;
    EXPECT_EQ(IntroMusic, 0);
    PlaySound(3);
    // A number outside the table is the calling statement's error.
    int line = __LINE__ + 1;
    EXPECT_THROW(PlaySound(21), RaisedError);
    // The saved number means the line right after it, so nothing may be put between that line and
    // the throwing call.
    EXPECT_EQ(error_code(), 9);
    EXPECT_EQ(error_line(), line);
    Music("Intro", "Loop");
    Music("Music\\Nothing.mp3", "Insert");
    EXPECT_EQ(LevelMusic, 0);
    Music("Level", "Play");
    Music("Boss", "Swap");
    EXPECT_FALSE(Playing(IntroMusic));
}

TEST_F(Audio, MusicPairsDriveTheThreeTunes) {
    dir.LinkGameData();
    LoadMusic();
    // With Insert the first argument is a file path, not a track name, and the tune goes into
    // LevelMusic at volume 0.6.
    Music("Music\\Stage1.mp3", "Insert");
    ASSERT_NE(LevelMusic, 0);
    EXPECT_DOUBLE_EQ(sound_test_info(LevelMusic).volume, 0.6);

    Music("intro", "Loop");  // case matters: nothing
    EXPECT_FALSE(Playing(IntroMusic));
    Music("Intro", "Loop");
    EXPECT_TRUE(Playing(IntroMusic));
    EXPECT_TRUE(sound_test_info(IntroMusic).looping);
    timer_delay(0.25);
    EXPECT_GT(Position(IntroMusic), 0.2);
    Music("Intro", "Loop");  // restarts from the beginning
    EXPECT_LT(Position(IntroMusic), 0.01);
    Music("Intro", "Stop");
    EXPECT_FALSE(Playing(IntroMusic));

    Music("Level", "Play");
    EXPECT_TRUE(Playing(LevelMusic));
    EXPECT_FALSE(sound_test_info(LevelMusic).looping);
    timer_delay(0.3);
    Music("Boss", "Swap");  // level pauses where it is, boss from its start
    EXPECT_FALSE(Playing(LevelMusic));
    EXPECT_TRUE(Playing(BossMusic));
    EXPECT_LT(Position(BossMusic), 0.01);
    double paused = Position(LevelMusic);
    EXPECT_GT(paused, 0.25);
    timer_delay(0.2);
    EXPECT_DOUBLE_EQ(Position(LevelMusic), paused);

    // Each pass ends by swapping to Boss, which restores the state that the next pass and the Stop
    // below start from.
    for (const char* track : {"Level", "Intro"}) {  // any track but Boss swaps back
        SCOPED_TRACE(track);
        Music(track, "Swap");
        EXPECT_FALSE(Playing(BossMusic));
        EXPECT_TRUE(Playing(LevelMusic));
        EXPECT_NEAR(Position(LevelMusic), paused, 0.01);
        Music("Boss", "Swap");
    }
    Music("Boss", "Stop");
    EXPECT_FALSE(Playing(BossMusic));
    // The level tune has to be running again for its Stop to have something to do.
    Music("Level", "Swap");
    Music("Level", "Stop");
    EXPECT_FALSE(Playing(LevelMusic));
    Music("Boss", "Loop");  // no such pair
    Music("Level", "Loop");
    EXPECT_FALSE(Playing(BossMusic));
    EXPECT_FALSE(Playing(LevelMusic));
}

TEST_F(Audio, ReloadingAStageTuneGivesAFreshSoundWithoutGrowing) {
    dir.LinkGameData();
    Music("Music\\Stage1.mp3", "Insert");
    int32_t first = LevelMusic;
    Music("Level", "Play");
    // After 0.3 seconds of play the position is well past 0.01, so the rewind checked below can be
    // seen.
    timer_delay(0.3);
    Music("Music\\Stage2.mp3", "Insert");
    int32_t second = LevelMusic;
    EXPECT_NE(second, first);
    Music("Music\\Stage1.mp3", "Insert");
    // Loading the same file again gives back its first handle, stopped, rewound and at 0.6, so
    // returning to a tune adds no new sound.
    EXPECT_EQ(LevelMusic, first);
    EXPECT_FALSE(Playing(LevelMusic));
    EXPECT_LT(Position(LevelMusic), 0.01);
    EXPECT_DOUBLE_EQ(sound_test_info(LevelMusic).volume, 0.6);
}

}  // namespace
