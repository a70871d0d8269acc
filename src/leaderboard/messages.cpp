// The message layer over the leaderboard connection: raw upper-case texts,
// one message being whatever has arrived when the client polls.
#include "leaderboard/leaderboard.h"
#include "shell/types.h"

#include <string>

namespace {

// How long a reply may take.
constexpr double ReplySeconds = 3.0;
// Between two empty polls: saves spinning the processor for up to three
// seconds, and delays a reply by no more than this.
constexpr double PollPauseSeconds = 0.001;

}  // namespace

void SendMsg(int32_t Handle, std::string& Message) {
    for (char& c : Message)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (Message.empty()) return;
    net_send_bytes(Handle, Message);
}

std::string GetMsg(int32_t Handle) {
    const double t0 = timer_monotonic();
    std::string text;
    for (;;) {
        text = net_receive_text(Handle);
        if (!text.empty() || timer_monotonic() - t0 > ReplySeconds) break;
        timer_delay(PollPauseSeconds);
    }
    if (timer_monotonic() - t0 > ReplySeconds) return "TIMEOUT";
    size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}
