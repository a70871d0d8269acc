// The script tick: flow words and when they act, one line per tick, the
// spawn table in 11 lanes and the ground column.
#include "stage_world.h"

#include "enemies/enemies.h"

using ScriptFlow = StageWorld;

// A flow word takes two ticks. The tick that reads it only leaves it in SpawnData, and the next
// tick finds it there and acts. So LevelExit is still 0 after the first tick, and the second takes
// the following field as the name of the next stage.
TEST_F(ScriptFlow, FlowWordsActOneTickAfterTheyAreRead) {
    Script({"end", "Stages\\Next.txt", "never"});
    timer_control(ScriptTimer, TIMER_ON);
    EXPECT_EQ(Tick(), "end");
    EXPECT_EQ(Player1.LevelExit, 0);
    EXPECT_EQ(Tick(), "end");  // nothing more is read
    EXPECT_EQ(Player1.LevelExit, 1);
    EXPECT_EQ(Game.StageFile.trimmed(), "Stages\\Next.txt");
    // Only the tick that read "end" was counted; the one that acted on it took the file name
    // without moving the clock.
    EXPECT_EQ(Game.StageClock, 1);
    // The timer was switched on at the top of the test, so no firing in 2.5 seconds shows that
    // acting on "end" switched it off.
    timer_delay(2.5);
    EXPECT_EQ(Fired[0], 0);  // the script timer is off
}

TEST_F(ScriptFlow, GameoverAndEndInDesignerModeLeaveThroughGameOver) {
    // In designer mode the game over ends the program at once.
    Game.DesignerMode = 1;
    Script({"gameover"});
    EXPECT_EQ(Tick(), "gameover");
    EXPECT_EQ(Player1.GameComplete, 0);
    EXPECT_THROW(ScriptTick(), rtl_program_end);
    // The flag is set before the program end is raised, so it can still be checked after the
    // throw.
    EXPECT_EQ(Player1.GameComplete, 1);

    // "end" takes the same way out in designer mode: the program ends and the stage exit is never
    // flagged.
    Script({"end", "next.txt"});
    Tick();
    EXPECT_THROW(ScriptTick(), rtl_program_end);
    EXPECT_EQ(Player1.LevelExit, 0);
}

// Each case reads the word with empty tables and then sets up what may hold the script. "wait"
// looks at both tables, "wait-g" at the active table alone. Both also hold while the requested
// speed is off 1 in either direction, as 0.99 and 1.5 show.
TEST_F(ScriptFlow, WaitHoldsWhileAnythingIsAliveOrTheSpeedEases) {
    struct {
        const char* word;
        int sprite, ground;
        float speed;
        bool held;
    } cases[] = {
        {"wait", 0, 0, 1, false},    {"wait", 100, 0, 1, true},   {"wait", 0, 300, 1, true},
        {"wait", 0, 0, 1.5f, true},  {"wait-g", 0, 300, 1, false}, {"wait-g", 7, 0, 1, true},
        {"wait-g", 0, 0, 0.99f, true},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.word << " sprite " << c.sprite << " ground " << c.ground
                                        << " speed " << c.speed);
        ClearTables();
        Player1.Wait = 0;
        Script({c.word, "after", "later"});
        EXPECT_EQ(Tick(), c.word);
        // The trigger is itself an active sprite, so left in place it would hold "wait-g" even in
        // the case that expects a release.
        ClearTables();  // the trigger of wait-g
        if (c.sprite) ActiveSprites(c.sprite).Active = 1;
        if (c.ground) GroundSprites(c.ground).Active = 1;
        Game.SpeedRequested = c.speed;
        if (!c.held) {
            EXPECT_EQ(Tick(), "after");
            continue;
        }
        EXPECT_EQ(Tick(), c.word);
        EXPECT_EQ(Player1.Wait, 1);
        EXPECT_EQ(Tick(), c.word);
        // Released the tick its condition clears.
        ClearTables();
        Game.SpeedRequested = 1;
        EXPECT_EQ(Tick(), "after");
        EXPECT_EQ(Player1.Wait, 0);
        // Four ticks ran, but only those that read "wait" and "after" moved the clock; the two
        // held ticks did not.
        EXPECT_EQ(Game.StageClock, 2);
    }
}

