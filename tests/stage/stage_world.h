// The game world of the player tests plus small stage files written by the
// test into its home folder.
#pragma once

#include "player/world_fixture.h"

#include "shell/shell.h"
#include "stage/stage.h"

class StageWorld : public GameWorld {
protected:
    // Writes the stage file and opens it as file 1, as a stage start does.
    void Stage(const std::vector<std::string>& lines, const std::string& name = "stage.txt") {
        WriteFile(name, lines);
        Game.StageFile = name;
        Player1.SpawnData = "";
        file_close(1);
        file_open(name, FILE_INPUT, 1);
    }
    // A stage without ground textures whose script is these lines.
    void Script(const std::vector<std::string>& script) {
        std::vector<std::string> lines = {"tune.mp3", "NONE"};
        lines.insert(lines.end(), script.begin(), script.end());
        Stage(lines);
        LoadStageHeader();
    }
    static std::string Tick() {
        ScriptTick();
        return Player1.SpawnData.trimmed();
    }
    static std::vector<std::string> Ticks(int n) {
        std::vector<std::string> read;
        for (int i = 0; i < n; ++i) read.push_back(Tick());
        return read;
    }
    // A w x 1 picture file the layer can load (a portable pixmap).
    void WritePicture(const std::string& name, int w) {
        std::string data = "P6\n" + std::to_string(w) + " 1\n255\n" + std::string(size_t(3 * w), '\x40');
        std::filesystem::path p = Home / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << data;
    }
    static std::vector<int> GroundNamed(int kind) {
        std::vector<int> slots;
        for (int i = 1; i <= MAX_GROUND; ++i)
            if (GroundSprites(i).Active == 1 && GroundSprites(i).Frame == kind) slots.push_back(i);
        return slots;
    }
};
