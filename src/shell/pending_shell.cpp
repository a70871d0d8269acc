// Placeholders so the program links while this subsystem is being built.
// Each goes as soon as the real routine exists; this file is then deleted.
#include "shell/shell.h"
#include "platform/platform.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"
#define PENDING __attribute__((weak))

PENDING void GameMain() {}
PENDING void StartUp() {}
PENDING void Init() {}
PENDING void SaveSettings() {}
PENDING void MainFlow() {}
PENDING [[noreturn]] void PlayGame() { sys_end_program(); }
PENDING [[noreturn]] void GameOver() { sys_end_program(); }
PENDING void ResetPlayer() {}
PENDING void SetupTimers() {}
PENDING void ErrorHandler() {}
PENDING void LoadSounds() {}
PENDING void LoadMusic() {}
PENDING void Music(const std::string& Track, const std::string& Command) {}
PENDING void PlaySound(int n) {}
PENDING void FillStars() {}
PENDING void MoveStars() {}
PENDING void DrawOverlay() {}
PENDING void ComposeFrame() {}
PENDING void FadeOut() {}
PENDING void GetReady() {}
PENDING void TitleScreen() {}
PENDING void TitleLaserTimer() {}
PENDING [[noreturn]] void Credits() { sys_end_program(); }
PENDING [[noreturn]] void ErrorDump() { sys_end_program(); }
PENDING std::string ErrorText(const float& Code) { return {}; }