// Flow words are matched with their case. "Wait" is therefore taken as a spawn line, whose "W" in
// lane 1 places a tile of kind 9, and the Wait flag stays 0.
TEST_F(ScriptFlow, WaitGSpawnsItsTriggerAndCapitalWaitPlacesDirt9) {
    Script({"wait-g", "Wait"});
    Tick();
    std::vector<int> triggers = ActiveNamed("Trig-");
    ASSERT_EQ(triggers.size(), 1u);
    // The lane height is 720 / 11 = 65 in whole numbers, so lane 5 lies at 29 + 720 - 5 * 65 =
    // 424.
    EXPECT_EQ(ActiveSprites(triggers[0]).PosX, 1280);
    EXPECT_EQ(ActiveSprites(triggers[0]).PosY, 424);  // lane 5
    // With the trigger gone nothing holds "wait-g", so the next tick reads on.
    ClearTables();
    EXPECT_EQ(Tick(), "Wait");
    EXPECT_EQ(Player1.Wait, 0);
    std::vector<int> tiles = GroundNamed(9);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(GroundSprites(tiles[0]).PosY, 684);
    EXPECT_EQ(GroundSprites(tiles[0]).PosX, 1330);
    EXPECT_EQ(ActiveNamed("Trig-").size(), 0u);
}

TEST_F(ScriptFlow, LanesAt720And768) {
    for (int resY : {720, 768}) {
        SCOPED_TRACE(resY);
        ClearTables();
        Game.ResY = resY;
        Script({"22222222222"});
        Tick();
        std::vector<float> ys;
        for (int slot : ActiveNamed("Ship1")) ys.push_back(ActiveSprites(slot).PosY);
        // Whole-number division as in the game: 65 at 720 and 69 at 768. Lane 1 is the lowest on
        // screen, 29 + 768 - 69 = 728, and lane 11 the highest, 29 + 768 - 11 * 69 = 38.
        const int h = resY / 11;
        std::vector<float> want;
        for (int lane = 1; lane <= 11; ++lane) want.push_back(float(29 + resY - lane * h));
        EXPECT_EQ(ys, want);
        EXPECT_EQ(ys.front(), resY == 720 ? 684 : 728);
        EXPECT_EQ(ys.back(), resY == 720 ? 34 : 38);
    }
}

