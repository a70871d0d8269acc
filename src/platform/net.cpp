// TCP client connections. Handles are negative (-2, -3, ...), never reused
// in a run. Logic thread only.
#include "platform/internal.h"
#include "platform/testing.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace rtl {

namespace {

// Name lookup and connect together give up after this, so a dead network
// costs the game a short pause, never a hang.
constexpr double kConnectTimeoutSeconds = 3.0;
// A peer that stops taking bytes loses the rest of a message after this.
constexpr double kSendTimeoutSeconds = 3.0;
// At most this much is taken per receive, so a flooding peer cannot make
// one call eat memory.
constexpr size_t kReceiveLimit = 64 * 1024;
// Virtual clock: an empty receive first waits this long in real time for
// data (a live peer on the same machine answers in time), then moves the
// clock on by a step, so a silent peer's time-out passes quickly.
constexpr int kVirtualPollRealMs = 10;
constexpr double kVirtualPollStepSeconds = 0.1;

struct Connection {
    int fd = -1;
    bool peer_closed = false;
};
std::map<int32_t, Connection> g_conns;
int32_t g_next_handle = -2;

using steady = std::chrono::steady_clock;

int ms_left(steady::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady::now()).count();
    return left <= 0 ? 0 : int(left);
}

// "TCP/IP:" port ":" host
bool parse_address(std::string_view a, std::string& port, std::string& host) {
    constexpr std::string_view prefix = "TCP/IP:";
    if (a.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper((unsigned char)a[i]) != prefix[i]) return false;
    a.remove_prefix(prefix.size());
    size_t colon = a.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 5) return false;
    long value = 0;
    for (char c : a.substr(0, colon)) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return false;
    port = std::to_string(value);
    host = std::string(a.substr(colon + 1));
    return !host.empty();
}

// Name lookups run on one helper thread that lives for the whole run, so a
// lookup that hangs is given up at the deadline without leaving a thread
// behind each time. While one hangs, a connect to the same host waits for
// its answer, and one to another host waits for the helper to be free; both
// give up at their own deadline.
struct Lookup {
    std::string host, port;
    bool started = false, done = false, abandoned = false;
    addrinfo* result = nullptr;
};

struct Resolver {
    std::mutex m;
    std::condition_variable cv;  // a job for the helper, or a job done
    std::shared_ptr<Lookup> current;
};

Resolver& resolver() {
    // Never destroyed: the helper may be inside a lookup at process end.
    static Resolver* r = [] {
        auto* p = new Resolver;
        std::thread([p] {
            std::unique_lock lock(p->m);
            for (;;) {
                p->cv.wait(lock, [p] { return p->current && !p->current->started; });
                std::shared_ptr<Lookup> job = p->current;
                job->started = true;
                lock.unlock();
                addrinfo hints{};
                hints.ai_family = AF_UNSPEC;
                hints.ai_socktype = SOCK_STREAM;
                addrinfo* res = nullptr;
                LookupFunction f = test_seams.lookup.load();
                if ((f ? f : ::getaddrinfo)(job->host.c_str(), job->port.c_str(), &hints, &res) != 0) res = nullptr;
                lock.lock();
                job->done = true;
                if (job->abandoned) {
                    if (res) freeaddrinfo(res);
                } else {
                    job->result = res;
                }
                p->cv.notify_all();
            }
        }).detach();
        return p;
    }();
    return *r;
}

addrinfo* resolve(const std::string& host, const std::string& port, steady::time_point deadline) {
    Resolver& r = resolver();
    std::unique_lock lock(r.m);
    std::shared_ptr<Lookup> job;
    for (;;) {
        std::shared_ptr<Lookup> busy = r.current;
        if (!busy || busy->done) break;
        if (busy->host == host && busy->port == port) {
            job = busy;  // the same lookup, still under way: its answer will do
            job->abandoned = false;
            break;
        }
        if (r.cv.wait_until(lock, deadline) == std::cv_status::timeout) return nullptr;
    }
    if (!job) {
        job = std::make_shared<Lookup>();
        job->host = host;
        job->port = port;
        r.current = job;
        r.cv.notify_all();
    }
    if (!r.cv.wait_until(lock, deadline, [&] { return job->done; })) {
        job->abandoned = true;
        return nullptr;
    }
    addrinfo* res = job->result;
    job->result = nullptr;
    return res;
}

