// Placeholders so the program links while this subsystem is being built.
// Each goes as soon as the real routine exists; this file is then deleted.
#include "player/player.h"
#include "platform/platform.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"
#define PENDING __attribute__((weak))

PENDING void UpdatePods() {}
PENDING void UpdatePlayer() {}
PENDING void FireLasers() {}
PENDING void MoveLasers() {}
PENDING void MoveProjectiles() {}
PENDING void PlayerProbe(float X, float Y, float Pod) {}
