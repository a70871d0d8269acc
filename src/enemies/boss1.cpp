// "Boss1": arrives with the boss's own steps; until then left as it is.
#include "enemies/bosses.h"

void UpdateBoss1(int) {}