// Every character is placed alone in lane 3, so y is 29 + 720 - 3 * 65 = 554. Bosses ignore the
// lane and start at 360, half the screen height. Ground tiles start 50 to the right of the ships,
// at 1330, while the ground trigger "+" starts at 1280 without that offset.
TEST_F(ScriptFlow, SpawnTableForEveryCharacter) {
    struct {
        char ch;
        const char* name;  // active records by name; ground records by kind
        int kind;          // -1: active table
        float x, y, speedX, speedY;
        int size, health, score, extra;
    } cases[] = {
        {'1', "Ship0", -1, 1280, 554, -1.5f, 0, 20, 1, 5, 0},
        {'2', "Ship1", -1, 1280, 554, -1.5f, 0, 20, 1, 10, 0},
        {'3', "Ship2", -1, 1280, 554, -1.5f, 0, 20, 1, 10, 0},
        {'4', "Ship3", -1, 1280, 554, -20, 3, 20, 1, 25, 0},
        {'5', "Ship4", -1, 1280, 554, -3, 4, 20, 2, 20, 0},
        {'6', "Ship5", -1, 1280, 554, -3, 4, 20, 2, 20, 0},
        {'7', "Ship6", -1, 1280, 554, -3, 4, 20, 2, 20, 0},
        {'8', "Ship7", -1, 1280, 554, -3, 4, 20, 3, 30, 0},
        {'9', "Ship8", -1, 1280, 554, -3, 4, 20, 3, 30, 0},
        {'!', "Boss1", -1, 1180, 360, 0, 4, 100, 100, 100, 0},
        {'@', "Boss2", -1, 1180, 360, 0, 4, 100, 100, 300, 0},
        {'#', "Boss3", -1, 1105, 360, 0, 4, 125, 100, 500, 0},
        {'$', "Boss4", -1, 1105, 360, 4, 4, 125, 150, 500, 0},
        {'-', "Trig-", -1, 1280, 554, -1.5f, 0, 0, 1, 0, 0},
        {'G', "Dirt5", 5, 1330, 554, -1.5f, 0, 50, 9999, 0, 0},
        {'Q', "Dirt7", 7, 1330, 554, -1.5f, 0, 50, 9999, 0, 0},
        {'W', "Dirt9", 9, 1330, 554, -1.5f, 0, 50, 9999, 0, 0},
        {'A', "Dirt1", 1, 1330, 554, -1.5f, 0, 50, 9999, 0, 0},
        {'S', "Dirt3", 3, 1330, 554, -1.5f, 0, 50, 9999, 0, 0},
        {'D', "Dirt6", 6, 1330, 554, -1.5f, 0, 50, 20, 0, 0},
        {'T', "Dirt8", 8, 1330, 554, -1.5f, 0, 50, 0, 0, 0},
        {'B', "Dirt2", 2, 1330, 554, -1.5f, 0, 50, 0, 0, 0},
        {'E', "Dirt7", 7, 1330, 554, -1.5f, 0, 50, 0, 0, 0},
        {'O', "DirtO", 10, 1330, 554, -1.5f, 0, 50, 1, 0, 0},
        {'L', "DirtL", 11, 1330, 554, -1.5f, 0, 50, 1, 0, 0},
        {'+', "Trig+", 0, 1280, 554, -1.5f, 0, 0, 1, 0, 0},
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::string(1, c.ch));
        ClearTables();
        // A slot left over from the case before would be used as the reference for the column, and
        // the tile would not start at 1330.
        LastGroundSlot = 0;
        Script({std::string("..") + c.ch});
        Tick();
        if (c.kind < 0) {
            std::vector<int> slots = ActiveNamed(c.name);
            ASSERT_EQ(slots.size(), 1u);
            const ActiveSprite& a = ActiveSprites(slots[0]);
            // Bosses have a fixed slot of their own; everything else takes the first free one,
            // which is 1 in an empty table.
            EXPECT_EQ(slots[0], c.name[0] == 'B' ? BossSlot : 1);
            EXPECT_EQ(a.PosX, c.x);
            EXPECT_EQ(a.PosY, c.y);
            EXPECT_EQ(a.SpeedX, c.speedX);
            EXPECT_EQ(a.SpeedY, c.speedY);
            EXPECT_EQ(int(a.Size), c.size);
            EXPECT_EQ(int(a.Health), c.health);
            EXPECT_EQ(int(a.Score), c.score);
            // "1" is the one active character here with its own mode, loop count and frame delay.
            EXPECT_EQ(int(a.Mode), c.ch == '1' ? 3 : 1);
            EXPECT_EQ(int(a.Loops), c.ch == '1' ? 99 : 0);
            EXPECT_EQ(int(a.FrameDelay), c.ch == '1' ? 15 : 0);
            EXPECT_EQ(int(a.Sound), c.ch == '-' ? 1 : 0);
            EXPECT_EQ(LastGroundSlot, 0);
        } else {
            std::vector<int> slots = GroundNamed(c.kind);
            ASSERT_EQ(slots.size(), 1u);
            const GroundSprite& g = GroundSprites(slots[0]);
            EXPECT_EQ(g.PosX, c.x);
            EXPECT_EQ(g.PosY, c.y);
            EXPECT_EQ(g.Speed, c.speedX);
            EXPECT_EQ(int(g.Size), c.size);
            EXPECT_EQ(int(g.Health), c.health);
            // A ground character, the trigger included, becomes the reference for the next column;
            // the active characters above leave it at 0.
            EXPECT_EQ(LastGroundSlot, slots[0]);
        }
    }
}

