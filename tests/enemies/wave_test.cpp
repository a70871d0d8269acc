// A wave of every ship kind crossing the screen through the whole frame pass,
// with the player's ship parked: one wave is blasted, the next flies through.
#include "sprites/world.h"

#include "enemies/enemies.h"

namespace {

struct Spawn {
    const char* name;
    float speedX, speedY;
    int health, score;
};
// As the stage script spawns them.
const Spawn kWave[] = {{"Ship0", -1.5f, 0, 1, 5},  {"Ship1", -1.5f, 0, 1, 10},
                       {"Ship2", -1.5f, 0, 1, 10}, {"Ship3", -20, 3, 1, 25},
                       {"Ship4", -3, 4, 2, 20},    {"Ship5", -3, 4, 2, 20},
                       {"Ship6", -3, 4, 2, 20},    {"Ship7", -3, 4, 3, 30},
                       {"Ship8", -3, 4, 3, 30}};

void SpawnWave() {
    for (int lane = 1; lane <= 9; ++lane) {
        const Spawn& s = kWave[lane - 1];
        const float y = 29 + (720 - lane * 65);
        SpriteInit(1280, y, s.speedX, s.speedY, s.name, 20, 0, 0, s.name[4] == '0' ? 3 : 1,
                   s.name[4] == '0' ? 99 : 0, 0, s.name[4] == '0' ? 15 : 0, float(s.health),
                   float(s.score));
    }
}

int ShipsFlying() {
    int n = 0;
    for (int i = 1; i <= MAX_SPRITES; ++i)
        n += ActiveSprites(i).Active == 1 && ActiveSprites(i).Name.left(4) == "Ship";
    return n;
}

}  // namespace

using EnemyWave = SpriteWorld;

TEST_F(EnemyWave, BlastedWavePaysPassingWaveDoesNot) {
    rand_seed(4242);
    Player1.ShipDisabled = 1;  // parked off screen: never drawn, never hit
    Player1.PosX = -1000;
    Player1.PosY = 360;
    Player1.Health = 10;
    Player1.MaxHealth = 20;
    Player1.Frame = 1;
    Player1.FlameFrame = 1;
    Player1.PodFrame = 1;
    Player1.WeaponLevel = 1;

    SpawnWave();
    int shots = 0;
    for (int frame = 1; frame <= 1300; ++frame) {
        if (frame == 100) {
            // A blast over the whole screen: every ship still there is hit.
            EXPECT_EQ(ShipsFlying(), 8);  // the fast "Ship3" has already left
            for (int i = 1; i <= MAX_SPRITES; ++i)
                if (ActiveSprites(i).Name.left(4) == "Ship") ActiveSprites(i).Health = 0;
        }
        if (frame == 200) {
            EXPECT_EQ(ShipsFlying(), 0);
            EXPECT_EQ(int(Player1.Score), 5 + 10 + 10 + 20 + 20 + 20 + 30 + 30);
            EXPECT_EQ(int(Player1.Kills), 7);
            SpawnWave();
        }
        std::vector<bool> before(MAX_PROJECTILES + 1);
        for (int i = 1; i <= MAX_PROJECTILES; ++i) before[i] = ProjectileSprites(i).Active == 1;
        frame_limit(60);  // paced on the virtual clock, as the game loop is
        UpdateSpriteTables();
        for (int i = 1; i <= MAX_PROJECTILES; ++i) {
            const ProjectileSprite& p = ProjectileSprites(i);
            shots += !before[i] && p.Active == 1 && (p.Name == "Ball1" || p.Name == "Lase4");
        }
    }
    EXPECT_EQ(ShipsFlying(), 0);
    EXPECT_EQ(int(Player1.Score), 145);
    EXPECT_EQ(int(Player1.Kills), 7);
    EXPECT_EQ(int(Player1.Health), 10);
    EXPECT_GT(shots, 10);  // the second wave fired at the parked ship
    EXPECT_NEAR(rtl_test_clock(), 1300 / 60.0, 0.1);
}
