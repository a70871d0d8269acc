// Shared helpers of the shell tests: a scratch game folder, the layer set up
// in-process, fresh records, and a handler that turns errors into exceptions.
#pragma once

#include "platform/platform.h"
#include "platform/testing.h"
#include "shell/records.h"
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

struct RaisedError {
    int code;
};

inline void ThrowingHandler() { throw RaisedError{error_code()}; }

inline std::string ReadWhole(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteWhole(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

inline std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            if (start < text.size()) lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
}

// A scratch folder that goes away with the test.
struct ScratchDir {
    fs::path path;
    ScratchDir() {
        std::string tmpl = (fs::temp_directory_path() / "bw2shell.XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // Links the game data folders in, so pictures, sounds and stages load.
    void LinkGameData() const {
        for (const char* sub : {"Images", "Sounds", "Music", "Stages", "Textures"}) {
            fs::path from = fs::path(BW2_GAME_DIR) / sub;
            if (fs::exists(from)) fs::create_directory_symlink(from, path / sub);
        }
    }
};

// Every record back to its state before start-up.
inline void ClearRecords() {
    Game = GameState{};
    Player1 = PlayerState{};
    ClipRect = PointerRect{};
    CollisionDetector = SpecialActive = HudStep = LastGroundSlot = TriggerFlag = GameNumber = 0;
    ServerHandle = 0;
    ServerAddress.clear();
    for (int i = 0; i <= MAX_SPRITES; i++) ActiveSprites(i) = ActiveSprite{};
    for (int i = 0; i <= MAX_GROUND; i++) GroundSprites(i) = GroundSprite{};
    for (int i = 0; i <= MAX_POWERUPS; i++) PowerUpSprites(i) = PowerUpSprite{};
    for (int i = 0; i <= MAX_PROJECTILES; i++) ProjectileSprites(i) = ProjectileSprite{};
    for (int i = 0; i <= MAX_LASERS; i++) LaserSprites(i) = LaserSprite{};
    for (int i = 0; i <= 45; i++) Stars(i) = Star{};
}

// The seven layers at the given size, as Init makes them.
inline void MakeLayers(int w, int h) {
    Game.ResX = w;
    Game.ResY = h;
    Game.ImageMode = 32;
    for (int32_t* layer : {&TextLayer, &ScreenImage, &SpriteLayer, &StarLayer, &FrameImage,
                           &CollisionLayer, &LeaderboardLayer})
        *layer = image_new(w, h, 32);
    screen_select(ScreenImage);
    image_set_dest(ScreenImage);
}

inline uint32_t PixelAt(int32_t image, int x, int y) {
    return image_pixels(image)[size_t(y) * size_t(image_width(image)) + size_t(x)];
}

// Whole ten-line configuration file, lines ended by CR LF.
inline std::string ConfigText(const std::vector<std::string>& lines) {
    std::string text;
    for (auto& l : lines) text += l + "\r\n";
    return text;
}

inline void FreeLayers() {
    for (int32_t* layer : {&TextLayer, &ScreenImage, &SpriteLayer, &StarLayer, &FrameImage,
                           &CollisionLayer, &LeaderboardLayer}) {
        if (image_pixels(*layer)) image_free(*layer);
        *layer = 0;
    }
}
