// Object creation: which table a name writes, what lands where, the slot
// search, the spawn lock and emptying the tables.
#include "world.h"

#include <map>
#include <string>
#include <vector>

using SpriteCreation = SpriteWorld;

namespace {
// The slot argument is either a selector from 0 to 4, which has a table searched for a free slot,
// or a literal slot number such as 20.
void Init(const char* name, float slot, float x = 10, float y = 20) {
    // Every argument distinct, so a field taking the wrong one shows.
    SpriteInit(x, y, -3, 4, name, 5, 6, 7, 8, 9, slot, 11, 12, 13);
}

// Every numeric field of a record, by name.
using Fields = std::map<std::string, double>;
// The overloads turn each record type into the same map of doubles, so one loop can compare any
// table by field name. A field left out here cannot be checked: looking it up with at() throws.
Fields FieldsOf(const ActiveSprite& a) {
    return {{"Frame", a.Frame},         {"FrameDelay", a.FrameDelay}, {"DelayCount", a.DelayCount},
            {"Size", a.Size},           {"Grow", a.Grow},             {"Active", a.Active},
            {"Mode", a.Mode},           {"Loops", a.Loops},           {"LoopCount", a.LoopCount},
            {"PosX", a.PosX},           {"PosY", a.PosY},             {"SpeedX", a.SpeedX},
            {"SpeedY", a.SpeedY},       {"Sound", a.Sound},           {"CollideR", a.CollideR},
            {"CollideG", a.CollideG},   {"CollideB", a.CollideB},     {"Health", a.Health},
            {"Direction", a.Direction}, {"Score", a.Score}};
}
Fields FieldsOf(const LaserSprite& l) {
    return {{"Frame", l.Frame}, {"FrameDelay", l.FrameDelay}, {"DelayCount", l.DelayCount},
            {"Size", l.Size},   {"Active", l.Active},         {"PosX", l.PosX},
            {"PosY", l.PosY},   {"SpeedX", l.SpeedX},         {"SpeedY", l.SpeedY},
            {"Sound", l.Sound}};
}
Fields FieldsOf(const GroundSprite& g) {
    return {{"Active", g.Active},         {"PosX", g.PosX}, {"PosY", g.PosY},   {"HalfHeight", g.HalfHeight},
            {"Size", g.Size},             {"Health", g.Health}, {"Speed", g.Speed}, {"Frame", g.Frame}};
}
Fields FieldsOf(const PowerUpSprite& p) {
    return {{"Frame", p.Frame},       {"FrameDelay", p.FrameDelay}, {"DelayCount", p.DelayCount},
            {"Size", p.Size},         {"Active", p.Active},         {"PosX", p.PosX},
            {"PosY", p.PosY},         {"SpeedX", p.SpeedX},         {"SpeedY", p.SpeedY},
            {"CollideR", p.CollideR}, {"CollideG", p.CollideG},     {"CollideB", p.CollideB},
            {"Score", p.Score}};
}
Fields FieldsOf(const ProjectileSprite& p) {
    return {{"Frame", p.Frame},   {"FrameDelay", p.FrameDelay}, {"DelayCount", p.DelayCount},
            {"Life", p.Life},     {"Size", p.Size},             {"Active", p.Active},
            {"PosX", p.PosX},     {"PosY", p.PosY},             {"SpeedX", p.SpeedX},
            {"SpeedY", p.SpeedY}, {"Sound", p.Sound},           {"CollideR", p.CollideR},
            {"CollideG", p.CollideG}, {"CollideB", p.CollideB}};
}

// Calls f with the table that a slot selector searches.
template <class F>
void WithTable(int selector, F f) {
    // The tables have different types, so f must be a generic callable that compiles for all five.
    // Selector 4 and any other number reach the projectile table.
    switch (selector) {
        case 0: f(ActiveSprites); break;
        case 1: f(LaserSprites); break;
        case 2: f(GroundSprites); break;
        case 3: f(PowerUpSprites); break;
        default: f(ProjectileSprites); break;
    }
}
}  // namespace

