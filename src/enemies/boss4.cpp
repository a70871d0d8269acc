// Boss4 and its halves arrive later; until then their records are left as they are.
#include "enemies/bosses.h"

void UpdateBoss4(int) {}
void UpdateBoss4Half(int) {}
