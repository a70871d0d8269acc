// The error report "Error.txt": what went wrong, where, and the game state.
#include "shell/records.h"
#include "shell/shell.h"

#include <cmath>
#include <map>
#include <string>

namespace {

// Printed in place of an empty unit. ReportUnit returns "" both for the routines listed under ""
// and for names the table lacks, and ErrorDump then puts this name in the report.
const char* const MainUnit = "Brindlewake2";

// The report's unit of every routine of the game. Each unit's first row
// holds the routines the report names for that unit, the rows after it their helpers.
// The layer records a routine by its bare name ("MoveStars"; a template
// without its arguments), so one name stands for every routine of that name.
// It records a lambda as "operator()": the game's only lambdas are steps of
// TitleScreen and Credits, so that name is a "Graphics" one. A name missing
// here is reported in the main unit; the report's test finds every routine of
// the game's sources in this table.
struct UnitRoutines {
    const char* unit;
    // The list owns no copy of the names. It points at a backing array that lives as long as the
    // row it initialises, which is the whole run because UnitTable is static. A row built as a
    // temporary and then copied would be left pointing at a dead array.
    std::initializer_list<const char*> routines;
};
// Several rows may carry the same unit. Order matters only for a name listed twice: UnitsByRoutine
// assigns in table order, so the later row wins.
const UnitRoutines UnitTable[] = {
    {"", {"main", "GameMain", "MainFlow", "PlayGame", "ErrorHandler"}},
    {"", {"SteerShip", "StageExit", "EaseScroll", "QuitKeyHeld"}},

    {"Main", {"StartUp"}},

    {"LeaderClient", {"DownloadLeaderboard", "Disconnect", "ConnectToServer", "SubmitScore"}},
    {"LeaderClient", {"HandshakeAnswer", "Send", "SendGameNumber", "Printable", "NumberOf"}},

    {"ipcommsg", {"SendMsg", "GetMsg"}},
    {"Audio", {"LoadMusic", "Music", "LoadSounds"}},
    // An error in PlaySound's table index is its caller's statement.
    {"Audio", {"PlaySound", "OpenStageTune"}},

    {"Error", {"ErrorDump", "ErrorText"}},
    {"Error", {"ReportUnit", "ReportUnitTable", "UnitsByRoutine", "Num", "Zone", "Write",
               "ShortLine"}},

    {"Graphics", {"FadeOut", "GetReady", "Credits", "ComposeFrame", "TitleScreen", "GameOver",
                  "DrawOverlay", "MoveStars"}},
    {"Graphics", {"operator()", "Black", "StarHalfSize", "StarSpeed"}},

    {"Sprite", {"UpdateSpriteTables", "KillAllSprites", "TitleLaserTimer", "UpdateBoss",
                "UpdateEnemyShip", "MoveProjectiles", "MoveLasers", "MovePowerUps",
                "DrawGroundCollision", "LoadImages", "FindEmptySprite", "FireLasers",
                "ScrollGround", "UpdateGroundTiles", "SpriteInit", "UpdateSprites", "UpdatePods",
                "UpdatePlayer"}},
    // the sprite world
    {"Sprite", {"IsLaserName", "IsActiveName", "IsGroundName", "IsPowerUpName", "IsProjectileName",
                "TileKind", "FirstFree", "FreeSlot", "GroupOfSelector", "Explosion1", "Explosion2",
                "Explosion3", "Trigger", "Visible", "Triangle", "ShapeOf", "Opaque", "TileRows",
                "RockCovered", "GroundSlotOf", "GroundColour", "Load", "LoadRow", "PowerUpKindOf",
                "GiveHeal1", "GiveHeal5", "GiveUpgrade", "GiveSpecialCharge", "GiveLife",
                "EnemyShip", "Blast", "LoopedBlast", "HitFlash", "Burst"}},
    // the player's ship and shots
    {"Sprite", {"PodMeetsGround", "FillBox", "KindOf", "MoveShot", "BeamBlast", "MoveBeam", "Flash",
                "HitExplosion", "SmallFlash", "GroundFlash", "ReadProbe", "FirstPass",
                "HitShipOrPod", "MoveBall", "MoveLaser4", "MoveBossBeam", "MoveDebris",
                "MoveMetalDebris", "MoveRockDebris", "ShootBall1", "ShootLase3", "ShootLase4",
                "ShootLaser", "ShootSpecialBeam"}},
    // the enemy ships
    {"Sprite", {"VerticalPatrol", "TrackPlayerY", "DrawInSquare", "PaintCollisionBox", "Move",
                "Retire", "Death", "StillHere", "Draw", "ShotY", "Lase4", "Ball1", "Ship1", "Ship2",
                "Ship3", "Ship4", "Ship5", "Ship6", "Ship7", "Ship8", "Asteroid"}},
    // the bosses
    {"Sprite", {"BossStart", "BossDeath", "PartDeath", "SeparationBlast", "Expl2", "Start", "UpdateBoss1",
                "UpdateBoss2", "UpdateBoss2Turret", "TurretPhase", "OpenPhase", "UpdateBoss3",
                "UpdateBoss3Front", "UpdateBoss3Part", "Half", "SlotFree", "BeamSlotFree",
                "OwnColour", "Lase3", "MaybeBeam", "MaybeLaser", "DrawAttached", "DrawExposed",
                "RunShielded", "RunPause", "RunSplit", "RunGuarded", "RunExposed", "Slide",
                "DrawFront", "DrawPart", "UpdateBoss4", "UpdateBoss4Half", "HalfSizeFloor",
                "HalfSize", "ShieldedPhase", "ExposedPhase", "AttachedStage", "BreakingAwayStage",
                "DriftingStage", "PatrollingStage"}},

    {"Misc", {"SlowGround", "Init", "ResetPlayer", "StartStage", "DropPowerUp", "AnySpriteActive",
              "AnyGroundActive", "Chance", "ScriptRnd", "GotoFileLine", "StartRespawnDelay",
              "SetupTimers", "RespawnPlayer", "GenerateShrapnel", "LoadStageHeader", "RandomValue",
              "FindClearY", "ScriptSet", "ScriptTick", "ScriptVar", "PlayerProbe", "SaveSettings"}},
    {"Misc", {"FillStars", "ConfigText", "ConfigNumber", "Upper", "OpenStageFile", "RockRow",
              "Spawn", "BackRockOn", "RunSpawnLine", "SplitFields", "Number"}},
};

// Flattens the rows into one entry per routine, so "MoveStars" maps to "Graphics" and "main" to
// "". The "" routines are entered as well, so a lookup in the table can tell a routine that is
// listed for the main unit from one that is missing.
std::map<std::string, std::string> UnitsByRoutine() {
    std::map<std::string, std::string> units;
    for (const UnitRoutines& row : UnitTable)
        for (const char* routine : row.routines) units[routine] = row.unit;
    return units;
}

// The blank after the number keeps it apart from the label that follows on the same line. Loop
// indices and the error line are plain ints, so callers cast them to float to pick this overload.
std::string Num(float v) { return Str(v) + " "; }
std::string Num(Int16 v) { return Str(v) + " "; }

// One space, then on to the next print zone (columns 1, 15, 29, ...).
void Zone(std::string& line) {
    // The padding is measured from the start of the string, so the string must hold the whole
    // printed line from its first column. A line of 13 characters grows to 14 and stops; one of 14
    // first becomes 15 and is then filled to 28, so at least one blank always parts two fields.
    line += ' ';
    while (line.size() % 14 != 0) line += ' ';
}

// File number 9 must be open: ErrorDump opens it before its first line and closes it after the
// last.
void Write(const std::string& line) { file_print(9, line); }

// A template because the power-up and projectile records are unrelated types that share only field
// names. Any record with Name, PosX, PosY, Active and Frame fits; GroundSprite has no Name and is
// therefore written out by hand in ErrorDump.
template <class T>
void ShortLine(int i, const T& s) {
    std::string line = "Sprite:" + Num(float(i));
    Zone(line);
    line += "Name: " + s.Name.str();
    Zone(line);
    line += "PosX:" + Num(s.PosX);
    Zone(line);
    line += "PosY:" + Num(s.PosY);
    Zone(line);
    line += "Active:" + Num(s.Active);
    Zone(line);
    line += "Frame:" + Num(s.Frame);
    Write(line);
}

}  // namespace

