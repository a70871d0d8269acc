// Leaderboard client: connection, message layer, download and submission.
#pragma once

#include <string>

void SendMsg(const float& Handle, std::string& Message);
std::string GetMsg(const float& Handle);
float ConnectToServer();
float DownloadLeaderboard();
float SubmitScore(std::string& Name, float& Score);
void Disconnect();
