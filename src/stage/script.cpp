// The one-second script tick: flow words, reading the next script line,
// commands and spawn lines in 11 lanes.
#include "stage/stage.h"

#include "shell/records.h"
#include "shell/shell.h"
#include "sprites/sprites.h"

#include <cctype>
#include <cmath>
#include <string>

namespace {

// One row of the spawn table. x: 'R' ResX, 'G' the ground column, 'B' a
// boss position (ResX minus bossOffset); y: 'L' the lane, 'M' mid-screen.
struct SpawnRow {
    // The script character that selects this row; upper and lower case differ.
    char ch;
    const char* name;
    char x;
    // Counts only when x is 'B'. An offset of 100 on a 1280 wide screen puts the boss at 1180, so
    // with Size 100 its box ends at the screen edge.
    int bossOffset;
    char y;
    float speedX, speedY, size, grow, sound, mode, loops;
    // Handed to SpriteInit as it stands; the value 2 also makes RunSpawnLine look up a free ground
    // slot.
    int slot;
    float frameDelay, health, score;
};

// The first row with a matching character wins, so characters must stay unique. Names may repeat:
// 'Q' and 'E' both create "Dirt7", with health 9999 and 0.
constexpr SpawnRow kSpawnTable[] = {
    {'1', "Ship0", 'R', 0, 'L', -1.5f, 0, 20, 0, 0, 3, 99, 0, 15, 1, 5},
    {'2', "Ship1", 'R', 0, 'L', -1.5f, 0, 20, 0, 0, 1, 0, 0, 0, 1, 10},
    {'3', "Ship2", 'R', 0, 'L', -1.5f, 0, 20, 0, 0, 1, 0, 0, 0, 1, 10},
    {'4', "Ship3", 'R', 0, 'L', -20, 3, 20, 0, 0, 1, 0, 0, 0, 1, 25},
    {'5', "Ship4", 'R', 0, 'L', -3, 4, 20, 0, 0, 1, 0, 0, 0, 2, 20},
    {'6', "Ship5", 'R', 0, 'L', -3, 4, 20, 0, 0, 1, 0, 0, 0, 2, 20},
    {'7', "Ship6", 'R', 0, 'L', -3, 4, 20, 0, 0, 1, 0, 0, 0, 2, 20},
    {'8', "Ship7", 'R', 0, 'L', -3, 4, 20, 0, 0, 1, 0, 0, 0, 3, 30},
    {'9', "Ship8", 'R', 0, 'L', -3, 4, 20, 0, 0, 1, 0, 0, 0, 3, 30},
    {'G', "Dirt5", 'G', 0, 'L', -1.5f, 0, 50, 0, 0, 1, 0, 2, 0, 9999, 0},
    {'Q', "Dirt7", 'G', 0, 'L', -1.5f, 0, 50, 0, 0, 1, 0, 2, 0, 9999, 0},
    {'W', "Dirt9", 'G', 0, 'L', -1.5f, 0, 50, 0, 0, 1, 0, 2, 0, 9999, 0},
    {'A', "Dirt1", 'G', 0, 'L', -1.5f, 0, 50, 0, 0, 1, 0, 2, 0, 9999, 0},
    {'S', "Dirt3", 'G', 0, 'L', -1.5f, 0, 50, 0, 0, 1, 0, 2, 0, 9999, 0},
    {'D', "Dirt6", 'G', 0, 'L', -1.5f, 0, 50, 0, 0, 1, 0, 2, 0, 20, 0},
    {'T', "Dirt8", 'G', 0, 'L', -1.5f, 0, 50, 0, 0, 1, 0, 2, 0, 0, 0},
    {'B', "Dirt2", 'G', 0, 'L', -1.5f, 0, 50, 0, 0, 1, 0, 2, 0, 0, 0},
    {'E', "Dirt7", 'G', 0, 'L', -1.5f, 0, 50, 0, 0, 1, 0, 2, 0, 0, 0},
    {'O', "DirtO", 'G', 0, 'L', -1.5f, 0, 50, 0, 0, 1, 0, 2, 0, 1, 0},
    {'L', "DirtL", 'G', 0, 'L', -1.5f, 0, 50, 0, 0, 1, 0, 2, 0, 1, 0},
    {'0', "DirtK", 'G', 0, 'L', -1.5f, 0, 50, 0, 0, 1, 0, 2, 0, 1, 0},
    {'!', "Boss1", 'B', 100, 'M', 0, 4, 100, 0, 0, 1, 0, 20, 0, 100, 100},
    {'@', "Boss2", 'B', 100, 'M', 0, 4, 100, 0, 0, 1, 0, 20, 0, 100, 300},
    {'#', "Boss3", 'B', 175, 'M', 0, 4, 125, 0, 0, 1, 0, 20, 0, 100, 500},
    {'$', "Boss4", 'B', 175, 'M', 4, 4, 125, 0, 0, 1, 0, 20, 0, 150, 500},
    {'+', "Trig+", 'G', 0, 'L', -1.5f, 0, 0, 0, 1, 1, 0, 2, 0, 1, 0},
    {'-', "Trig-", 'R', 0, 'L', -1.5f, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0},
};

// Looks the rock up by its character, so rows can be reordered freely. The last return is reached
// only if the '0' row is removed.
const SpawnRow& RockRow() {
    for (const SpawnRow& r : kSpawnTable)
        if (r.ch == '0') return r;
    return kSpawnTable[0];
}

// Turns the row's position codes into coordinates; everything else goes to SpriteInit unchanged.
void Spawn(const SpawnRow& r, float groundX, float laneY) {
    float x = r.x == 'R' ? float(Game.ResX) : r.x == 'G' ? groundX : float(Game.ResX - r.bossOffset);
    float y = r.y == 'L' ? laneY : std::floor(Game.ResY / 2.0f);
    SpriteInit(x, y, r.speedX, r.speedY, r.name, r.size, r.grow, r.sound, r.mode, r.loops,
               r.slot, r.frameDelay, r.health, r.score);
}

bool BackRockOn() { return Game.BackRock == 1.0f; }

// One spawn line: each of the first 11 characters acts in its own lane.
void RunSpawnLine(float laneHeight, float groundX, int& reserved) {
    // Lane 1 is the lowest. With ResY 720 a lane is 65 high, which puts lane 1 at y 684 and lane
    // 11 at y 34.
    for (int lane = 1; lane <= 11; ++lane) {
        char ch = Player1.SpawnData.c[lane - 1];
        if (ch == '0' && !BackRockOn()) continue;
        const SpawnRow* row = nullptr;
        for (const SpawnRow& r : kSpawnTable)
            if (r.ch == ch) {
                row = &r;
                break;
            }
        // A character without a row, such as a space, leaves its lane empty.
        if (!row) continue;
        float laneY = 29 + (Game.ResY - lane * laneHeight);
        // Asked before Spawn, while the slot is still free, and only for the first such tile of
        // the line. ScriptTick keeps it to find that tile again.
        if (row->slot == 2 && reserved == 0) reserved = FindEmptySprite("Ground");
        Spawn(*row, groundX, laneY);
        // Ships 1 to 4 carry rock behind them while background rock is on.
        if (ch >= '1' && ch <= '4' && BackRockOn()) Spawn(RockRow(), groundX, laneY);
    }
}

}  // namespace