// The map is built on the first call and kept for the rest of the run, so the returned reference
// stays valid and later calls cost nothing.
const std::map<std::string, std::string>& ReportUnitTable() {
    static const std::map<std::string, std::string> units = UnitsByRoutine();
    return units;
}

// Uses find because the table is const and a lookup must not add names. The result is a copy,
// which the caller may keep or change.
std::string ReportUnit(const std::string& routine) {
    auto& units = ReportUnitTable();
    auto found = units.find(routine);
    return found == units.end() ? "" : found->second;
}

// The codes are small whole numbers, which a float holds exactly, so comparing with == is reliable
// here. At most one test matches; with no match the text stays "" and ErrorDump writes an empty
// line in its place.
std::string ErrorText(float Code) {
    std::string text;
    if (Code == 5)
        text = "Illegal function call: A parameter passed does not match the function type or "
               "exceeds certain function limitations. See Illegal Function.";
    if (Code == 6) text = "Overflow: A numerical value has exceeded the limitations of a variable type.";
    if (Code == 9)
        text = "Subscript out of range: An array's upper or lower dimensioned boundary has been "
               "exceeded.";
    if (Code == 52)
        text = "Bad file name or number: The filename must follow the rules for filenames in the "
               "OS and use filenumbers from 1 and 255. Use FREEFILE to avoid duplicate OPEN file "
               "numbers.";
    if (Code == 55) text = "File already open: CLOSE a file to open it in a different mode.";
    if (Code == 62)
        text = "Input past end of file: Check for the end of file with EOF when reading from a "
               "file";
    if (Code == 258)
        text = "Zero or bad handle values cannot be used by the Orlan procedure creating the error.";
    return text;
}

