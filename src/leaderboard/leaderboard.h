// Leaderboard client: connection, message layer, download and submission.
#pragma once

#include <cstdint>
#include <string>

// How a connection attempt ended: the handshake locked, failed, or the
// server refused the player.
enum ConnectResult : int { ConnectFailed = 0, ConnectLocked = 1, ConnectBanned = 2 };
// How a submission ended: the score sent, no score sent, or the name refused.
enum SubmitResult : int { SubmitFailed = 0, SubmitSent = 1, SubmitBanned = 2 };

// Message upper-cased in place, then sent unless empty.
void SendMsg(int32_t Handle, std::string& Message);
std::string GetMsg(int32_t Handle);
ConnectResult ConnectToServer();
bool DownloadLeaderboard();
// Name is upper-cased in place as it is sent.
SubmitResult SubmitScore(std::string& Name, float Score);
void Disconnect();
