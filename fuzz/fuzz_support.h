// What the fuzz targets share: a scratch game folder of their own, the
// input written there as the file the game would read, run-time errors as
// exceptions, and the guards for the known faults not mended yet.
#pragma once

#include "platform/internal.h"
#include "platform/testing.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fuzz {

namespace fs = std::filesystem;

// The game folder the build made (the seed corpora come from it too).
inline fs::path GameDir() {
    const char* given = std::getenv("BW2_GAME_DIR");
    return given && *given ? fs::path(given) : fs::path(BW2_GAME_DIR);
}

// A fresh folder for this process, removed at exit. Parallel fuzzing jobs
// each get their own.
inline const fs::path& Home() {
    // Never destroyed, so the removal at exit still has it.
    static const fs::path* home = [] {
        std::string pattern = (fs::temp_directory_path() / "bw2-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("bw2 fuzz: mkdtemp");
            std::abort();
        }
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Home(), ec);
        });
        return new fs::path(pattern);
    }();
    return *home;
}

// The layer takes its file names relative to the current folder, so every
// target works in Home(). libFuzzer's own paths (corpus folders, artifacts)
// are made absolute first, from LLVMFuzzerInitialize, and its artifacts go
// to the folder it was started in unless told otherwise.
inline void AbsolutePaths(int* argc, char*** argv) {
    static std::vector<std::string> args;
    static std::vector<char*> ptrs;
    const fs::path here = fs::current_path();
    auto absolute = [&](const std::string& p) { return p.empty() ? p : (here / p).lexically_normal().string(); };
    bool artifacts = false;
    for (int i = 0; i < *argc; ++i) {
        std::string a = (*argv)[i];
        if (i > 0 && !a.empty() && a[0] != '-') {
            a = absolute(a);
        } else if (a.rfind("-artifact_prefix=", 0) == 0) {
            artifacts = true;
            std::string v = a.substr(17);
            a = "-artifact_prefix=" + (v.empty() || v[0] != '/' ? here.string() + "/" + v : v);
        } else {
            for (const char* flag : {"-exact_artifact_path=", "-dict=", "-merge_control_file=", "-features_dir=",
                                     "-data_flow_trace=", "-mutation_graph_file="}) {
                size_t n = std::strlen(flag);
                if (a.compare(0, n, flag) == 0) a = flag + absolute(a.substr(n));
            }
        }
        args.push_back(a);
    }
    if (!artifacts) args.push_back("-artifact_prefix=" + here.string() + "/");
    for (std::string& a : args) ptrs.push_back(a.data());
    ptrs.push_back(nullptr);
    *argc = int(args.size());
    *argv = ptrs.data();
}

// The game data folders the target needs, linked into Home().
inline void LinkGameData(std::initializer_list<const char*> folders) {
    for (const char* f : folders) {
        std::error_code ec;
        fs::create_directory_symlink(GameDir() / f, Home() / f, ec);
    }
}

inline void WriteFile(const fs::path& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::abort();
    }
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// A run-time error of the layer (error_raise) reached the handler.
struct RunTimeError {
    int code;
};
[[noreturn]] inline void ThrowRunTimeError() { throw RunTimeError{error_code()}; }

// The layer in its test mode with this process's folder current and a
// fixed seed, so that an input always takes the same path.
inline void ResetLayer() {
    rtl_test_init(Home().string());
    rtl::settings().has_seed = true;
    rtl::settings().seed = 1;
}

}  // namespace fuzz

