// Placeholders so the program links while this subsystem is being built.
// Each goes as soon as the real routine exists; this file is then deleted.
#include "stage/stage.h"
#include "platform/platform.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"
#define PENDING __attribute__((weak))

PENDING void StartStage() {}
PENDING void LoadStageHeader() {}
PENDING void GotoFileLine(const float& Line) {}
PENDING void ScriptTick() {}
PENDING float AnySpriteActive() { return 0; }
PENDING float AnyGroundActive() { return 0; }
PENDING void ScriptSet(const std::string& Line) {}
PENDING float ScriptVar(const std::string& Line) { return 0; }
PENDING float ScriptRnd(const std::string& Line) { return 0; }
PENDING void StartRespawnDelay() {}
PENDING void RespawnPlayer() {}