// The first line has its "1" in position 12, past the last lane. Small letters are not the
// capitals of the spawn table, and "0" places rock only while BackRock is on. The tables are not
// cleared between ticks, since each line must leave them empty.
TEST_F(ScriptFlow, CharactersThatSpawnNothing) {
    Script({"...........1", "abcdefghijk", "0", " ~%^&*(){}[", "   1"});
    for (int i = 0; i < 4; ++i) {
        Tick();
        for (int s = 1; s <= MAX_SPRITES; ++s) EXPECT_EQ(ActiveSprites(s).Active, 0);
        for (int s = 1; s <= MAX_GROUND; ++s) EXPECT_EQ(GroundSprites(s).Active, 0);
    }
    // Leading blanks are skipped by the field read: lane 1, not lane 4.
    Tick();
    ASSERT_EQ(ActiveNamed("Ship0").size(), 1u);
    EXPECT_EQ(ActiveSprites(ActiveNamed("Ship0")[0]).PosY, 684);
}

TEST_F(ScriptFlow, RockBehindShipsAndTheRockCharacterWhileBackRockIsOn) {
    Game.BackRock = 1;
    LastGroundSlot = 0;
    // The dot shifts the digits up by one lane: "1" is in lane 2, "4" in lane 5 and "0" in lane
    // 11. Ships "5" to "9" get no rock.
    Script({".1234567890"});
    Tick();
    EXPECT_EQ(ActiveNamed("Ship0").size(), 1u);
    // Rock behind ships 1 to 4 (lanes 2 to 5) and the "0" in lane 11.
    std::vector<int> rock = GroundNamed(12);
    ASSERT_EQ(rock.size(), 5u);
    std::vector<float> ys;
    for (int s : rock) ys.push_back(GroundSprites(s).PosY);
    EXPECT_EQ(ys, (std::vector<float>{619, 554, 489, 424, 34}));
    // Only the "0" reserved a slot: the ships' rock does not.
    EXPECT_EQ(LastGroundSlot, rock.back());
    EXPECT_EQ(GroundSprites(rock.back()).Health, 1);

    // A ship alone on its line still gets its rock, and the reference for the next column stays
    // untouched.
    ClearTables();
    LastGroundSlot = 0;
    Script({"1"});
    Tick();
    EXPECT_EQ(GroundNamed(12).size(), 1u);
    EXPECT_EQ(LastGroundSlot, 0);
}

TEST_F(ScriptFlow, ElevenGroundTilesAndTheNextColumn) {
    Script({"GGGGGGGGGGG", "GGGGGGGGGGG", "+", "G", "...", "G"});
    Tick();
    std::vector<int> column = GroundNamed(5);
    ASSERT_EQ(column.size(), 11u);
    const int first = column.front();
    // The reference is the first tile of the column, in lane 1, not the last one placed.
    EXPECT_EQ(LastGroundSlot, first);
    EXPECT_EQ(GroundSprites(first).PosY, 684);
    for (int s : column) EXPECT_EQ(GroundSprites(s).PosX, 1330);

    // The column placed last has scrolled; the next starts at its x + 49.
    GroundSprites(first).PosX = 1240;
    Tick();
    std::vector<int> both = GroundNamed(5);
    ASSERT_EQ(both.size(), 22u);
    // The first column still holds its slots, so the second lies after it in slot order and entry
    // 11 is its first tile.
    const int second = both[11];
    EXPECT_EQ(LastGroundSlot, second);
    // The column starts 49 right of the reference tile, at 1289, and a tile adds its own offset of
    // 50, giving 1339.
    EXPECT_EQ(GroundSprites(second).PosX, 1240 + 49 + 50);

    // A trigger leads the next column from one pixel left of its x.
    Tick();
    std::vector<int> trig = GroundNamed(0);
    ASSERT_EQ(trig.size(), 1u);
    // A trigger sits at the column start itself, without the offset of 50.
    EXPECT_EQ(GroundSprites(trig[0]).PosX, 1339 + 49);
    EXPECT_EQ(LastGroundSlot, trig[0]);
    GroundSprites(trig[0]).PosX = 900;
    // Only Active is cleared. The position in the slot remains, and the next column is still
    // measured from it: 900 - 1 = 899.
    for (int i = 1; i <= MAX_GROUND; ++i) GroundSprites(i).Active = 0;  // still the reference
    Tick();
    ASSERT_EQ(GroundNamed(5).size(), 1u);
    EXPECT_EQ(GroundSprites(GroundNamed(5)[0]).PosX, 899 + 50);

    // A line without ground leaves the reference alone.
    const int last = LastGroundSlot;
    GroundSprites(last).PosX = 100;
    Tick();
    EXPECT_EQ(LastGroundSlot, last);
    Tick();
    // Measured from the tile moved to 100, across the line without ground: 100 + 49 = 149, plus
    // the tile offset.
    EXPECT_EQ(GroundSprites(LastGroundSlot).PosX, 149 + 50);
}

