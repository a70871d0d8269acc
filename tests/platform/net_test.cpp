// The TCP client against small servers of the test's own on the loopback
// address.
#include "platform/internal.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <functional>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Raised {
    int code;
};

// A TCP socket bound to a free port of 127.0.0.1, whose address it leaves in
// `a`; -1 when the port cannot be bound.
int BindLoopback(sockaddr_in& a) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    a = sockaddr_in{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    return fd;
}

// The layer's address text for a port of 127.0.0.1.
std::string LoopbackAddress(const sockaddr_in& a) {
    return "TCP/IP:" + std::to_string(ntohs(a.sin_port)) + ":127.0.0.1";
}

// Listens on 127.0.0.1; `serve` gets each accepted connection on a thread.
class Server {
public:
    explicit Server(std::function<void(int)> serve) : serve_(std::move(serve)) {
        sockaddr_in a;
        fd_ = BindLoopback(a);
        address_ = LoopbackAddress(a);
        ::listen(fd_, 4);
        thread_ = std::thread([this] {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c >= 0) {
                conn_ = c;
                serve_(c);
                ::close(c);
            }
        });
    }
    ~Server() {
        int c = conn_;
        if (c >= 0) ::shutdown(c, SHUT_RDWR);  // a test that failed early must not hang here
        join();
    }
    // Waits until the connection has been served.
    void join() {
        if (fd_ >= 0) {
            // A connection still waiting to be accepted is served first;
            // only a server that nobody called is woken by the shutdown.
            pollfd p{fd_, POLLIN, 0};
            if (conn_ < 0 && ::poll(&p, 1, 0) == 1 && thread_.joinable()) thread_.join();
            ::shutdown(fd_, SHUT_RDWR);
            ::close(fd_);
            fd_ = -1;
        }
        if (thread_.joinable()) thread_.join();
    }
    const std::string& address() const { return address_; }

private:
    std::function<void(int)> serve_;
    int fd_ = -1;
    std::atomic<int> conn_{-1};
    std::string address_;
    std::thread thread_;
};

std::string read_exactly(int fd, size_t n) {
    std::string got;
    char buf[4096];
    while (got.size() < n) {
        ssize_t r = ::recv(fd, buf, std::min(sizeof buf, n - got.size()), 0);
        if (r <= 0) break;
        got.append(buf, size_t(r));
    }
    return got;
}

class Net : public ::testing::Test {
protected:
    void SetUp() override {
        rtl_test_init();
        error_set_handler([] { throw Raised{error_code()}; });
    }
    void TearDown() override { rtl::close_all_files(); }
    // Polls as the game's message reader does, up to `seconds` of layer time.
    static std::string poll_reply(int32_t h, double seconds) {
        double t0 = rtl::now();
        std::string got;
        while (got.empty() && rtl::now() - t0 <= seconds) got = net_receive_text(h);
        return got;
    }
};

TEST_F(Net, MalformedAddressIsError5) {
    for (const char* a : {"TCP/IP:abc:localhost", "TCPIP:3571:localhost", "TCP/IP:3571:", "TCP/IP::localhost",
                          "TCP/IP:0:localhost", "TCP/IP:70000:localhost", "3571:localhost", ""}) {
        int code = 0;
        try {
            net_open_client(a);
        } catch (const Raised& r) {
            code = r.code;
        }
        EXPECT_EQ(code, 5) << a;
    }
}

TEST_F(Net, NoServerGivesZero) {
    // a port that was just free: refused
    sockaddr_in a;
    ::close(BindLoopback(a));
    EXPECT_EQ(net_open_client(LoopbackAddress(a)), 0);
    EXPECT_EQ(net_open_client("TCP/IP:3571:no-such-host.invalid"), 0);
}

// A server that never answers the connect (its queue is full, so the
// handshake is dropped) costs the connect time-out and gives 0, never a hang.
TEST_F(Net, UnansweredConnectGivesUpWithZero) {
    sockaddr_in a;
    int fd = BindLoopback(a);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::listen(fd, 0), 0);
    std::vector<int> fillers;  // never accepted
    for (int i = 0; i < 4; ++i) {
        int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fillers.push_back(c);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(net_open_client(LoopbackAddress(a)), 0);
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_GT(waited, 1.0) << "refused at once: the queue was not full";
    EXPECT_LT(waited, 10.0);
    for (int c : fillers) ::close(c);
    ::close(fd);
}

// A name lookup that hangs: each connect gives up at its deadline, and
// one lookup thread at a time does the work, however many connects there
// are; once lookups answer again, connects work again.
namespace hanging {
std::mutex m;
std::condition_variable cv;
bool released = false;
int running = 0, most = 0, calls = 0;
int lookup(const char* host, const char* port, const addrinfo* hints, addrinfo** result) {
    std::unique_lock lock(m);
    ++calls;
    most = std::max(most, ++running);
    cv.wait(lock, [] { return released; });
    --running;
    lock.unlock();
    return ::getaddrinfo(host, port, hints, result);
}
}  // namespace hanging

