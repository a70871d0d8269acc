// Stand-ins for the title screen and the credits until they are written:
// a game starts at once, and the program ends where the credits would be.
#include "shell/records.h"
#include "shell/shell.h"

void TitleScreen() { Game.TitleMode = 0; }

void TitleLaserTimer() {}

void Credits() { sys_end_program(); }
