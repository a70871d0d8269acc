/*
 * Plays the server side of the leaderboard protocol on a loopback address, with modes that make it
 * answer wrongly, late or not at all. The constructor binds the socket and starts an accept
 * thread, which gives each connection a session thread of its own. A session records each message,
 * then picks the reply from what it expects next and from the board entry being sent. The message
 * log, the submissions and the board are shared with the test's thread under m_. The threads wait
 * in short polls, so the destructor can stop and join them before it closes the listening socket.
 */
#include "board_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

constexpr int kPort = 3571;
// The longest a poll waits before its loop looks at stop_ again, so it bounds how long an idle
// thread delays the destructor.
constexpr int kPollMs = 20;

// What the server is waiting for next on a connection.
enum class Expect { Any, Ready, Answer, BoardGameNo, SubmitGameNo, SubmitName, SubmitScore };

// The longest number at the start of text (blanks, sign, digits, point,
// exponent), as the client writes numbers.
size_t number_prefix(const std::string& t) {
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    size_t digits = 0;
    while (i < t.size() && (std::isdigit((unsigned char)t[i]) || t[i] == '.')) ++i, ++digits;
    // With no digits there is no number, and read_message then takes the whole buffer.
    if (digits == 0) return 0;
    if (i + 1 < t.size() && (t[i] == 'E' || t[i] == 'D')) {
        size_t j = i + 1;
        if (t[j] == '+' || t[j] == '-') ++j;
        size_t e = j;
        while (j < t.size() && std::isdigit((unsigned char)t[j])) ++j;
        // The exponent counts only if a digit follows it: "1.5E+07CLOSE" gives 7 characters, but
        // "12E+X" gives 2.
        if (j > e) i = j;
    }
    return i;
}

}  // namespace

// Each step is stored in a float, so it is rounded to single precision before the next. For n =
// 100: 1300, 4871, then about 695.857.
float DocumentedAnswer(float n) {
    float product = n * 13.0f;
    float sum = product + 3571.0f;
    return sum / 7.0f;
}

// Scores fall from 2000 for entry 1 to 100 for entry 20, each with a leading blank.
std::vector<BoardEntry> BoardServer::default_board() {
    static const char* names[20] = {"ACE",   "BOB",  "CLEO",  "DOT",   "EVE",  "FAY",  "GUS",
                                    "HAL",   "IVY",  "JO",    "KAI",   "LEE",  "MAX",  "NED",
                                    "OLGA",  "PIP",  "QUINN", "ROY",   "SUE",  "TOM"};
    std::vector<BoardEntry> b;
    for (int i = 1; i <= 20; ++i) b.push_back({names[i - 1], " " + std::to_string(2100 - 100 * i)});
    return b;
}

// A given address is tried once, a random one up to 100 times. If none can be bound, listen_fd_
// stays -1 and no thread starts. Otherwise opt_.address holds the address in use.
BoardServer::BoardServer(ServerOptions options) : opt_(std::move(options)) {
    if (opt_.board.empty()) opt_.board = default_board();
    if (!opt_.address.empty()) {
        listen_on(opt_.address);
    } else {
        // The port is fixed, so test runs side by side (also other people's
        // runs of the same suite) each take an address of the loopback
        // network that nobody holds.
        std::random_device rd;
        std::mt19937 gen(rd());
        std::uniform_int_distribution<int> byte(1, 254);
        for (int tries = 0; tries < 100 && listen_fd_ < 0; ++tries) {
            opt_.address = "127." + std::to_string(byte(gen)) + "." + std::to_string(byte(gen)) + "." +
                           std::to_string(byte(gen));
            listen_on(opt_.address);
        }
    }
    if (listen_fd_ >= 0) thread_ = std::thread([this] { run(); });
}

bool BoardServer::listen_on(const std::string& address) {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(kPort);
    if (::inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1 ||
        ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_fd_, 8) != 0) {
        ::close(listen_fd_);
        listen_fd_ = -1;
    }
    return listen_fd_ >= 0;
}