TEST_F(Net, AHangingLookupHoldsOneThreadNotOnePerConnect) {
    Server server([](int c) { ::send(c, "OK", 2, 0); });
    net_test_lookup(hanging::lookup);
    EXPECT_EQ(net_open_client(server.address()), 0);
    EXPECT_EQ(net_open_client(server.address()), 0);
    EXPECT_EQ(net_open_client("TCP/IP:3571:localhost"), 0);
    {
        std::lock_guard lock(hanging::m);
        EXPECT_EQ(hanging::most, 1) << "lookups running at once";
        EXPECT_EQ(hanging::calls, 1) << "the same host was looked up again while its lookup hung";
        hanging::released = true;
    }
    hanging::cv.notify_all();
    int32_t h = net_open_client(server.address());
    EXPECT_LT(h, 0);
    EXPECT_EQ(poll_reply(h, 3), "OK");
    net_test_lookup(nullptr);
}

TEST_F(Net, ExchangeWithALivePeer) {
    Server server([](int c) {
        std::string hello = read_exactly(c, 5);
        ::send(c, hello == "HELLO" ? "OK" : "??", 2, 0);
        read_exactly(c, 5);  // READY
    });
    int32_t h = net_open_client(server.address());
    ASSERT_LT(h, -1);
    EXPECT_EQ(net_receive_text(h), "");  // nothing has arrived yet
    net_send_bytes(h, "HELLO");
    EXPECT_EQ(poll_reply(h, 3), "OK");
    net_send_bytes(h, "READY");
    file_close(h);
    EXPECT_FALSE(rtl::net_is_handle(h));
}

TEST_F(Net, SlowPeerIsWaitedForAndSilentPeerTimesOut) {
    std::atomic<bool> done{false};
    Server server([&](int c) {
        read_exactly(c, 4);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        ::send(c, "LATE", 4, 0);
        read_exactly(c, 4);  // the second request is never answered
        while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    int32_t h = net_open_client(server.address());
    ASSERT_NE(h, 0);
    net_send_bytes(h, "PING");
    double t0 = rtl_test_clock();
    EXPECT_EQ(poll_reply(h, 3), "LATE");
    EXPECT_LT(rtl_test_clock() - t0, 3.0);
    net_send_bytes(h, "PING");
    t0 = rtl_test_clock();
    EXPECT_EQ(poll_reply(h, 3), "");
    EXPECT_GT(rtl_test_clock() - t0, 3.0);  // the layer's clock moved on while polling
    done = true;
}

TEST_F(Net, PeerThatClosesDropsOurBytesQuietly) {
    Server server([](int c) { ::send(c, "GOODBYE", 7, 0); });
    int32_t h = net_open_client(server.address());
    ASSERT_NE(h, 0);
    EXPECT_EQ(poll_reply(h, 3), "GOODBYE");
    EXPECT_EQ(net_receive_text(h), "");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (int i = 0; i < 5; ++i) net_send_bytes(h, "CLOSE");  // no SIGPIPE, no error
    EXPECT_TRUE(rtl::net_is_handle(h));
    file_close(h);
    int code = 0;
    try {
        net_send_bytes(h, "X");
    } catch (const Raised& r) {
        code = r.code;
    }
    EXPECT_EQ(code, 52);
}

TEST_F(Net, FloodArrivesInBoundedPieces) {
    const size_t total = 1 << 20;
    std::string flood(total, '\0');
    for (size_t i = 0; i < total; ++i) flood[i] = char('A' + i % 26);
    std::string echoed;
    Server server([&](int c) {
        std::thread reader([&] { echoed = read_exactly(c, total); });
        ::send(c, flood.data(), flood.size(), 0);
        reader.join();
    });
    int32_t h = net_open_client(server.address());
    ASSERT_NE(h, 0);
    net_send_bytes(h, flood);  // all of it, though it is far more than a socket buffer
    std::string got;
    size_t largest = 0;
    for (int polls = 0; got.size() < total && polls < 100000; ++polls) {
        std::string part = net_receive_text(h);
        largest = std::max(largest, part.size());
        got += part;
    }
    EXPECT_LE(largest, 64u * 1024);
    EXPECT_TRUE(got == flood) << got.size() << " bytes";
    server.join();
    EXPECT_TRUE(echoed == flood) << echoed.size() << " bytes reached the peer";
}

TEST_F(Net, ProgramEndClosesConnections) {
    std::atomic<bool> accepted{false}, saw_end{false};
    Server server([&](int c) {
        accepted = true;
        pollfd p{c, POLLIN, 0};
        char b;
        saw_end = ::poll(&p, 1, 5000) == 1 && ::recv(c, &b, 1, 0) == 0;
    });
    int32_t h = net_open_client(server.address());
    ASSERT_NE(h, 0);
    // Once accepted: a listener shut down first drops the connection unseen.
    for (int i = 0; i < 500 && !accepted; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_THROW(sys_end_with_prompt(0), rtl_program_end);
    EXPECT_FALSE(rtl::net_is_handle(h));
    server.join();
    EXPECT_TRUE(saw_end);
}

TEST_F(Net, HandlesAreNegativeAndBadOnesAreError52) {
    Server a([](int c) { read_exactly(c, 1); });
    Server b([](int c) { read_exactly(c, 1); });
    int32_t ha = net_open_client(a.address()), hb = net_open_client(b.address());
    EXPECT_LE(ha, -2);
    EXPECT_LE(hb, -2);
    EXPECT_NE(ha, hb);
    net_send_bytes(ha, "x");
    net_send_bytes(hb, "x");
    for (auto op : {+[] { net_send_bytes(0, "x"); }, +[] { net_send_bytes(-9999, "x"); },
                    +[] { net_receive_text(0); }}) {
        int code = 0;
        try {
            op();
        } catch (const Raised& r) {
            code = r.code;
        }
        EXPECT_EQ(code, 52);
    }
}

}  // namespace