// Each name is created in emptied tables through its own family's selector, then three things are
// checked: the fields of the new record, that no other table gained one, and the slot reported in
// SubData.
TEST_F(SpriteCreation, EveryFamilyTakesItsArgumentsAndFixedValues) {
    // Init passes X 10, Y 20, SpeedX -3, SpeedY 4, Size 5, Grow 6, Sound 7,
    // Mode 8, Loops 9, FrameDelay 11, Health 12, Score 13.
    struct Family {
        int table;  // the selector of the family's own table
        std::vector<const char*> names;
        int taken;   // slots in use before, from 1: the record lands in the next
        Fields want; // the fields the creation sets
    };
    // CollideR, CollideG and CollideB form a tag for the record: CollideG differs by table (1, 20
    // or 30) and CollideB is the slot number. The first family has slot 1 taken, so its record
    // lands in slot 2 and CollideB must be 2; the others land in slot 1.
    const Family families[] = {
        {0, {"Ship3", "Boss1", "Bos2a", "Expl1", "Trig-"}, 1,
         {{"PosX", 10}, {"PosY", 20}, {"SpeedX", -3}, {"SpeedY", 4}, {"Size", 5}, {"Grow", 6}, {"Sound", 7},
          {"Mode", 8}, {"Loops", 9}, {"FrameDelay", 11}, {"Health", 12}, {"Score", 13}, {"Frame", 0},
          {"DelayCount", 0}, {"LoopCount", 0}, {"Active", 1}, {"CollideR", 255}, {"CollideG", 1}, {"CollideB", 2},
          {"Direction", 1}}},
        {3, {"Heal1", "Heal5", "Upgra", "SLasp", "XLife"}, 0,
         {{"PosX", 10}, {"PosY", 20}, {"SpeedX", -3}, {"SpeedY", 4}, {"Size", 5}, {"FrameDelay", 11}, {"Score", 13},
          {"Frame", 1}, {"DelayCount", 0}, {"Active", 1}, {"CollideR", 0}, {"CollideG", 20}, {"CollideB", 1}}},
        {4, {"Ball1", "Metal", "Debri", "Lase3", "Lase4"}, 0,
         {{"PosX", 10}, {"PosY", 20}, {"SpeedX", -3}, {"SpeedY", 4}, {"Size", 5}, {"Sound", 7},
          {"Life", 9},  // Loops lands in Life
          {"FrameDelay", 11}, {"Frame", 0}, {"DelayCount", 0}, {"Active", 1}, {"CollideR", 255}, {"CollideG", 30},
          {"CollideB", 1}}},
        {1, {"Laser", "SLase"}, 0,
         {{"PosX", 10}, {"PosY", 20}, {"SpeedX", -3}, {"SpeedY", 4}, {"Size", 5}, {"Sound", 7}, {"FrameDelay", 11},
          {"Frame", 0}, {"DelayCount", 0}, {"Active", 1}}},
        {2, {"Dirt5"}, 0,
         {{"PosX", 15},  // X + Size: the left edge at X
          {"PosY", 20}, {"Speed", -3}, {"Size", 5}, {"Health", 12}, {"HalfHeight", 33}, {"Frame", 5},
          {"Active", 1}}},
    };
    for (const Family& f : families) {
        for (const char* name : f.names) {
            SCOPED_TRACE(name);
            ClearTables();
            WithTable(f.table, [&](auto& t) {
                for (int i = 1; i <= f.taken; ++i) t(i).Active = 1;
                t(f.taken + 1).Frame = 99;  // a free slot's old fields are overwritten
            });
            Init(name, float(f.table));
            WithTable(f.table, [&](auto& t) {
                const auto& r = t(f.taken + 1);
                // The test is made at compile time, so the lambda also compiles for a record type
                // without a Name member, which skips this check.
                if constexpr (requires { r.Name; }) {
                    EXPECT_EQ(r.Name.trimmed(), name);
                }
                const Fields got = FieldsOf(r);
                // The fields listed in want are compared and the rest are ignored, so a field the
                // creation leaves alone needs no entry.
                for (const auto& [field, value] : f.want) EXPECT_EQ(got.at(field), value) << field;
            });
            // Nothing lands in another table.
            for (int table = 0; table <= 4; ++table)
                WithTable(table, [&](auto& t) {
                    int in_use = 0;
                    // The count starts at slot 1, as the search does; slot 0 exists but is not
                    // used for records. The family's own table must hold the taken slots plus the
                    // new one.
                    for (int i = 1; i <= t.high; ++i) in_use += t(i).Active == 1;
                    EXPECT_EQ(in_use, table == f.table ? f.taken + 1 : 0) << "table " << table;
                });
            EXPECT_EQ(Game.SubData.trimmed(), "-SpriteInit: " + std::to_string(f.taken + 1));
        }
    }
}