// Slots 1 and 3 are taken, so the tiles of lanes 3, 5 and 7 go to 2, 4 and 5. The reference must
// be the first of them, although two more follow on the line.
TEST_F(ScriptFlow, TheFirstGroundCharacterReservesTheSlotForTheLine) {
    GroundSprites(1).Active = 1;
    GroundSprites(3).Active = 1;
    Script({"..S.G.W"});
    Tick();
    EXPECT_EQ(LastGroundSlot, 2);  // the lane-3 tile
    EXPECT_EQ(GroundSprites(2).Frame, 3);
    EXPECT_EQ(GroundSprites(4).Frame, 5);
    EXPECT_EQ(GroundSprites(5).Frame, 9);
}

// The line asks for one record in each table, so the lock is checked for both.
TEST_F(ScriptFlow, ASpawnLockCreatesNothing) {
    Game.SpawnLock = 1;
    Script({"2G"});
    Tick();
    EXPECT_EQ(ActiveNamed("Ship1").size(), 0u);
    EXPECT_EQ(GroundNamed(5).size(), 0u);
}

// Slot 0 is outside the search. The upper limit is read from Game at each call and is inclusive:
// slots 100 and 300 count until the limits drop to 99 and 299.
TEST_F(ScriptFlow, AnyActiveLooksFromSlotOneToTheLimit) {
    EXPECT_EQ(AnySpriteActive(), 0);
    EXPECT_EQ(AnyGroundActive(), 0);
    ActiveSprites(0).Active = 1;
    GroundSprites(0).Active = 1;
    EXPECT_EQ(AnySpriteActive(), 0);
    EXPECT_EQ(AnyGroundActive(), 0);
    ActiveSprites(100).Active = 1;
    GroundSprites(300).Active = 1;
    EXPECT_EQ(AnySpriteActive(), 1);
    EXPECT_EQ(AnyGroundActive(), 1);
    Game.MaxSprites = 99;
    Game.MaxGround = 299;
    EXPECT_EQ(AnySpriteActive(), 0);
    EXPECT_EQ(AnyGroundActive(), 0);
}

// The two header fields count as 1 and 2, so the script starts at field 3. A jump or skip leaves
// the last field it passed in SpawnData without running it as a command, which is why Health keeps
// its 10.
TEST_F(ScriptFlow, CommandsInAnyCaseAndSkippedLinesStillEndTheStage) {
    Script({"RnD:100:6", "skipped", "jumped over", "set:SHIELD:3", "var:SCORE:>=:0:3", "end",
            "after.txt"});
    Tick();  // field 3: jumps to 6, so field 7 runs next
    EXPECT_EQ(Player1.SpawnData.trimmed(), "set:SHIELD:3");
    Player1.Health = 10;
    Tick();  // field 7: never true, skips "end"
    EXPECT_EQ(Player1.SpawnData.trimmed(), "end");
    EXPECT_EQ(Player1.Health, 10);
    // The skipped "end" is still in SpawnData, and the tick acts on what it finds there. It ends
    // the stage just as if the word had been read normally.
    Tick();
    EXPECT_EQ(Player1.LevelExit, 1);
    EXPECT_EQ(Game.StageFile.trimmed(), "after.txt");
    EXPECT_EQ(Game.StageClock, 2);  // jumps and skips are not counted
}