// Takes the code, the routine and the line before it draws or opens anything, then shows a notice,
// writes the report and ends the program. It never returns, so the game does not resume after an
// error.
void ErrorDump() {
    float code = error_code();
    std::string unit = ReportUnit(error_function());
    int line = error_line();

    // An error while Init makes the layers comes before there is a frame
    // image to show the message on; the report is written all the same.
    if (FrameImage != 0 && FrameImage != -1) {
        image_set_dest(FrameImage);
        screen_clear();
        screen_select(FrameImage);
        screen_print("Error Dumped to Error.txt");
    }

    // Number 9 keeps the report apart from file number 1, which the configuration file uses and
    // which may be open when the error strikes.
    file_open("Error.txt", FILE_OUTPUT, 9);
    Write("Error Timestamp " + sys_date_text() + " : " + sys_time_text());
    Write("");
    // An empty unit becomes MainUnit here. The blank that Num leaves after the code separates it
    // from "in source file".
    Write("Error Code:" + Num(code) + "in source file: " + (unit.empty() ? MainUnit : unit) +
          " on line:" + Num(float(line)));
    Write(ErrorText(code));
    Write("");

    // The string is built up field by field, with Zone between the fields to line them up in
    // columns, and is assigned afresh for each further line.
    std::string l = "Resolution:" + Num(Game.ResX) + "x" + Num(Game.ResY);
    Zone(l);
    l += "Collision Detector:" + Num(CollisionDetector);
    Zone(l);
    l += "Scroll Speed:" + Num(Game.ScrollSpeed);
    Zone(l);
    l += "Speed Requested:" + Num(Game.SpeedRequested);
    Write(l);

    l = "Spawn Data: " + Player1.SpawnData.str();
    Zone(l);
    l += "Player1.Wait:" + Num(Player1.Wait);
    Zone(l);
    l += "Stage:" + Num(Player1.Stage);
    Zone(l);
    l += "Health:" + Num(Player1.Health);
    Write(l);
    Write("");
    // SubData is a trace left by the routines themselves. DrawOverlay, for one, sets
    // "Drawoverlay:" with the HUD step on entry and "-DrawOverlay" when it is done, so the text
    // shows whether the error came inside it or later.
    Write("Sub Data: " + Game.SubData.str());
    Write("");
    Write("Active Sprite Dump:");
    Write("Player Posx:" + Num(Player1.PosX) + "PosY:" + Num(Player1.PosY) + "Frame:" +
          Num(Player1.Frame));
    Write("");

    // The dumps run from 1 up to the limits in Game, so entry 0, which each table also has, is
    // left out. StartUp fills in the limits before MainFlow installs the handler, so they are set
    // whenever an error is served.
    for (int i = 1; i <= Game.MaxSprites; i++) {
        ActiveSprite& s = ActiveSprites(i);
        l = "Sprite:" + Num(float(i));
        Zone(l);
        l += "Name: " + s.Name.str();
        Zone(l);
        // Positions of active sprites are rounded down to whole pixels, 100.7 to 100 and -0.5 to
        // -1. The other dumps print the position as it is stored.
        l += "PosX:" + Num(std::floor(s.PosX));
        Zone(l);
        l += "PosY:" + Num(std::floor(s.PosY));
        Zone(l);
        l += "Active: " + Num(s.Active);
        Zone(l);
        l += "Frame:" + Num(s.Frame);
        Write(l);
    }

    Write("");
    Write("");
    Write("Ground Sprite Dump:");
    // Ground sprites have no name, and their health is added as a last column.
    for (int i = 1; i <= Game.MaxGround; i++) {
        GroundSprite& s = GroundSprites(i);
        l = "Sprite:" + Num(float(i));
        Zone(l);
        l += "PosX:" + Num(s.PosX);
        Zone(l);
        l += "PosY:" + Num(s.PosY);
        Zone(l);
        l += "Active:" + Num(s.Active);
        Zone(l);
        l += "Frame:" + Num(s.Frame);
        Zone(l);
        l += "Health:" + Num(s.Health);
        Write(l);
    }

    Write("");
    Write("");
    Write("Powerup Sprite Dump:");
    // Power-ups and projectiles share one line format through ShortLine, so a change there alters
    // both dumps.
    for (int i = 1; i <= Game.MaxPowerUps; i++) ShortLine(i, PowerUpSprites(i));

    Write("");
    Write("");
    Write("Projectile Sprite Dump:");
    for (int i = 1; i <= Game.MaxProjectiles; i++) ShortLine(i, ProjectileSprites(i));

    // The file is closed before the prompt, so the report is complete on disk while the program
    // still waits for the player.
    file_close(9);
    sys_end_with_prompt();
}
