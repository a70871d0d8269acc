// Stand-ins for the title screen and the credits until they are written:
// a game starts at once, and the program ends where the credits would be.
// Esc still held when the title would show leaves, as it will on the title
// screen, so a player in full screen has a way out.
#include "shell/records.h"
#include "shell/shell.h"

void TitleScreen() {
    Game.TitleMode = 0;
    if (key_down(27)) Credits();
}

void TitleLaserTimer() {}

void Credits() { sys_end_program(); }
