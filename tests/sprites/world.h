// A small sprite world for in-process tests: the layer in test mode, a
// 1280 x 720 screen, the standard table limits, empty tables, and one tiny
// picture standing in for every picture so drawing never fails.
#pragma once

#include <gtest/gtest.h>

#include "common/test_sounds.h"
#include "common/world_base.h"
#include "platform/testing.h"
#include "shell/records.h"
#include "sprites/sprites.h"

#include <cstdio>
#include <string>
#include <vector>


template <class T>
void FillPictures(T& table, int32_t picture) {
    for (int i = 1; i <= T::high; ++i) table(i) = picture;
}

class SpriteWorld : public ::testing::Test {
protected:
    static constexpr int W = world::W, H = world::H;
    // Every stand-in picture is filled with this colour.
    static constexpr uint32_t kPictureColour = 0xFF2468ACu;

    void SetUp() override {
        rtl_test_init();
        world::ResetWorld();

        // Layers stay alive between tests (the layer keeps images).
        static int32_t collision = 0, sprite = 0, screen = 0, picture = 0;
        if (collision == 0) {
            collision = image_new(W, H, 32);
            sprite = image_new(W, H, 32);
            screen = image_new(W, H, 32);
            picture = image_new(4, 4, 32);
            uint32_t* px = image_pixels(picture);
            std::fill(px, px + 16, kPictureColour);
        }
        CollisionLayer = collision;
        SpriteLayer = sprite;
        ScreenImage = screen;
        Picture = picture;
        ClearLayer(CollisionLayer);
        ClearLayer(SpriteLayer);
        FillPictures(AsteroidImages, picture);
        FillPictures(BallImages, picture);
        FillPictures(Boss2Images, picture);
        FillPictures(Health1Images, picture);
        FillPictures(Health5Images, picture);
        FillPictures(SpeedImages, picture);
        FillPictures(SpecialPickupImages, picture);
        FillPictures(LifeImages, picture);
        FillPictures(ShipImages, picture);
        FillPictures(Explosion1Images, picture);
        FillPictures(Explosion2Images, picture);
        FillPictures(TeleportImages, picture);
        FillPictures(ShrapImages, picture);
        FillPictures(TileImages, picture);
        FillPictures(FlameImages, picture);
        FillPictures(PlayerImages, picture);
        FillPictures(Laser3Images, picture);
        FillPictures(LightningImages, picture);
        FillPictures(SpecialBeamImages, picture);
        Boss1Image = LaserImage = Laser4Image = picture;
        image_set_dest(SpriteLayer);
        image_set_source(ScreenImage);
    }

    static void ClearTables() { world::ClearTables(); }
    static void ClearLayer(int32_t layer) { world::ClearLayer(layer); }

    // Pixel of a layer, ARGB.
    static uint32_t Pixel(int32_t layer, int x, int y) { return image_pixels(layer)[y * W + x]; }
    static uint32_t Rgb(int r, int g, int b) { return world::Rgb(r, g, b); }
    static int CountColour(int32_t layer, uint32_t colour) { return world::CountColour(layer, colour); }

    static int CountActive() {
        int n = 0;
        for (int i = 1; i <= MAX_SPRITES; ++i) n += ActiveSprites(i).Active == 1;
        return n;
    }
    static int CountProjectiles(const char* name = nullptr) {
        int n = 0;
        for (int i = 1; i <= MAX_PROJECTILES; ++i)
            n += ProjectileSprites(i).Active == 1 && (!name || ProjectileSprites(i).Name == name);
        return n;
    }

    // A live ground tile of this kind, half size 50 by 33, scrolling at -1.5.
    static GroundSprite& Tile(int slot, int kind, float x, float y, int health = 9999) {
        GroundSprite& g = GroundSprites(slot);
        g = GroundSprite{};
        g.Active = 1;
        g.PosX = x;
        g.PosY = y;
        g.HalfHeight = 33;
        g.Size = 50;
        g.Health = health;
        g.Speed = -1.5f;
        g.Frame = kind;
        return g;
    }

    // Feeds the generator n values that make every Chance test fail.
    static void FeedMisses(int n) { rand_test_feed(std::vector<float>(size_t(n), 0.999f)); }

    int32_t Picture = 0;
};
