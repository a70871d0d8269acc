// Fuzz target: the leaderboard server's replies, as the client reads them.
//
// The input is the server's side of the conversation: its replies, one per
// line ('\n' ends a reply; an empty line sends nothing). A server of this
// target's own on a loopback address, port 3571, sends the next reply each
// time a message of the client arrives, and also unasked when the client
// has said nothing for 2 ms (as the board's "DONE" comes); when the replies
// are used up it closes the connection. The client runs the exchanges of
// start-up (connect, download, disconnect) and of a game over (connect,
// download, a submission of a score above entry 20, download, disconnect),
// as the game does.
#include "fuzz_support.h"

#include "leaderboard/leaderboard.h"
#include "shell/records.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

class ReplyServer {
public:
    // Listens on 127.x.y.1:3571, x and y chosen from the process number so
    // that parallel jobs and the tests' servers keep apart.
    bool Listen() {
        for (int attempt = 0; attempt < 64; ++attempt) {
            unsigned n = unsigned(getpid()) + unsigned(attempt) * 7919u;
            std::string ip = "127." + std::to_string(100 + n % 150) + "." + std::to_string(n / 150 % 250) + ".1";
            int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            int one = 1;
            ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(3571);
            ::inet_pton(AF_INET, ip.c_str(), &a.sin_addr);
            if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd, 8) == 0) {
                listen_fd_ = fd;
                host_ = ip;
                thread_ = std::thread([this] { Serve(); });
                return true;
            }
            ::close(fd);
        }
        return false;
    }
    const std::string& Host() const { return host_; }

    // The replies of the next conversation; connections of the last one are
    // closed first.
    void Start(std::vector<std::string> replies) {
        std::unique_lock lock(mu_);
        replies_ = std::move(replies);
        next_ = 0;
        drop_ = true;
        cv_.notify_all();
        cv_.wait(lock, [&] { return !drop_; });
    }

private:
    void Serve() {
        std::vector<int> conns;
        int current = -1;
        auto drop_all = [&] {
            for (int c : conns) ::close(c);
            conns.clear();
            current = -1;
        };
        for (;;) {
            {
                std::unique_lock lock(mu_);
                if (drop_) {
                    drop_all();
                    drop_ = false;
                    cv_.notify_all();
                }
            }
            std::vector<pollfd> fds{{listen_fd_, POLLIN, 0}};
            for (int c : conns) fds.push_back({c, POLLIN, 0});
            int r = ::poll(fds.data(), fds.size(), 2);
            bool send = false;
            if (r > 0 && (fds[0].revents & POLLIN)) {
                int c = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
                if (c >= 0) {
                    int one = 1;
                    ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                    conns.push_back(c);
                    current = c;
                }
            }
            for (size_t i = 1; r > 0 && i < fds.size(); ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                char buf[65536];
                ssize_t n = ::recv(fds[i].fd, buf, sizeof buf, MSG_DONTWAIT);
                if (n > 0) {
                    current = fds[i].fd;
                    send = true;
                } else if (n == 0) {
                    ::shutdown(fds[i].fd, SHUT_RDWR);  // the client closed it: poll no more
                    for (auto it = conns.begin(); it != conns.end(); ++it)
                        if (*it == fds[i].fd) {
                            ::close(*it);
                            conns.erase(it);
                            break;
                        }
                    if (current == fds[i].fd) current = conns.empty() ? -1 : conns.back();
                }
            }
            if (r == 0 && current >= 0) send = true;  // 2 ms without a word: unasked
            if (!send || current < 0) continue;
            std::string reply;
            bool used_up = false;
            {
                std::lock_guard lock(mu_);
                if (next_ < replies_.size()) reply = replies_[next_++];
                else used_up = true;
            }
            if (used_up) {
                drop_all();
                continue;
            }
            if (!reply.empty()) ::send(current, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
    }

    int listen_fd_ = -1;
    std::string host_;
    std::thread thread_;
    std::mutex mu_;
    std::condition_variable cv_;
    std::vector<std::string> replies_;
    size_t next_ = 0;
    bool drop_ = false;
};

ReplyServer& Server() {
    static ReplyServer* s = [] {
        auto* server = new ReplyServer;
        if (!server->Listen()) {
            std::fprintf(stderr, "fuzz_leaderboard: no loopback address for port 3571\n");
            std::abort();
        }
        return server;
    }();
    return *s;
}

std::vector<std::string> Replies(const uint8_t* data, size_t size) {
    std::vector<std::string> replies(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') replies.emplace_back();
        else replies.back() += char(data[i]);
    }
    if (replies.back().empty()) replies.pop_back();
    return replies;
}

// The exchanges of start-up (Init).
void StartUpExchanges() {
    float connected = ConnectToServer();
    if (connected == 1 && DownloadLeaderboard() == 1) {
        Game.LeaderboardLoaded = 1;
        Disconnect();
    }
}

// The exchanges of a game over (GameOver in src/shell/mainflow.cpp).
void GameOverExchanges() {
    if (ConnectToServer() == 1) {
        DownloadLeaderboard();
        if (Player1.Score > Leaderboard(20).Score && Game.LeaderboardActive == 1) {
            std::string name = Game.PlayerName.trimmed();
            float score = Player1.Score;
            if (SubmitScore(name, score) == 1) DownloadLeaderboard();
        }
    }
    if (ServerHandle != 0) Disconnect();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReplyServer& server = Server();
    fuzz::ResetLayer();
    error_set_handler(fuzz::ThrowRunTimeError);
    Game = GameState{};
    Player1 = PlayerState{};
    for (int i = 0; i <= 20; ++i) Leaderboard(i) = LeaderboardEntry{};
    Game.PlayerName = "ACE PILOT";
    Game.LeaderboardActive = 1;
    Player1.Score = 32767;
    GameNumber = 1;
    ServerHandle = 0;
    ServerAddress = server.Host();
    server.Start(Replies(data, size));
    try {
        StartUpExchanges();
        GameNumber += 1;
        GameOverExchanges();
    } catch (const fuzz::RunTimeError&) {
        // A run-time error is the game's answer to some inputs.
    }
    return 0;
}