bool AnySpriteActive() {
    for (int i = 1; i <= Game.MaxSprites; ++i)
        if (ActiveSprites(i).Active == 1) return true;
    return false;
}

bool AnyGroundActive() {
    for (int i = 1; i <= Game.MaxGround; ++i)
        if (GroundSprites(i).Active == 1) return true;
    return false;
}

// SpawnData still holds the line read on an earlier tick, so a flow word acts one tick after it is
// read. While Wait is 1 no new line replaces it, and the same word is tested again every tick.
void ScriptTick() {
    float laneHeight = std::floor(Game.ResY / 11.0f);
    // Used while no ground slot has been remembered: new ground then starts at the right screen
    // edge.
    float groundX = Game.ResX;
    int reserved = 0;

    std::string current = Player1.SpawnData.trimmed();
    if (current == "wait") {
        Player1.Wait = 0;
        bool sprites = AnySpriteActive(), ground = AnyGroundActive();
        bool easing = Game.ScrollSpeed != Game.SpeedRequested;
        if (sprites || ground || easing) Player1.Wait = 1;
    } else if (current == "wait-g") {
        // Unlike "wait", this does not look at ground tiles, so the script can go on while ground
        // is still scrolling.
        Player1.Wait = 0;
        bool sprites = AnySpriteActive();
        bool easing = Game.ScrollSpeed != Game.SpeedRequested;
        if (sprites || easing) Player1.Wait = 1;
    } else if (current == "end") {
        if (Game.DesignerMode == 1) GameOver();
        // Also stops the reading step below in this same tick, so the stage name taken next is the
        // last field read here.
        Player1.LevelExit = 1;
        Game.StageFile = file_input_text(1);
        timer_control(ScriptTimer, TIMER_OFF);
    } else if (current == "gameover") {
        Player1.GameComplete = 1;
        GameOver();
    }

    // New ground is placed from where the remembered tile has moved to since. A tile at PosX 1270
    // with Size 50 gives 1319, whatever the screen width.
    if (LastGroundSlot != 0) {
        GroundSprite& last = GroundSprites(int(LastGroundSlot));
        groundX = last.PosX + last.Size - 1;
    }

    if (Player1.Wait == 0 && Player1.LevelExit == 0) {
        Player1.SpawnData = file_input_text(1);
        // Counts only ticks that read on, so time spent waiting is missing from the TIME that
        // "var" compares.
        Game.StageClock += 1;
        // Commands are recognised in either case, flow words only in lower case. A spawn line
        // whose first three lanes are S, E and T would be taken as "set".
        std::string word = Player1.SpawnData.left(3);
        for (char& ch : word) ch = char(std::tolower((unsigned char)ch));
        std::string line = Player1.SpawnData.trimmed();
        if (word == "rnd") {
            // GotoFileLine leaves the line it reaches in SpawnData, where the next tick looks for
            // a flow word.
            GotoFileLine(ScriptRnd(line));
        } else if (word == "var") {
            GotoFileLine(ScriptVar(line));
        } else if (word == "set") {
            ScriptSet(line);
        } else {
            RunSpawnLine(laneHeight, groundX, reserved);
        }
        // A line without ground keeps the earlier slot, so later ground still lines up with the
        // last remembered tile.
        if (reserved != 0) LastGroundSlot = reserved;
    }
}
