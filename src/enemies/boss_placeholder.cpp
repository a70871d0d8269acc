// Bosses arrive later; until then a boss record is left as it is.
#include "enemies/enemies.h"

void UpdateBoss(const float&) {}
