// A leaderboard server for the tests, written from the protocol: it listens
// on port 3571 of one loopback address of its own, answers as a real server
// would, or misbehaves in one chosen way, and records every message the
// client sent.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

enum class ServerMode {
    Normal,
    BanAtHello,        // "BANNED" to "HELLO"
    BanAfterAnswer,    // "BANNED" instead of "LOCKED"
    ExpectsOtherAnswer,  // checks the answer with other constants: "BANNED"
    OkInsteadOfGameNo,   // "OK" at once to "GETBOARD" and "SENDSCORE"
    Silent,            // accepts and records, never answers
    DoneInsteadOfNext, // "DONE" after entry DoneAt instead of "NEXT"
    NextDoneTogether,  // "NEXT" and "DONE" in one packet after entry 20
    BanSubmit,         // "BANNED" to a submitted name
    NoGoodbye,         // nothing to "CLOSE"
    CloseAfter,        // closes the connection after CloseAfter messages
    Flood,             // sends without end, whatever the client says
};

struct BoardEntry {
    std::string name, score;  // as sent, texts
};

struct Submission {
    std::string name, score;
};

struct ServerOptions {
    std::string address;  // empty: a free loopback address of its own
    ServerMode mode = ServerMode::Normal;
    std::string server_number = " 4321";  // what the handshake sends
    int done_at = 20;
    int close_after = 0;
    std::vector<BoardEntry> board;  // 20 entries; empty: a default board
};

// The handshake answer as the protocol documents it, computed by the server
// on its own: (n * 13 + 3571) / 7 in single precision.
float DocumentedAnswer(float n);

class BoardServer {
public:
    explicit BoardServer(ServerOptions options);
    ~BoardServer();
    BoardServer(const BoardServer&) = delete;
    BoardServer& operator=(const BoardServer&) = delete;

    bool listening() const { return listen_fd_ >= 0; }
    const std::string& address() const { return opt_.address; }
    // Every message the client sent, in order, over all connections.
    std::vector<std::string> received() const;
    // What it has received once it holds at least count messages, or after
    // two seconds: a session thread may still be reading what the client
    // sent just before it gave up.
    std::vector<std::string> received_at_least(size_t count) const;
    std::vector<Submission> submissions() const;
    int connections() const { return connections_; }
    // Sets the board that the next downloads send.
    void set_board(std::vector<BoardEntry> board);
    // Sends text on the newest connection now, whatever the mode.
    void say(const std::string& text);

    static std::vector<BoardEntry> default_board();

private:
    bool listen_on(const std::string& address);
    void run();
    void session(int fd);
    bool read_message(int fd, std::string& buffer, std::string& message, bool number);
    void reply(int fd, const std::string& text);
    void record(const std::string& message);
    void flood(int fd);

    ServerOptions opt_;
    int listen_fd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> newest_fd_{-1};
    mutable std::mutex m_;
    std::vector<std::string> received_;
    std::vector<Submission> submissions_;
    std::thread thread_;
};
