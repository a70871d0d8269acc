// The stage file: opening a stage, reading its header and jumping to a line.
// The stage file is always file number 1.
#include "stage/stage.h"

#include "shell/records.h"
#include "shell/shell.h"

#include <cctype>
#include <string>

namespace {

std::string Upper(std::string s) {
    for (char& ch : s) ch = char(std::toupper((unsigned char)ch));
    return s;
}

void OpenStageFile() { file_open(Game.StageFile.trimmed(), FILE_INPUT, 1); }

}  // namespace

void StartStage() {
    GetReady();
    file_close(1);
    OpenStageFile();
    LoadStageHeader();
    timer_delay(5);
    FadeOut();
    timer_control(ScriptTimer, TIMER_ON);
}

void LoadStageHeader() {
    if (Game.GroundTexturesLoaded == 1) {
        Game.SubData = "Clearing Ground Images";
        for (int n = 1; n <= 12; ++n) image_free(TileImages(n));
        Game.GroundTexturesLoaded = 0;
    }
    Game.SubData = "Loading Level File";
    std::string tune = file_input_text(1);
    if (Game.LevelMusicLoaded == 0) {
        Music("Music\\" + tune, "Insert");
        Music("Intro", "Stop");
        Game.LevelMusicLoaded = 1;
    } else {
        // The tune of this stage is open already (a respawn): start it over.
        // The intro tune stops too: after Boss4's death it loops until a
        // header stops it, and would otherwise play on with the level tune.
        Music("Level", "Stop");
        Music("Boss", "Stop");
        Music("Intro", "Stop");
    }
    Music("Level", "Play");

    std::string field = file_input_text(1);
    if (Upper(field) != "NONE") {
        Game.SubData = "Loading Custom Ground Texture";
        for (int n = 1; n <= 12; ++n) {
            TileImages(n) = image_load(field);
            field = file_input_text(1);  // after the 12th: the dropped field
        }
        Game.GroundTexturesLoaded = 1;
    }
    Game.StageClock = 0;
    Game.SubData = "Level Config Loaded";
}

void GotoFileLine(const float& Line) {
    Game.SubData = "GotoFileLine: " + Str(Line);
    if (Line == 0) {
        Player1.SpawnData = file_input_text(1);
    } else {
        file_close(1);
        OpenStageFile();
        for (double i = 1; i <= Line; i += 1) Player1.SpawnData = file_input_text(1);
    }
    Game.SubData = "-GotoFileLine";
}
