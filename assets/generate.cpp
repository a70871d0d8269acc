// Writes the game folder: pictures, sounds, tunes, the icon, the default
// configuration, and copies the hand-written data (stages) beside them.
// Also writes a labelled contact sheet of every picture one folder up.
#include "assets.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace art {

// The makers run on threads of their own; each picture is keyed by its
// maker and its place within it, so the list ends up in the same order.
static std::mutex list_lock;
static thread_local int maker = 0, made = 0;
static std::vector<std::pair<std::pair<int, int>, Picture>> keyed;

std::vector<Picture>& pictures() {
    static std::vector<Picture> list;
    return list;
}
void add(const std::string& path, const Image& img) {
    std::lock_guard<std::mutex> hold(list_lock);
    keyed.push_back({{maker, made++}, {path, img}});
}
void add(const std::string& path, const Canvas& c) { add(path, finish(c)); }

}  // namespace art

using namespace art;

// Numbers as the game writes them: a sign position, the digits, one space.
static std::string num(int v) { return (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v) + " "; }
static std::string padded(std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
}

static bool write_config(const fs::path& dir) {
    std::ofstream f(dir / "Brindlewake.inf", std::ios::binary);
    const std::string lines[10] = {padded("1.0", 10), num(1280), num(720), num(32), num(0), num(0),
                                   padded("Stages\\Stage1.txt", 30), num(0), padded("EDITME", 15), "localhost"};
    for (const auto& l : lines) f << l << "\r\n";
    return bool(f);
}

static bool copy_data(const fs::path& from, const fs::path& to) {
    if (!fs::exists(from)) return true;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(from)) {
        fs::path rel = fs::relative(e.path(), from);
        if (e.is_directory()) {
            fs::create_directories(to / rel, ec);
        } else if (e.is_regular_file()) {
            fs::create_directories((to / rel).parent_path(), ec);
            fs::copy_file(e.path(), to / rel, fs::copy_options::overwrite_existing, ec);
            if (ec) {
                std::fprintf(stderr, "bw2_assets: cannot copy %s\n", e.path().c_str());
                return false;
            }
        }
    }
    return true;
}

// All pictures on one dark sheet, each above its name and size; small ones
// are shown enlarged (nearest pixel) so their detail can be judged.
static Image zoomed(const Image& img) {
    int m = std::max(img.w, img.h);
    int k = m <= 24 ? 6 : m <= 64 ? 4 : m <= 130 ? 2 : 1;
    Image out = blank(img.w * k, img.h * k);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) std::copy_n(img.at(x / k, y / k), 4, out.at(x, y));
    // Very wide pictures are shown cut to a preview.
    if (out.w > 620 || out.h > 400) {
        Image cut = blank(std::min(out.w, 620), std::min(out.h, 400));
        for (int y = 0; y < cut.h; ++y)
            for (int x = 0; x < cut.w; ++x) std::copy_n(out.at(x, y), 4, cut.at(x, y));
        out = cut;
    }
    return out;
}

static const Image* find(const std::string& name) {
    for (const auto& p : pictures())
        if (fs::path(p.path).stem().string() == name) return &p.img;
    return nullptr;
}

// A boss with its parts stacked in the order the game draws them.
static Image assembled(std::initializer_list<const char*> names) {
    Image out;
    for (const char* n : names) {
        const Image* img = find(n);
        if (!img) return blank(1, 1);
        if (out.w == 0) out = blank(img->w, img->h);
        blit(out, *img, 0, 0);
    }
    return out;
}

// A stretch of one ground set as the stage scripts lay it: floor and ceiling
// with a bump, a slope down and back, a breakable block and both turrets, so
// the seams between neighbouring tiles can be judged.
static Image ground_strip(const std::string& set) {
    const int rows = 5, cols = 6, W = 101, H = 67;
    // Tile kinds from the top row down; 0 is open space.
    const int kinds[rows][cols] = {{5, 5, 5, 5, 5, 5},
                                   {10, 0, 1, 5, 3, 0},
                                   {0, 0, 0, 0, 0, 6},
                                   {0, 7, 5, 9, 11, 0},
                                   {5, 5, 5, 5, 5, 5}};
    Image out = blank(cols * (W - 1) + 1, rows * (H - 1) + 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            if (!kinds[r][c]) continue;
            char n[8];
            std::snprintf(n, sizeof n, "%02d", kinds[r][c]);
            if (const Image* img = find(set + n)) blit(out, *img, c * (W - 1), r * (H - 1));
        }
    return out;
}

