// Makes the seed corpora of the fuzz targets from the game data the build
// wrote (and from fuzz/seeds/ for the inputs the game data has none of):
//   bw2_fuzz_seeds <game folder> <fuzz/seeds> <output folder>
// One folder per target under the output folder, made anew each time.
// Sounds and tunes are cut down, so that mutations stay quick: a WAV keeps
// its header and the first 2 KB of its samples (sizes mended to match), a
// tune gives its first 8 KB and 8 KB from its middle.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Write(const fs::path& p, const Bytes& b) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

std::vector<fs::path> Files(const fs::path& dir, const std::string& ext) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && (ext.empty() || e.path().extension() == ext)) found.push_back(e.path());
    std::sort(found.begin(), found.end());
    return found;
}

uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
void PutLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> 8 * i);
}

// The WAV with its data chunk cut to at most `keep` bytes; empty if it is
// not a RIFF file of chunks.
Bytes ShortWav(const Bytes& b, uint32_t keep) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0) return {};
    Bytes out(b.begin(), b.begin() + 12);
    for (size_t pos = 12; pos + 8 <= b.size();) {
        uint32_t size = Le32(&b[pos + 4]);
        if (pos + 8 + size > b.size()) return {};
        uint32_t kept = std::memcmp(&b[pos], "data", 4) == 0 ? std::min(size, keep) : size;
        size_t at = out.size();
        out.insert(out.end(), b.begin() + long(pos), b.begin() + long(pos + 8 + kept));
        PutLe32(&out[at + 4], kept);
        if (kept & 1) out.push_back(0);
        pos += 8 + size + (size & 1);
    }
    PutLe32(&out[4], uint32_t(out.size() - 8));
    return out;
}

Bytes Slice(const Bytes& b, size_t from, size_t n) {
    from = std::min(from, b.size());
    return Bytes(b.begin() + long(from), b.begin() + long(std::min(b.size(), from + n)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <game folder> <fuzz/seeds> <output folder>\n", argv[0]);
        return 2;
    }
    const fs::path game = argv[1], fixed = argv[2], out = argv[3];
    fs::remove_all(out);
    auto folder = [&](const char* target) {
        fs::path d = out / target;
        fs::create_directories(d);
        return d;
    };
    auto copy_all = [](const std::vector<fs::path>& files, const fs::path& to) {
        for (const fs::path& f : files) fs::copy_file(f, to / f.filename(), fs::copy_options::overwrite_existing);
    };

    copy_all(Files(game / "Stages", ".txt"), folder("stage"));
    copy_all({game / "Brindlewake.inf"}, folder("config"));

    fs::path wav = folder("wav");
    for (const fs::path& f : Files(game / "Sounds", ".wav")) {
        Bytes b = Read(f);
        Bytes s = ShortWav(b, 2048);
        if (!s.empty()) Write(wav / f.filename(), s);
        if (b.size() <= 16384) Write(wav / (f.stem().string() + "-whole.wav"), b);
    }

    fs::path mp3 = folder("mp3");
    for (const fs::path& f : Files(game / "Music", ".mp3")) {
        Bytes b = Read(f);
        Write(mp3 / (f.stem().string() + "-head.mp3"), Slice(b, 0, 8192));
        Write(mp3 / (f.stem().string() + "-middle.mp3"), Slice(b, b.size() / 2, 8192));
    }

    fs::path png = folder("png");
    copy_all(Files(game / "Images", ".png"), png);
    for (const fs::path& f : Files(game / "Textures", ".png"))
        fs::copy_file(f, png / ("Texture-" + f.filename().string()), fs::copy_options::overwrite_existing);
    copy_all({game / "Brindlewake2.png"}, png);

    // The game data holds no input scripts and no server replies.
    copy_all(Files(fixed / "input", ""), folder("input"));
    copy_all(Files(fixed / "leaderboard", ""), folder("leaderboard"));

    size_t n = 0;
    for (const auto& e : fs::recursive_directory_iterator(out)) n += e.is_regular_file();
    std::printf("bw2_fuzz_seeds: %zu seed files in %s\n", n, out.c_str());
    return 0;
}
