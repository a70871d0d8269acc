// The error report "Error.txt": what went wrong, where, and the game state.
#include "shell/records.h"
#include "shell/shell.h"

#include <cmath>
#include <map>
#include <string>

namespace {

const char* const MainUnit = "Brindlewake2";

// Report units by routine, as the report has always named them.
const std::map<std::string, std::string>& UnitOfRoutine() {
    static const std::map<std::string, std::string> units = [] {
        std::map<std::string, std::string> m;
        auto add = [&m](const char* unit, std::initializer_list<const char*> routines) {
            for (const char* r : routines) m[r] = unit;
        };
        add("", {"GameMain", "MainFlow", "PlayGame", "ErrorHandler"});
        add("Main", {"StartUp"});
        add("LeaderClient", {"DownloadLeaderboard", "Disconnect", "ConnectToServer", "SubmitScore"});
        add("ipcommsg", {"SendMsg", "GetMsg"});
        add("Audio", {"LoadMusic", "Music", "LoadSounds", "PlaySound"});
        add("Error", {"ErrorDump", "ErrorText"});
        add("Graphics", {"FadeOut", "GetReady", "Credits", "ComposeFrame", "TitleScreen",
                         "GameOver", "DrawOverlay", "MoveStars"});
        add("Sprite", {"UpdateSpriteTables", "KillAllSprites", "TitleLaserTimer", "UpdateBoss",
                       "UpdateEnemyShip", "MoveProjectiles", "MoveLasers", "MovePowerUps",
                       "DrawGroundCollision", "LoadImages", "FindEmptySprite", "FireLasers",
                       "ScrollGround", "UpdateGroundTiles", "SpriteInit", "UpdateSprites",
                       "UpdatePods", "UpdatePlayer"});
        add("Misc", {"SlowGround", "Init", "ResetPlayer", "StartStage", "DropPowerUp",
                     "AnySpriteActive", "AnyGroundActive", "Chance", "ScriptRnd", "GotoFileLine",
                     "StartRespawnDelay", "SetupTimers", "RespawnPlayer", "GenerateShrapnel",
                     "LoadStageHeader", "RandomValue", "FindClearY", "ScriptSet", "ScriptTick",
                     "ScriptVar", "PlayerProbe", "SaveSettings", "FillStars"});
        return m;
    }();
    return units;
}

// The bare routine name of a compiler's function signature:
// "void MoveStars()" or "MoveStars()::<lambda(int)>" give "MoveStars".
std::string RoutineName(const std::string& signature) {
    size_t open = signature.find('(');
    std::string head = signature.substr(0, open);
    size_t cut = head.find_last_of(" :*&");
    return cut == std::string::npos ? head : head.substr(cut + 1);
}

// Helpers of a subsystem that the table does not name belong to the unit
// of their subsystem's folder.
std::string UnitOfFile(const std::string& file) {
    static const std::pair<const char*, const char*> folders[] = {
        {"/sprites/", "Sprite"}, {"/player/", "Sprite"}, {"/enemies/", "Sprite"},
        {"/stage/", "Misc"},     {"/leaderboard/", "LeaderClient"}};
    for (auto& [folder, unit] : folders)
        if (file.find(folder) != std::string::npos) return unit;
    if (file.find("error_report") != std::string::npos) return "Error";
    if (file.find("graphics") != std::string::npos) return "Graphics";
    if (file.find("audio") != std::string::npos) return "Audio";
    return "";
}

std::string Num(float v) { return Str(v) + " "; }
std::string Num(Int16 v) { return Str(v) + " "; }

// One space, then on to the next print zone (columns 1, 15, 29, ...).
void Zone(std::string& line) {
    line += ' ';
    while (line.size() % 14 != 0) line += ' ';
}

void Write(const std::string& line) { file_print(9, line); }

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

std::string ReportUnit(const std::string& function, const std::string& file) {
    auto& units = UnitOfRoutine();
    auto found = units.find(RoutineName(function));
    if (found != units.end()) return found->second;
    return UnitOfFile(file);
}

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

void ErrorDump() {
    float code = error_code();
    std::string unit = ReportUnit(error_function(), error_file());
    int line = error_line();

    // An error while Init makes the layers comes before there is a frame
    // image to show the message on; the report is written all the same.
    if (FrameImage != 0 && FrameImage != -1) {
        image_set_dest(FrameImage);
        screen_clear();
        screen_select(FrameImage);
        screen_print("Error Dumped to Error.txt");
    }

    file_open("Error.txt", FILE_OUTPUT, 9);
    Write("Error Timestamp " + sys_date_text() + " : " + sys_time_text());
    Write("");
    Write("Error Code:" + Num(code) + "in source file: " + (unit.empty() ? MainUnit : unit) +
          " on line:" + Num(float(line)));
    Write(ErrorText(code));
    Write("");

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
    Write("Sub Data: " + Game.SubData.str());
    Write("");
    Write("Active Sprite Dump:");
    Write("Player Posx:" + Num(Player1.PosX) + "PosY:" + Num(Player1.PosY) + "Frame:" +
          Num(Player1.Frame));
    Write("");

    for (int i = 1; i <= Game.MaxSprites; i++) {
        ActiveSprite& s = ActiveSprites(i);
        l = "Sprite:" + Num(float(i));
        Zone(l);
        l += "Name: " + s.Name.str();
        Zone(l);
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
    for (int i = 1; i <= Game.MaxPowerUps; i++) ShortLine(i, PowerUpSprites(i));

    Write("");
    Write("");
    Write("Projectile Sprite Dump:");
    for (int i = 1; i <= Game.MaxProjectiles; i++) ShortLine(i, ProjectileSprites(i));

    file_close(9);
    sys_end_with_prompt();
}
