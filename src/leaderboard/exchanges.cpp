// The four exchanges with the leaderboard server: connect with the
// handshake, download the board, submit a score, disconnect.
#include "leaderboard/leaderboard.h"
#include "shell/records.h"
#include "shell/types.h"

#include <string>

namespace {

// The handshake answer to server number n, which the server computes too:
// (n * Multiplier + Offset) / Divisor, every step rounded to single precision.
namespace Handshake {
constexpr float Multiplier = 13.0f;
constexpr float Offset = 3571.0f;
constexpr float Divisor = 7.0f;
}  // namespace Handshake

float HandshakeAnswer(float n) {
    float product = n * Handshake::Multiplier;
    float sum = product + Handshake::Offset;
    return sum / Handshake::Divisor;
}

constexpr const char* ServerPort = "3571";

void Send(std::string Message) { SendMsg(ServerHandle, Message); }

void SendGameNumber() {
    std::string number = Str(GameNumber);
    SendMsg(ServerHandle, number);
}

// Names come from the network and are printed on screen: only characters
// the screen can show are kept, so none can move the cursor.
std::string Printable(const std::string& text) {
    std::string kept;
    for (char c : text)
        if (c >= ' ' && c <= '~') kept += c;
    return kept;
}

float NumberOf(const std::string& text) { return float(num_val(text)); }

}  // namespace

ConnectResult ConnectToServer() {
    ServerHandle = net_open_client(std::string("TCP/IP:") + ServerPort + ":" + ServerAddress);
    if (ServerHandle == 0) return ConnectFailed;
    Send("HELLO");
    std::string reply = GetMsg(ServerHandle);
    if (reply == "OK") {
        Send("READY");
        float n = NumberOf(GetMsg(ServerHandle));
        std::string answer = Str(HandshakeAnswer(n));
        SendMsg(ServerHandle, answer);
        if (GetMsg(ServerHandle) == "LOCKED") return ConnectLocked;
        return ConnectFailed;
    }
    if (reply == "BANNED") return ConnectBanned;
    return ConnectFailed;
}

bool DownloadLeaderboard() {
    Send("GETBOARD");
    if (GetMsg(ServerHandle) == "GAMENO") SendGameNumber();
    if (GetMsg(ServerHandle) != "OK") return false;
    for (int i = 1; i <= 20; ++i) {
        Send("NAME");
        Leaderboard(i).Name = Printable(GetMsg(ServerHandle));
        Send("SCORE");
        Leaderboard(i).Score = NumberOf(GetMsg(ServerHandle));
        Send("OK");
        if (GetMsg(ServerHandle) != "NEXT") return false;
    }
    return GetMsg(ServerHandle) == "DONE";
}

SubmitResult SubmitScore(std::string& Name, float Score) {
    SubmitResult result = SubmitFailed;
    Send("SENDSCORE");
    if (GetMsg(ServerHandle) == "GAMENO") SendGameNumber();
    if (GetMsg(ServerHandle) == "OK") {
        SendMsg(ServerHandle, Name);
        std::string reply = GetMsg(ServerHandle);
        if (reply == "SCORE") {
            std::string score = Str(Score);
            SendMsg(ServerHandle, score);
            result = SubmitSent;
        } else if (reply == "BANNED") {
            result = SubmitBanned;
        }
    }
    return result;
}

void Disconnect() {
    Send("CLOSE");
    if (GetMsg(ServerHandle) == "GOODBYE") file_close(ServerHandle);
}
