// Frame composition, the star field, the HUD and the screen effects.
#include "shell/records.h"
#include "shell/shell.h"
#include "sprites/sprites.h"

#include <string>

namespace {

// The colour handed to image_clear_color for the layers that ComposeFrame stacks, so that a
// layer's empty black areas do not hide what was drawn before it.
uint32_t Black() { return image_color_rgb(0, 0, 0); }

// Half size of a star's picture box and its speed factor, per depth layer.
int StarHalfSize(int layer) { return layer == 1 ? 7 : layer == 2 ? 5 : 3; }
// Large stars move fastest, which gives the depth. At scroll speed 1 a star of layer 1 moves 5
// pixels a frame and one of layer 3 moves 1.
float StarSpeed(int layer) { return layer == 1 ? 5.0f : layer == 2 ? 3.0f : 1.0f; }

}  // namespace

void FillStars() {
    for (int layer = 3; layer >= 1; layer--) {
        for (int n = 1; n <= 15; n++) {
            // Each layer owns a block of 15 entries: layer 1 has 1 to 15, layer 2 has 16 to 30 and
            // layer 3 has 31 to 45. Entry 0 is not used.
            Star& star = Stars(15 * (layer - 1) + n);
            star.X = RandomValue(Game.ResX, 1, "+");
            star.Y = RandomValue(Game.ResY, 1, "+");
            star.Layer = layer;
        }
    }
}

void MoveStars() {
    image_set_dest(StarLayer);
    screen_clear();
    // Counts down because FillStars puts the small, far stars in the high entries: they are drawn
    // first and the large ones of layer 1 end up on top.
    for (int i = 45; i >= 1; i--) {
        Star& star = Stars(i);
        int layer = star.Layer;
        int h = StarHalfSize(layer);
        draw_image(StarImages(layer), star.X - h, star.Y - h, star.X + h, star.Y + h);
        // X is a whole number, so the step is worked out in float and the fraction is not carried
        // over to the next frame.
        star.X = float(star.X) - StarSpeed(layer) * Game.ScrollSpeed;
        // A star that leaves on the left comes back at the right edge at a new random height, so
        // the field does not repeat itself.
        if (star.X < 0) {
            star.X = Game.ResX;
            star.Y = RandomValue(Game.ResY, 1, "+");
        }
        // The same for a negative scroll speed. The margin of 5 keeps a star that was just put at
        // ResX from being wrapped straight back.
        if (star.X > Game.ResX + 5) {
            star.X = 0;
            star.Y = RandomValue(Game.ResY, 1, "+");
        }
    }
}

void DrawOverlay() {
    // Leaves a trace for the error report; the last line of the routine replaces it once the
    // overlay is complete.
    Game.SubData = "Drawoverlay:" + Str(HudStep);
    image_set_dest(TextLayer);
    screen_clear();
    if (Game.DesignerMode == 0) {
        screen_locate(45, HudStep);
        // Health can be below zero after a hit, and the player is shown 0 in that case.
        if (Player1.Health > 0)
            screen_print("SHIELD:" + Str(Player1.Health) + " ");
        else
            screen_print("SHIELD: 0");
        screen_locate(45, 2 * HudStep);
        screen_print("LIVES:" + Str(Player1.Lives) + " ");
        screen_locate(45, 3 * HudStep);
        screen_print("SPECIAL:" + Str(Player1.SpecialCharges) + " ");
        screen_locate(45, 4 * HudStep);
        screen_print("SCORE:" + Str(Player1.Score) + " ");
    } else {
        screen_print("Designer Mode! Stage:" + Str(Player1.Stage) + " " + " @:" +
                     Str(Game.StageClock) + " ");
    }
    image_clear_color(Black());
    Game.SubData = "-DrawOverlay";
}

void ComposeFrame() {
    image_set_dest(FrameImage);
    screen_clear();
    image_clear_color(Black());
    draw_image(StarLayer);
    draw_image(SpriteLayer);
    draw_image(TextLayer);
    bool board = Game.LeaderboardLoaded == 1;
    if (board) {
        // Called without an image, image_clear_color works on the current destination, so the
        // destination moves to the board's layer and back before the board is drawn over the
        // frame.
        image_set_dest(LeaderboardLayer);
        image_clear_color(Black());
        image_set_dest(FrameImage);
        draw_image(LeaderboardLayer);
    }
    image_set_dest(ScreenImage);
    draw_image(FrameImage);
    // With the board shown, the destination is left on its layer. Code that draws next has to set
    // its own destination, as MoveStars and DrawOverlay do.
    if (board) image_set_dest(LeaderboardLayer);
}

void FadeOut() {
    image_set_dest(ScreenImage);
    // Each pass lays a slightly denser black over a picture the earlier passes have already
    // darkened. The last one, at alpha 255, is opaque, so the screen ends fully black.
    for (int a = 1; a <= 255; a++)
        draw_line(0, 0, Game.ResX - 1, Game.ResY - 1, image_color_rgba(0, 0, 0, a), DRAW_FILLED);
}

void GetReady() {
    image_set_dest(ScreenImage);
    screen_clear();
    screen_locate(12, 1);
    screen_print(std::string(74, ' ') + "Get Ready!");
}
