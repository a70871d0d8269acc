// Stage script: file and header, script tick, commands, death and respawn.
#pragma once

#include <string>

void StartStage();
void LoadStageHeader();
void GotoFileLine(float Line);
void ScriptTick();
bool AnySpriteActive();
bool AnyGroundActive();
void ScriptSet(const std::string& Line);
float ScriptVar(const std::string& Line);
float ScriptRnd(const std::string& Line);
void StartRespawnDelay();
void RespawnPlayer();
