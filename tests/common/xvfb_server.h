// A private Xvfb server for the tests that drive a real window: started with
// -displayfd so it picks a free display number itself, a connection to it,
// and the lookup of a top-level window by its title. The test is skipped
// when no server can be had.
#pragma once

#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/child_process.h"

namespace xvfb {

// The program `name` as found on PATH; empty when it is not there.
inline std::string find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t at = 0;
    while (at <= dirs.size()) {
        size_t colon = dirs.find(':', at);
        std::string dir = dirs.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
        std::filesystem::path p = std::filesystem::path(dir.empty() ? "." : dir) / name;
        if (access(p.c_str(), X_OK) == 0) return p.string();
        if (colon == std::string::npos) break;
        at = colon + 1;
    }
    return {};
}

struct Server {
    pid_t pid = -1;
    std::string display;  // ":N"
    Display* dpy = nullptr;

    // Starts an 800 x 600 x 24 server whose stderr goes to `err_file` and
    // connects to it. Skips the test (or fails it) from inside; the caller's
    // SetUp returns when IsSkipped() or HasFatalFailure() afterwards.
    void start(const std::filesystem::path& err_file) {
        using namespace std::chrono_literals;
        std::string xvfb = find_program("Xvfb");
        if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed, so no X server can be started";
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t parent = getpid();
        pid = fork();
        if (pid == 0) {
            // No server outlives a test that was killed (SIGTERM lets it
            // remove its lock file).
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) _exit(127);
            close(fds[0]);
            int e = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (e >= 0) dup2(e, 2);
            std::string fd = std::to_string(fds[1]);
            execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten",
                  "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb picks a free display number and writes it when it is ready.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        auto until = std::chrono::steady_clock::now() + 15s;
        while (std::chrono::steady_clock::now() < until && number.find('\n') == std::string::npos) {
            if (poll(&p, 1, 100) > 0) {
                char buf[32];
                ssize_t n = read(fds[0], buf, sizeof buf);
                if (n <= 0) break;
                number.append(buf, size_t(n));
            }
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos)
            GTEST_SKIP() << "no X server could be started: " << child::read_text(err_file);
        display = ":" + number.substr(0, number.find('\n'));
        dpy = XOpenDisplay(display.c_str());
        if (!dpy) GTEST_SKIP() << "the X server on " << display << " does not answer";
    }

    // Closes the connection and ends the server.
    void stop() {
        using namespace std::chrono_literals;
        if (dpy) XCloseDisplay(dpy);
        dpy = nullptr;
        if (pid > 0) {
            kill(pid, SIGTERM);
            child::wait(pid, 5s);
        }
        pid = -1;
    }

    // The top-level window titled `title`, if there is one.
    std::optional<Window> find_window(const std::string& title) const {
        Window root, parent, *kids = nullptr;
        unsigned n = 0;
        std::optional<Window> found;
        if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &kids, &n)) return found;
        for (unsigned i = 0; i < n; ++i) {
            char* name = nullptr;
            if (XFetchName(dpy, kids[i], &name) && name) {
                if (title == name) found = kids[i];
                XFree(name);
            }
        }
        if (kids) XFree(kids);
        return found;
    }
};

}  // namespace xvfb
