// The player's ship and its side pods: placement, screen limits, boxes in the
// collision layer, pictures, exhaust flames and the death sequence.
#include "player/player.h"

#include "shell/records.h"
#include "sprites/sprites.h"
#include "stage/stage.h"

#include <cmath>

namespace {

// Turret posts (kinds 10 to 12) give way to a pod; other ground pushes it out.
// Returns true when the pixel at (x, y) was ground and has been dealt with.
bool PodMeetsGround(float x, float y, float& podY, float step, float offset) {
    uint32_t c = image_get_pixel(x, y);
    if (image_color_green(c) != Collision::Ground) return false;
    int t = GroundSlotOf(c);
    if (GroundSprites(t).Frame > 9) {
        GroundSprites(t).Health = 0;
    } else {
        // The offset turns the row found back into a pod position. For the lower pod, row 300 with
        // offset -9 gives 291, whose collision box ends at row 300.
        podY = FindClearY(x, y, step) + offset;
    }
    return true;
}

void FillBox(float x1, float y1, float x2, float y2, int r, int g, int b) {
    draw_line(x1, y1, x2, y2, image_color_rgb(r, g, b), DRAW_FILLED);
}

}  // namespace

// Places the pods from the ship's position, then applies the screen limits, then the ground. The
// ground probes come last because they must start from the limited position.
void UpdatePods() {
    if (Player1.WeaponLevel == 5) {
        // PodSwing is negative over the swing, so one value moves both pods apart: -40 puts the
        // upper pod 40 above PosY and the lower one 55 below.
        Player1.UpperPodY = Player1.PosY + Player1.PodSwing;
        Player1.LowerPodY = Player1.PosY + std::abs(int(Player1.PodSwing)) + 15;
        if (Player1.PodSwingDir == 0) {
            Player1.PodSwing += 2;
            if (Player1.PodSwing >= -1) Player1.PodSwingDir = 1;
        } else {
            Player1.PodSwing -= 2;
            // From -1 the swing steps down to -77, turns, and climbs back to -1.
            if (Player1.PodSwing < -75) Player1.PodSwingDir = 0;
        }
    } else {
        Player1.UpperPodY = Player1.PosY - 35;
        Player1.LowerPodY = Player1.PosY + 51;
    }

    image_set_source(CollisionLayer);

    if (Player1.UpperPodY - 3 < 0) Player1.UpperPodY = 3;
    if (Player1.LowerPodY + 5 > Game.ResY) Player1.LowerPodY = Game.ResY - 5;

    // The left probe wins: the right one is read only when the left is clear.
    float left = Player1.PosX - 1, right = Player1.PosX + 34;
    float upY = Player1.UpperPodY - 3;
    if (!PodMeetsGround(left, upY, Player1.UpperPodY, 1, 0))
        PodMeetsGround(right, upY, Player1.UpperPodY, 1, 0);
    float lowY = Player1.LowerPodY + 10;
    if (!PodMeetsGround(left, lowY, Player1.LowerPodY, -1, -9))
        PodMeetsGround(right, lowY, Player1.LowerPodY, -1, -9);
}

// Health above 0 draws the living ship. Otherwise the death sequence runs once, with Dead as its
// latch.
void UpdatePlayer() {
    PlayerState& p = Player1;
    if (p.Health > 0) {
        if (p.ShipDisabled == 0) {
            if (Game.TitleMode == 0) {
                // The limits keep the collision box inside the layer: PosX 3 puts its left edge at
                // 1, and ResX - 64 its right edge at ResX - 2. A nonzero LevelExit lifts them so
                // the ship can leave the screen.
                if (p.LevelExit == 0 && p.PosX - 2 < 1) p.PosX = 3;
                if (p.LevelExit == 0 && p.PosX + 63 > Game.ResX - 1) p.PosX = Game.ResX - 64;
                if (p.LevelExit == 0 && p.PosY - 2 < 1) p.PosY = 3;
                if (p.LevelExit == 0 && p.PosY + 18 > Game.ResY - 1) p.PosY = Game.ResY - 19;
            }
            // The box goes to the collision layer for other objects' probes to find. The
            // destination must be switched back before the picture is drawn.
            image_set_dest(CollisionLayer);
            FillBox(p.PosX - 2, p.PosY - 2, p.PosX + 62, p.PosY + 17, Collision::ShipRed, 0,
                    Collision::ShipBlue);
            image_set_dest(SpriteLayer);
            draw_image(PlayerImages(p.Frame), p.PosX, p.PosY);

            // FlameDelay settles into the cycle 1 to 5, with the flame lit at 1 and 2 and dark at
            // 3, 4 and 5.
            if (p.FlameDelay < 3) {
                int32_t flame = FlameImages(p.FlameFrame);
                draw_image(flame, p.PosX - 10, p.PosY + 8, p.PosX - 1, p.PosY + 14);
                if (p.WeaponLevel > 3) {
                    draw_image(flame, p.PosX - 10, p.UpperPodY + 1, p.PosX - 1, p.UpperPodY + 7);
                    draw_image(flame, p.PosX - 10, p.LowerPodY + 1, p.PosX - 1, p.LowerPodY + 7);
                }
                p.FlameFrame += 1;
                if (p.FlameFrame == 5) p.FlameFrame = 1;
            } else if (p.FlameDelay == 5) {
                p.FlameDelay = 0;
            }
            p.FlameDelay += 1;
        }
    } else if (p.Dead == 0) {
        Burst(p.PosX, p.PosY, ExplosionSound::PlayerDeath);
        if (p.WeaponLevel > 3) {
            LoopedBlast(p.PosX, p.UpperPodY, 10, 1, ExplosionSound::Silent);
            LoopedBlast(p.PosX, p.LowerPodY, 10, 1, ExplosionSound::Silent);
        }
        Game.SpawnLock = 1;
        SlowGround();
        p.Health = -1;
        p.Dead = 1;
        p.ControlLock = 1;
        // Kills return to the count at the stage's start, while the score only loses 100 and stops
        // at zero: 60 becomes 0.
        p.Kills = p.StageStartKills;
        p.Score -= 100;
        if (p.Score < 0) p.Score = 0;
        StartRespawnDelay();
    }

    // Stands apart from the ship's branch, so the pods are still painted and drawn while
    // ShipDisabled hides the ship.
    if (p.WeaponLevel > 3 && p.Health > 0) {
        image_set_dest(CollisionLayer);
        FillBox(p.PosX - 1, p.UpperPodY - 2, p.PosX + 34, p.UpperPodY + 9, Collision::PodRed, 0,
                Collision::PodBlue);
        FillBox(p.PosX - 1, p.LowerPodY - 2, p.PosX + 34, p.LowerPodY + 9, Collision::PodRed, 0,
                Collision::PodBlue);
        image_set_dest(SpriteLayer);
        // Pod frames 1 to 3 are player pictures 4 to 6, each held for ten passes.
        int32_t pod = PlayerImages(p.PodFrame + 3);
        draw_image(pod, p.PosX, p.UpperPodY);
        draw_image(pod, p.PosX, p.LowerPodY);
        if (p.PodDelay == 10) {
            p.PodFrame += 1;
            if (p.PodFrame == 4) p.PodFrame = 1;
            p.PodDelay = 1;
        } else {
            p.PodDelay += 1;
        }
    }
    // Leaves the sprite layer as the destination whichever branches ran.
    image_set_dest(SpriteLayer);
}