int connect_one(const addrinfo* ai, steady::time_point deadline) {
    int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0) return -1;
    if (::connect(fd, ai->ai_addr, ai->ai_addrlen) != 0) {
        if (errno != EINPROGRESS) {
            ::close(fd);
            return -1;
        }
        pollfd p{fd, POLLOUT, 0};
        int r;
        do r = ::poll(&p, 1, ms_left(deadline));
        while (r < 0 && errno == EINTR);
        int err = 0;
        socklen_t len = sizeof err;
        if (r <= 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
            ::close(fd);
            return -1;
        }
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // short alternating messages
    return fd;
}

Connection* get_conn(int32_t handle, const rtl_loc& loc) {
    auto it = g_conns.find(handle);
    if (handle == 0 || it == g_conns.end()) {
        error_raise(52, loc);
        return nullptr;
    }
    return &it->second;
}

// Takes what has arrived, without waiting, up to the limit.
void take_arrived(Connection& c, std::string& out) {
    char buf[8192];
    while (out.size() < kReceiveLimit && !c.peer_closed) {
        size_t want = std::min(sizeof buf, kReceiveLimit - out.size());
        ssize_t n = ::recv(c.fd, buf, want, MSG_DONTWAIT);
        if (n > 0) {
            out.append(buf, size_t(n));
            continue;
        }
        if (n == 0) {
            c.peer_closed = true;
            break;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) c.peer_closed = true;  // reset by the peer
        break;
    }
}

}  // namespace

bool net_is_handle(int32_t handle) { return g_conns.count(handle) != 0; }

void net_close(int32_t handle) {
    auto it = g_conns.find(handle);
    if (it == g_conns.end()) return;
    ::close(it->second.fd);
    g_conns.erase(it);
}

void net_close_all() {
    for (auto& [h, c] : g_conns) ::close(c.fd);
    g_conns.clear();
}

}  // namespace rtl

using namespace rtl;

int32_t net_open_client(std::string_view address, rtl_loc loc) {
    RTL_SERVICE();
    std::string port, host;
    if (!parse_address(address, port, host)) {
        error_raise(5, loc);
        return 0;
    }
    auto deadline = steady::now() + std::chrono::milliseconds(long(kConnectTimeoutSeconds * 1000));
    addrinfo* list = resolve(host, port, deadline);
    int fd = -1;
    for (addrinfo* ai = list; ai && fd < 0 && steady::now() < deadline; ai = ai->ai_next)
        fd = connect_one(ai, deadline);
    if (list) freeaddrinfo(list);
    if (fd < 0) return 0;
    int32_t handle = g_next_handle--;
    g_conns[handle] = Connection{fd, false};
    return handle;
}

void net_send_bytes(int32_t handle, std::string_view text, rtl_loc loc) {
    RTL_SERVICE();
    Connection* c = get_conn(handle, loc);
    if (!c) return;
    auto deadline = steady::now() + std::chrono::milliseconds(long(kSendTimeoutSeconds * 1000));
    size_t sent = 0;
    while (sent < text.size() && !c->peer_closed) {
        ssize_t n = ::send(c->fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            int left = ms_left(deadline);
            pollfd p{c->fd, POLLOUT, 0};
            if (left == 0 || ::poll(&p, 1, left) == 0) break;  // the peer takes nothing: drop the rest
            continue;
        }
        c->peer_closed = true;  // gone away: the bytes are dropped
    }
}

std::string net_receive_text(int32_t handle, rtl_loc loc) {
    RTL_SERVICE();
    Connection* c = get_conn(handle, loc);
    if (!c) return {};
    std::string out;
    take_arrived(*c, out);
    if (!out.empty()) return out;
    if (settings().virtual_clock) {
        if (!c->peer_closed) {
            pollfd p{c->fd, POLLIN, 0};
            if (::poll(&p, 1, kVirtualPollRealMs) > 0) {
                take_arrived(*c, out);
                if (!out.empty()) return out;
            }
        }
        wait_serving(kVirtualPollStepSeconds);
        return out;
    }
    display_offer(Offer::WhenDue);
    return out;
}
