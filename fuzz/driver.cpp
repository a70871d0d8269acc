// The plain driver for a compiler without libFuzzer: runs the target once
// on every file named, or in a folder named, on its command line. Options
// of libFuzzer's form (-name=value) are accepted; -max_len=N cuts inputs as
// libFuzzer does, -runs=N stops after N inputs, the others are ignored.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    size_t max_len = 0;
    long runs = -1;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("-max_len=", 0) == 0) {
            max_len = std::strtoul(a.c_str() + 9, nullptr, 10);
        } else if (a.rfind("-runs=", 0) == 0) {
            runs = std::strtol(a.c_str() + 6, nullptr, 10);
        } else if (!a.empty() && a[0] == '-') {
            continue;
        } else if (fs::is_directory(a)) {
            std::vector<fs::path> files;
            for (const auto& e : fs::recursive_directory_iterator(a))
                if (e.is_regular_file()) files.push_back(e.path());
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else {
            inputs.push_back(a);
        }
    }
    auto start = std::chrono::steady_clock::now();
    long done = 0;
    for (const fs::path& p : inputs) {
        if (runs >= 0 && done >= runs) break;
        std::ifstream in(p, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (max_len && bytes.size() > max_len) bytes.resize(max_len);
        std::fprintf(stderr, "Running: %s\n", p.c_str());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        ++done;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "Done %ld inputs in %.1f s (plain driver: the corpus only, no mutation)\n", done, seconds);
    return 0;
}
