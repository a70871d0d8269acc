// Placeholders so the program links while this subsystem is being built.
// Each goes as soon as the real routine exists; this file is then deleted.
#include "leaderboard/leaderboard.h"
#include "platform/platform.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"
#define PENDING __attribute__((weak))

PENDING void SendMsg(const float& Handle, std::string& Message) {}
PENDING std::string GetMsg(const float& Handle) { return {}; }
PENDING float ConnectToServer() { return 0; }
PENDING float DownloadLeaderboard() { return 0; }
PENDING float SubmitScore(std::string& Name, float& Score) { return 0; }
PENDING void Disconnect() {}
