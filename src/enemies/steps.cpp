// Movement steps shared by the enemy ships and the bosses.
#include "enemies/enemies.h"

#include "shell/records.h"

void VerticalPatrol(int Slot) {
    ActiveSprite& s = ActiveSprites(Slot);
    // The turn is tested after the move: a bound is crossed by up to one step.
    if (s.Direction == 1) {
        s.PosY -= s.SpeedY;
        if (s.PosY < s.Size + 5) s.Direction = 2;
    } else if (s.Direction == 2) {
        s.PosY += s.SpeedY;
        if (s.PosY > Game.ResY - s.Size) s.Direction = 1;
    }
}

void TrackPlayerY(int Slot) {
    ActiveSprite& s = ActiveSprites(Slot);
    if (Player1.PosY > s.PosY) s.PosY += s.SpeedY;
    if (s.PosY > Player1.PosY) s.PosY -= s.SpeedY;
}
