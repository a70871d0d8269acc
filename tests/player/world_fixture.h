// A small game world for in-process tests of the player and the stage
// script: the layer in test mode, a 1280 x 720 screen with all seven layers,
// the standard table limits, empty tables, and tiny stand-in pictures (one
// colour each, so a test can tell which picture was drawn where).
#pragma once

#include <gtest/gtest.h>

#include "common/test_sounds.h"
#include "common/world_base.h"
#include "platform/testing.h"
#include "shell/records.h"
#include "sprites/sprites.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>


class GameWorld : public ::testing::Test {
protected:
    static constexpr int W = world::W, H = world::H;
    static constexpr uint32_t kBlack = world::kBlack;

    void SetUp() override {
        Home = std::filesystem::path(testing::TempDir()) / "bw2_play_world";
        std::filesystem::create_directories(Home);
        rtl_test_init(Home.string());
        world::ResetWorld();
        Game.StarsOn = 1;
        Player1.MaxHealth = 20;
        Player1.Health = 10;
        Player1.Lives = 3;
        Player1.WeaponLevel = 1;
        Player1.Frame = 1;
        Player1.FlameFrame = 1;
        Player1.PodFrame = 1;
        Player1.PodSwing = -35;
        LastGroundSlot = 0;
        for (int n = 0; n <= 20; ++n) Sounds(n) = 0;
        // Four timers that only count their events, in the game's order.
        for (int& f : Fired) f = 0;
        ScriptTimer = timer_new();
        RespawnTimer = timer_new();
        FireTimer = timer_new();
        TitleTimer = timer_new();
        timer_set_handler(ScriptTimer, 1, [] { ++Fired[0]; });
        timer_set_handler(RespawnTimer, 5, [] { ++Fired[1]; });
        timer_set_handler(FireTimer, 0.1, [] { ++Fired[2]; });
        timer_set_handler(TitleTimer, 2, [] { ++Fired[3]; });

        // Layers and pictures stay alive between tests (the layer keeps images).
        static bool made = false;
        static int32_t layers[7];
        static std::vector<int32_t> pictures;
        if (!made) {
            for (int32_t& l : layers) l = image_new(W, H, 32);
            for (int i = 0; i < 64; ++i) {
                int32_t p = image_new(4, 4, 32);
                uint32_t* px = image_pixels(p);
                std::fill(px, px + 16, PictureColour(i));
                pictures.push_back(p);
            }
            made = true;
        }
        TextLayer = layers[0];
        ScreenImage = layers[1];
        SpriteLayer = layers[2];
        StarLayer = layers[3];
        FrameImage = layers[4];
        CollisionLayer = layers[5];
        LeaderboardLayer = layers[6];
        Pictures = pictures;
        ClearLayer(CollisionLayer);
        ClearLayer(SpriteLayer);
        // Picture i of a table that tests tell apart gets colour 20 + i.
        for (int i = 1; i <= 17; ++i) SpecialBeamImages(i) = Pictures[20 + i];
        for (int i = 1; i <= 7; ++i) Laser3Images(i) = Pictures[40 + i];
        for (int i = 1; i <= 10; ++i) LightningImages(i) = Pictures[50 + i];
        for (int i = 1; i <= 7; ++i) PlayerImages(i) = Pictures[10 + i];
        for (int i = 1; i <= 4; ++i) FlameImages(i) = Pictures[1];
        Fill(AsteroidImages);
        Fill(BallImages);
        Fill(Boss2Images);
        Fill(Boss3Images);
        Fill(Boss4Images);
        Fill(Health1Images);
        Fill(Health5Images);
        Fill(SpeedImages);
        Fill(SpecialPickupImages);
        Fill(LifeImages);
        Fill(ShipImages);
        Fill(Explosion1Images);
        Fill(Explosion2Images);
        Fill(TeleportImages);
        Fill(ShrapImages);
        Fill(TileImages);
        Fill(StarImages);
        Boss1Image = LaserImage = Laser4Image = Pictures[0];
        image_set_dest(SpriteLayer);
        image_set_source(ScreenImage);
    }

    static uint32_t PictureColour(int i) { return 0xFF000000u | uint32_t(0x10 + i) << 16 | 0x8080u; }

    template <class T>
    void Fill(T& table) {
        for (int i = 1; i <= T::high; ++i) table(i) = Pictures[0];
    }

    static void ClearTables() { world::ClearTables(); }
    static void ClearLayer(int32_t layer) { world::ClearLayer(layer); }
    static uint32_t Pixel(int32_t layer, int x, int y) { return image_pixels(layer)[y * W + x] | kBlack; }
    static uint32_t Rgb(int r, int g, int b) { return world::Rgb(r, g, b); }
    // Paints a box of the collision layer directly, corners inclusive.
    static void Paint(int x1, int y1, int x2, int y2, uint32_t colour) {
        uint32_t* px = image_pixels(CollisionLayer);
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (x >= 0 && x < W && y >= 0 && y < H) px[y * W + x] = colour;
    }
    static void Dot(int x, int y, uint32_t colour) { Paint(x, y, x, y, colour); }
    static uint32_t GroundColourOf(int slot) { return Rgb(slot / 256, 10, slot % 256); }
    static int CountColour(int32_t layer, uint32_t colour) { return world::CountColour(layer, colour); }

    // Active records with this name.
    static std::vector<int> ActiveNamed(const char* name) {
        std::vector<int> slots;
        for (int i = 1; i <= MAX_SPRITES; ++i)
            if (ActiveSprites(i).Active == 1 && ActiveSprites(i).Name == name) slots.push_back(i);
        return slots;
    }


    // Writes a text file into the test's home folder, lines ended CR LF.
    void WriteFile(const std::string& name, const std::vector<std::string>& lines) {
        std::filesystem::path p = Home / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream f(p, std::ios::binary);
        for (const std::string& l : lines) f << l << "\r\n";
    }

    // Events of the script, respawn, fire and title timers.
    static inline int Fired[4] = {};
    std::filesystem::path Home;
    std::vector<int32_t> Pictures;
};
