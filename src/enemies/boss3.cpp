// Boss3 and its parts arrive later; until then their records are left as they are.
#include "enemies/bosses.h"

void UpdateBoss3(int) {}
void UpdateBoss3Front(int) {}
void UpdateBoss3Part(int) {}
