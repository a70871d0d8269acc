// Runs a program of the layer as a child process with its own RTL_*
// settings, for the tests of start-up, the headless driver and the window.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace child {

// A fresh empty folder under the system's temporary folder.
inline std::filesystem::path temp_folder(const std::string& tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("bw2-" + tag + "-XXXXXX")).string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return {};
    return std::filesystem::path(buf.data());
}

inline std::string read_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<std::string> read_lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Starts exe with the environment of this process minus every RTL_* variable
// (and DISPLAY unless given), plus `env`; stdout and stderr go to files.
inline pid_t start(const std::string& exe, const std::vector<std::pair<std::string, std::string>>& env,
                   const std::filesystem::path& out, const std::filesystem::path& err) {
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        if (v.rfind("RTL_", 0) == 0 || v.rfind("DISPLAY=", 0) == 0) continue;
        vars.push_back(v);
    }
    for (auto& [name, value] : env) vars.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        // A test killed by its time-out takes its children with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o >= 0) dup2(o, 1);
        if (e >= 0) dup2(e, 2);
        char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
        execve(exe.c_str(), argv, envp.data());
        _exit(127);
    }
    return pid;
}

// Exit status, or -1 when the child had to be killed after `timeout`
// (or died from a signal).
inline int wait(pid_t pid, std::chrono::milliseconds timeout) {
    auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (r < 0) return -1;
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

inline int run(const std::string& exe, const std::vector<std::pair<std::string, std::string>>& env,
               const std::filesystem::path& out, const std::filesystem::path& err,
               std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
    return wait(start(exe, env, out, err), timeout);
}

}  // namespace child
