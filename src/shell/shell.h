// Game shell routines (start-up, main flow, sound, composition, title, error report).
#pragma once

#include "platform/platform.h"

#include <map>
#include <string>

// start-up and configuration
void GameMain();        // the game's main routine, run by the layer
void StartUp();         // the start-up sequence before the handler is installed
void Init();
void SaveSettings();
// main flow and timers
void MainFlow();        // installs the handler, Init, then the main flow
[[noreturn]] void PlayGame();
void EaseScroll();  // one frame's step of the scroll speed toward the requested one
[[noreturn]] void GameOver();
// Thrown by GameOver once the next game is set up; the main flow catches it
// and runs the next game's loop.
struct NewGame {};
void ResetPlayer();
void SetupTimers();
void ErrorHandler();    // the game's one run-time error handler
// music and effects
void LoadSounds();
void LoadMusic();
void Music(const std::string& Track, const std::string& Command);
// Play effect n (1 to 20) from its beginning; a bad n is the caller's error.
void PlaySound(int n, RTL_HERE);
// composition
void FillStars();
void MoveStars();
void DrawOverlay();
void ComposeFrame();
void FadeOut();
void GetReady();
// title screen and credits
void TitleScreen();
void TitleLaserTimer();
[[noreturn]] void Credits();
// error report
[[noreturn]] void ErrorDump();
std::string ErrorText(float Code);  // "" for a code without an explanation
// The report's unit of each routine of the game, by the routine's name as
// the layer records it (error_function); "" is the main unit.
const std::map<std::string, std::string>& ReportUnitTable();
// The unit of a routine; the main unit ("") for a name not in the table.
std::string ReportUnit(const std::string& routine);