// The order matters: run() still polls listen_fd_ until it is joined, and it joins the sessions
// itself, so no thread outlives the members it uses.
BoardServer::~BoardServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listen_fd_ >= 0) ::close(listen_fd_);
}

std::vector<std::string> BoardServer::received() const {
    std::lock_guard lock(m_);
    return received_;
}

// Returns after two seconds even if fewer messages came, so the caller has to check the size. The
// lock is dropped before each sleep, or the sessions could not record anything.
std::vector<std::string> BoardServer::received_at_least(size_t count) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        {
            std::lock_guard lock(m_);
            if (received_.size() >= count || std::chrono::steady_clock::now() >= until) return received_;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::vector<Submission> BoardServer::submissions() const {
    std::lock_guard lock(m_);
    return submissions_;
}

// Sessions look entries up one reply at a time, so a change during a download shows from the next
// reply on. The new board needs 20 entries, because the lookup does not check its index.
void BoardServer::set_board(std::vector<BoardEntry> board) {
    std::lock_guard lock(m_);
    opt_.board = std::move(board);
}

void BoardServer::say(const std::string& text) {
    if (newest_fd_ >= 0) reply(newest_fd_, text);
}

void BoardServer::record(const std::string& message) {
    std::lock_guard lock(m_);
    received_.push_back(message);
}

void BoardServer::run() {
    // One thread per connection: a client may leave a connection open and
    // open the next one.
    std::vector<std::thread> sessions;
    while (!stop_) {
        pollfd p{listen_fd_, POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0) continue;
        int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++connections_;
        newest_fd_ = fd;
        sessions.emplace_back([this, fd] {
            session(fd);
            int newest = fd;
            // Clears newest_fd_ only if it still names this connection; a client may have opened a
            // newer one, which say() must keep using. It happens before the close so that say()
            // does not pick up a closed descriptor.
            newest_fd_.compare_exchange_strong(newest, -1);
            ::close(fd);
        });
    }
    for (auto& s : sessions) s.join();
}

// Messages have no terminator, so whatever is buffered counts as one message unless a number is
// expected. With number set, "500CLOSE" yields "500" now and "CLOSE" on the next call, without
// another receive. False means that the peer closed, the receive failed or the server is stopping.
bool BoardServer::read_message(int fd, std::string& buffer, std::string& message, bool number) {
    while (buffer.empty()) {
        if (stop_) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0) continue;
        char buf[4096];
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        buffer.append(buf, size_t(n));
    }
    // A number the client sends without waiting for a reply may share a
    // packet with its next message.
    size_t k = number ? number_prefix(buffer) : 0;
    if (k == 0) k = buffer.size();
    message = buffer.substr(0, k);
    buffer.erase(0, k);
    return true;
}

void BoardServer::reply(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        // A send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a signal that would end the test process.
        ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += size_t(n);
    }
}

void BoardServer::flood(int fd) {
    const std::string chunk = [] {
        std::string s;
        while (s.size() < 16384) s += "NEXT\r\n\x07";
        return s;
    }();
    std::string buffer, message;
    while (!stop_) {
        pollfd p{fd, POLLIN | POLLOUT, 0};
        if (::poll(&p, 1, kPollMs) <= 0) continue;
        if (p.revents & POLLIN) {
            char buf[4096];
            // Neither the receive nor the send here may block, or a client that stops reading
            // would keep this thread from seeing stop_.
            ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n <= 0) return;
            record(std::string(buf, size_t(n)));
        }
        if ((p.revents & POLLOUT) && ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 &&
            errno != EAGAIN)
            return;
        if (p.revents & (POLLERR | POLLHUP)) return;
    }
}