static Image contact_sheet() {
    const int width = 1800, pad = 10, label = 10;
    std::vector<std::pair<int, int>> pos;
    std::vector<Image> shown;
    std::vector<std::string> names;
    std::vector<Picture> all = pictures();
    all.push_back({"Boss2 assembled", assembled({"Boss2a", "Boss2b", "Boss2"})});
    all.push_back({"Boss3 assembled", assembled({"Boss3t", "Boss3b", "Boss3m", "Boss3f"})});
    all.push_back({"Boss4 assembled", assembled({"Boss4", "Boss4b", "Boss4a"})});
    for (const char* set : {"Rock", "Ice", "Lava", "Hull"}) all.push_back({std::string(set) + " ground", ground_strip(set)});
    int x = pad, y = pad + 20, row_h = 0;
    for (const auto& p : all) {
        shown.push_back(zoomed(p.img));
        names.push_back(fs::path(p.path).stem().string() + " " + std::to_string(p.img.w) + "x" + std::to_string(p.img.h));
        int w = std::max(shown.back().w, text_width(names.back()));
        if (x + w + pad > width) x = pad, y += row_h + pad, row_h = 0;
        pos.push_back({x, y});
        x += w + pad;
        row_h = std::max(row_h, shown.back().h + label);
    }
    Image sheet = blank(width, y + row_h + pad, 0xff101820);
    print(sheet, pad, 6, "BRINDLEWAKE 2 - GAME PICTURES", 0xffffff, 1);
    for (size_t i = 0; i < shown.size(); ++i) {
        const Image& img = shown[i];
        auto [px, py] = pos[i];
        // Checker behind, so transparency shows.
        for (int yy = 0; yy < img.h; ++yy)
            for (int xx = 0; xx < img.w; ++xx) {
                uint8_t* d = sheet.at(px + xx, py + label + yy);
                uint8_t v = ((xx / 8 + yy / 8) & 1) ? 0x2a : 0x1e;
                d[0] = v, d[1] = v, d[2] = uint8_t(v + 8), d[3] = 255;
            }
        blit(sheet, img, px, py + label);
        print(sheet, px, py, names[i], 0x9fd8ff, 1);
    }
    return sheet;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bw2_assets GAME_DIR DATA_DIR\n");
        return 2;
    }
    auto t0 = std::chrono::steady_clock::now();
    fs::path game = argv[1], data = argv[2];
    std::error_code ec;
    for (const char* d : {"Images", "Sounds", "Music", "Textures"}) fs::create_directories(game / d, ec);

    std::vector<std::thread> work;
    long sound_ms = 0, tune_ms = 0;
    auto ms = [](auto a, auto b) { return long(std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count()); };
    work.emplace_back([&] {
        auto a = std::chrono::steady_clock::now();
        make_sounds(game.string());
        auto b = std::chrono::steady_clock::now();
        make_music(game.string());
        sound_ms = ms(a, b), tune_ms = ms(b, std::chrono::steady_clock::now());
    });
    void (*makers[])() = {make_ships, make_bosses, make_effects, make_pickups, make_misc, make_tiles};
    for (int i = 0; i < 6; ++i)
        work.emplace_back([i, &makers] {
            maker = i;
            makers[i]();
        });
    for (auto& t : work) t.join();
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& k : keyed) pictures().push_back(std::move(k.second));
    // PNG compression is the slow part of writing: spread it too.
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> writers;
    for (int w = 0; w < 8; ++w)
        writers.emplace_back([&] {
            for (size_t i; (i = next++) < pictures().size();)
                if (!write_png((game / pictures()[i].path).string(), pictures()[i].img)) {
                    std::fprintf(stderr, "bw2_assets: cannot write %s\n", pictures()[i].path.c_str());
                    failed = true;
                }
        });
    writers.emplace_back([&] { write_png((game.parent_path() / "contact_sheet.png").string(), contact_sheet()); });
    for (auto& t : writers) t.join();
    if (failed) return 1;
    if (!write_config(game) || !copy_data(data, game)) return 1;
    std::printf("bw2_assets: %zu pictures, 20 sounds (%ld ms), 6 tunes (%ld ms); %ld ms in all\n", pictures().size(),
                sound_ms, tune_ms, ms(t0, std::chrono::steady_clock::now()));
    return 0;
}
