// "Boss2" and its turrets: arrive with their own steps; until then left as they are.
#include "enemies/bosses.h"

void UpdateBoss2(int) {}
void UpdateBoss2Turret(int) {}