void BoardServer::session(int fd) {
    const ServerMode mode = opt_.mode;
    if (mode == ServerMode::Flood) return flood(fd);
    std::string buffer, msg, submitted_name;
    Expect expect = Expect::Any;
    int entry = 0;  // the board entry being sent, 1 to 20; 0 outside a download
    int count = 0;
    auto board = [&](int i) {
        std::lock_guard lock(m_);
        return opt_.board[size_t(i - 1)];
    };
    while (read_message(fd, buffer, msg, expect == Expect::SubmitScore)) {
        record(msg);
        // The message that reaches the limit is recorded but not answered: with close_after 3, two
        // get their replies and the third ends the connection.
        if (mode == ServerMode::CloseAfter && ++count >= opt_.close_after) return;
        if (mode == ServerMode::Silent) continue;
        switch (expect) {
            // Any other word here is consumed without a reply, and the session goes back to
            // waiting for a command.
            case Expect::Ready:
                expect = Expect::Any;
                if (msg == "READY") {
                    reply(fd, opt_.server_number);
                    expect = Expect::Answer;
                }
                continue;
            case Expect::Answer: {
                expect = Expect::Any;
                float n = std::strtof(opt_.server_number.c_str(), nullptr);
                float want = DocumentedAnswer(n);
                // For n = 100 this wants 753 instead of 695.857, so a client that follows the
                // documented formula is banned.
                if (mode == ServerMode::ExpectsOtherAnswer) want = (n * 17.0f + 3571.0f) / 7.0f;
                float got = std::strtof(msg.c_str(), nullptr);
                // The answer travels with 7 significant digits.
                bool right = std::fabs(got - want) <= 1e-6f * std::max(1.0f, std::fabs(want));
                reply(fd, right && mode != ServerMode::BanAfterAnswer ? "LOCKED" : "BANNED");
                continue;
            }
            // Whatever arrives is accepted as the game number. Setting entry to 1 opens the
            // download; until then NAME, SCORE and OK get no reply.
            case Expect::BoardGameNo:
                expect = Expect::Any;
                reply(fd, "OK");
                entry = 1;
                continue;
            case Expect::SubmitGameNo:
                reply(fd, "OK");
                expect = Expect::SubmitName;
                continue;
            case Expect::SubmitName:
                submitted_name = msg;
                if (mode == ServerMode::BanSubmit) {
                    reply(fd, "BANNED");
                    expect = Expect::Any;
                } else {
                    reply(fd, "SCORE");
                    expect = Expect::SubmitScore;
                }
                continue;
            // The score gets no reply, so a test has to learn of its arrival from the recorded
            // data.
            case Expect::SubmitScore: {
                std::lock_guard lock(m_);
                submissions_.push_back({submitted_name, msg});
                expect = Expect::Any;
                continue;
            }
            case Expect::Any: break;
        }
        if (msg == "HELLO") {
            if (mode == ServerMode::BanAtHello) {
                reply(fd, "BANNED");
            } else {
                reply(fd, "OK");
                expect = Expect::Ready;
            }
        } else if (msg == "GETBOARD" || msg == "SENDSCORE") {
            bool board_req = msg == "GETBOARD";
            // This mode skips the game number, so the state moves straight to what would follow
            // it.
            if (mode == ServerMode::OkInsteadOfGameNo) {
                reply(fd, "OK");
                if (board_req) entry = 1;
                else expect = Expect::SubmitName;
            } else {
                reply(fd, "GAMENO");
                expect = board_req ? Expect::BoardGameNo : Expect::SubmitGameNo;
            }
        } else if (msg == "NAME" && entry >= 1) {
            reply(fd, board(entry).name);
        } else if (msg == "SCORE" && entry >= 1) {
            reply(fd, board(entry).score);
        } else if (msg == "OK" && entry >= 1) {
            // Only OK moves the download on; NAME and SCORE can be repeated for the same entry.
            // After entry 20, or done_at in its mode, entry returns to 0 and the download is
            // closed.
            if (mode == ServerMode::DoneInsteadOfNext && entry == opt_.done_at) {
                reply(fd, "DONE");
                entry = 0;
            } else if (mode == ServerMode::NextDoneTogether && entry == 20) {
                reply(fd, "NEXTDONE");
                entry = 0;
            } else if (entry == 20) {
                reply(fd, "NEXT");
                // "DONE" follows unasked; a pause keeps the two apart.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                reply(fd, "DONE");
                entry = 0;
            } else {
                reply(fd, "NEXT");
                ++entry;
            }
        } else if (msg == "CLOSE") {
            if (mode != ServerMode::NoGoodbye) reply(fd, "GOODBYE");
        }
    }
}