// With slots 1 and 2 in use the tile lands in slot 3. Its X is moved right by Size, here W + 50,
// so that its left edge starts exactly at the screen's right edge. HalfHeight is 33 for Size 50 as
// it is for Size 5, so it does not follow Size.
TEST_F(SpriteCreation, GroundExampleAndTileKinds) {
    GroundSprites(1).Active = 1;
    GroundSprites(2).Active = 1;
    SpriteInit(Game.ResX, 684, -1.5f, 0, "DirtL", 50, 0, 0, 1, 0, 2, 0, 1, 0);
    const GroundSprite& g = GroundSprites(3);
    EXPECT_EQ(g.PosX, W + 50);
    EXPECT_EQ(g.PosY, 684);
    EXPECT_EQ(g.Speed, -1.5f);
    EXPECT_EQ(int(g.HalfHeight), 33);
    EXPECT_EQ(int(g.Size), 50);
    EXPECT_EQ(int(g.Health), 1);
    EXPECT_EQ(int(g.Frame), 11);
    EXPECT_EQ(int(g.Active), 1);

    // The fifth character picks the tile kind: the digits 1 to 9 stand for themselves, O, L and K
    // give 10, 11 and 12, and anything else gives 0 but still creates a tile. Trig+ is such a tile
    // of kind 0, while Trig- belongs to the active table.
    struct {
        const char* name;
        int kind;
    } kinds[] = {{"Dirt1", 1}, {"Dirt5", 5}, {"Dirt9", 9}, {"DirtO", 10}, {"DirtL", 11},
                 {"DirtK", 12}, {"DirtX", 0}, {"Dirt0", 0}, {"Trig+", 0}};
    for (auto k : kinds) {
        SCOPED_TRACE(k.name);
        ClearTables();
        SpriteInit(100, 200, -1.5f, 0, k.name, 0, 0, 0, 1, 0, 2, 0, 1, 0);
        EXPECT_EQ(int(GroundSprites(1).Frame), k.kind);
        EXPECT_EQ(GroundSprites(1).PosX, 100);  // Size 0: x as given
        EXPECT_EQ(CountActive(), 0);
    }
}

TEST_F(SpriteCreation, FamilyDecidesTableSelectorDecidesSearch) {
    // A name of no family writes nothing.
    for (const char* name : {"Heal2", "ship1", "Dir", "Lase5", ""}) {
        // Names are matched closely: Heal2 fails although Heal1 and Heal5 exist, the lower-case
        // ship1 fails, and Dir is too short to be a tile.
        SCOPED_TRACE(name);
        Init(name, 0);
        EXPECT_EQ(CountActive(), 0);
        EXPECT_EQ(int(GroundSprites(1).Active) + int(PowerUpSprites(1).Active) +
                      int(ProjectileSprites(1).Active) + int(LaserSprites(1).Active),
                  0);
    }
    // The selector picks the searched table, the name the written one.
    ActiveSprites(1).Active = 1;
    ActiveSprites(2).Active = 1;
    // Selector 0 searches the active table and finds slot 3, and the name then sends the record to
    // slot 3 of the projectile table, although slot 1 there is free. A caller must therefore pass
    // the selector that belongs to the name.
    Init("Ball1", 0);
    EXPECT_EQ(int(ProjectileSprites(3).Active), 1);
    EXPECT_EQ(int(ProjectileSprites(3).CollideB), 3);
}

// A full table gives no error and no 0: the search answers with the last slot, and the creation
// overwrites whatever is there.
TEST_F(SpriteCreation, FullTablesReuseTheirHighestSlot) {
    struct {
        const char* group;
        const char* name;
        float selector;
        int limit;
    } cases[] = {{"0", "Expl2", 0, MAX_SPRITES},
                 {"Laser", "Laser", 1, MAX_LASERS},
                 {"Ground", "Dirt5", 2, MAX_GROUND},
                 {"PowerUp", "Heal1", 3, MAX_POWERUPS},
                 {"Projectile", "Ball1", 4, MAX_PROJECTILES}};
    for (auto c : cases) {
        SCOPED_TRACE(c.group);
        ClearTables();
        // The tables differ in length, so the index is capped to keep a long loop inside the short
        // ones. GroundSprites has no cap, which holds as long as MAX_GROUND is the largest limit.
        // In the PowerUp case the ground table gets just 10 of its slots filled, so searching it
        // by mistake would answer 11.
        for (int i = 1; i <= c.limit; ++i) {
            ActiveSprites(std::min(i, MAX_SPRITES)).Active = 1;
            LaserSprites(std::min(i, MAX_LASERS)).Active = 1;
            GroundSprites(i).Active = 1;
            PowerUpSprites(std::min(i, MAX_POWERUPS)).Active = 1;
            ProjectileSprites(std::min(i, MAX_PROJECTILES)).Active = 1;
        }
        EXPECT_EQ(FindEmptySprite(c.group), float(c.limit));
        // SubData keeps 30 characters, so the expected text is cut the same way. "PowerUp@ 10"
        // just fits, while the Projectile text ends at the "@" and loses its number.
        EXPECT_EQ(Game.SubData.trimmed(),
                  std::string("-Empty Sprite for: " + std::string(c.group) + "@ " +
                              std::to_string(c.limit))
                      .substr(0, 30));
        SpriteInit(1, 2, 0, 0, c.name, 5, 0, 0, 2, 0, c.selector, 0, 0, 0);
        EXPECT_EQ(Game.SubData.trimmed(), "-SpriteInit: " + std::to_string(c.limit));
    }
    // The last case left a projectile in slot 100: the new one replaced it.
    EXPECT_EQ(ProjectileSprites(MAX_PROJECTILES).Name.trimmed(), "Ball1");
    EXPECT_EQ(ProjectileSprites(MAX_PROJECTILES).PosY, 2);
}

TEST_F(SpriteCreation, SearchOnlyLooksAndLiteralSlotsReplace) {
    GroundSprites(1).Active = 1;
    // Asking twice gives the same answer because the search reserves nothing; a slot is taken once
    // a creation sets Active. Two searches without a creation between them would hand out the same
    // slot.
    EXPECT_EQ(FindEmptySprite("Ground"), 2);
    EXPECT_EQ(FindEmptySprite("Ground"), 2);
    EXPECT_EQ(int(GroundSprites(2).Active), 0);
    // A group name that is not known falls back to the active table, which is empty here, so the
    // answer is 1 and not the ground table's 2.
    EXPECT_EQ(FindEmptySprite("anything"), 1);  // the active table

    SpriteInit(5, 5, 0, 0, "Expl1", 20, 1, 0, 2, 0, 20, 1, 0, 0);
    // A literal slot is written without regard to what it holds: Boss1 replaces the running Expl1,
    // and one active record remains.
    SpriteInit(640, 360, 0, 4, "Boss1", 100, 0, 0, 1, 0, 20, 0, 100, 100);
    EXPECT_EQ(ActiveSprites(20).Name.trimmed(), "Boss1");
    EXPECT_EQ(int(ActiveSprites(20).CollideB), 20);
    EXPECT_EQ(CountActive(), 1);
    EXPECT_EQ(Game.SubData.trimmed(), "-SpriteInit: 20");

    // A literal slot beyond the table is a subscript error; the trace tells
    // which table's write failed.
    struct {
        const char* name;
        float slot;
        const char* trace;
    } bad[] = {{"Ship1", 101, "SpriteInit-P: 101"},
               {"Dirt5", 301, "SpriteInit-G: 301"},
               {"Heal1", 11, "SpriteInit-P: 11"},
               {"Ball1", -1, "SpriteInit-P:-1"}};
    for (auto c : bad) {
        SCOPED_TRACE(c.name);
        // The trace has to be written before the table access, or SubData would still hold an
        // older text when the error is caught.
        try {
            SpriteInit(5, 5, 0, 0, c.name, 20, 0, 0, 1, 0, c.slot, 0, 1, 10);
            ADD_FAILURE() << "no error";
        } catch (const RunTimeError& e) {
            EXPECT_EQ(e.code, 9);
            EXPECT_EQ(Game.SubData.trimmed(), c.trace);
        }
    }
}

// A refused creation is silent for its caller: no error is raised, no record is written, and
// SubData reports slot 0. The name must begin with the full "Expl" to pass, as "Exp" is refused.
TEST_F(SpriteCreation, SpawnLockLetsOnlyExplosionsThrough) {
    Game.SpawnLock = 1;
    const char* refused[] = {"Ship3", "Boss2", "Dirt5", "Heal1", "Ball1", "Laser", "Trig-", "Exp"};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        // The marker makes sure that the text read below was written by these calls and not left
        // over from the name before.
        Game.SubData = "x";
        // All five selectors and a literal slot are tried, since the lock must hold for either way
        // of choosing a slot.
        Init(name, 0);
        Init(name, 1);
        Init(name, 2);
        Init(name, 3);
        Init(name, 4);
        Init(name, 20);
        EXPECT_EQ(Game.SubData.trimmed(), "-SpriteInit: 0");
    }
    EXPECT_EQ(CountActive() + int(GroundSprites(1).Active) + int(PowerUpSprites(1).Active) +
                  int(ProjectileSprites(1).Active) + int(LaserSprites(1).Active),
              0);
    // The explosions still go through the normal search, so they take slots 1, 2 and 3 in turn,
    // and Expl2 is found in slot 2.
    for (const char* name : {"Expl1", "Expl2", "Expl3"}) Init(name, 0);
    EXPECT_EQ(CountActive(), 3);
    EXPECT_EQ(ActiveSprites(2).Name.trimmed(), "Expl2");
}

TEST_F(SpriteCreation, KillAllSpritesFreesEverySlotAndKeepsTheRest) {
    // The loops start at 0 to set the slot that the emptying must skip. The comma keeps both
    // assignments in the loop body; a semicolon there would leave the second one outside.
    for (int i = 0; i <= MAX_SPRITES; ++i) ActiveSprites(i).Active = 1, ActiveSprites(i).Score = 7;
    for (int i = 0; i <= MAX_GROUND; ++i) GroundSprites(i).Active = 1, GroundSprites(i).PosX = 3;
    for (int i = 0; i <= MAX_POWERUPS; ++i) PowerUpSprites(i).Active = 1;
    for (int i = 0; i <= MAX_PROJECTILES; ++i) ProjectileSprites(i).Active = 1;
    for (int i = 0; i <= MAX_LASERS; ++i) LaserSprites(i).Active = 1, LaserSprites(i).PosY = 9;
    // A beam cut off before its end must not block the next one.
    SpecialActive = 1;
    BeamRunning = 1;
    KillAllSprites();
    // ASSERT stops at the first slot still in use, where EXPECT could report up to 300 of them.
    for (int i = 1; i <= MAX_SPRITES; ++i) ASSERT_EQ(int(ActiveSprites(i).Active), 0) << i;
    for (int i = 1; i <= MAX_GROUND; ++i) ASSERT_EQ(int(GroundSprites(i).Active), 0) << i;
    for (int i = 1; i <= MAX_POWERUPS; ++i) ASSERT_EQ(int(PowerUpSprites(i).Active), 0) << i;
    for (int i = 1; i <= MAX_PROJECTILES; ++i) ASSERT_EQ(int(ProjectileSprites(i).Active), 0) << i;
    for (int i = 1; i <= MAX_LASERS; ++i) ASSERT_EQ(int(LaserSprites(i).Active), 0) << i;
    EXPECT_EQ(int(ActiveSprites(0).Active), 1);  // slot 0 is never touched
    // Freeing clears Active and leaves the other fields, so old values stay in a free slot until a
    // creation overwrites them. Code that reads a record must check Active first.
    EXPECT_EQ(int(ActiveSprites(50).Score), 7);
    EXPECT_EQ(GroundSprites(300).PosX, 3);
    EXPECT_EQ(LaserSprites(50).PosY, 9);
    // The beam's state is kept outside the tables, so emptying them would not reset it; both flags
    // have to be cleared as well.
    EXPECT_EQ(int(SpecialActive), 0);
    EXPECT_EQ(int(BeamRunning), 0);
    EXPECT_EQ(Game.SubData.trimmed(), "KillAllSprites-X");
}
