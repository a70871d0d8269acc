// The generated game folder: every picture, effect, tune, texture and the
// configuration the game opens is there and loads through the layer.
#include "common/picture_tables.h"
#include "platform/platform.h"
#include "platform/sound_decode.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct DataError {
    int code;
};
void throwing_handler() { throw DataError{error_code()}; }

class GameData : public ::testing::Test {
protected:
    void SetUp() override {
        rtl_test_init(BW2_GAME_DIR);
        error_set_handler(throwing_handler);
    }
};

uint32_t alpha(uint32_t argb) { return argb >> 24; }

TEST_F(GameData, EveryPictureOfEveryTableLoads) {
    int loads = 0;
    for (const auto& t : picture_tables())
        for (const auto& f : t.files) {
            std::string name = "Images\\" + f + ".png";
            int32_t h = image_load(name);
            EXPECT_LE(h, -2) << t.table << ": " << name;
            if (h <= -2) {
                EXPECT_GT(image_width(h), 0) << name;
                // Pictures are sprites over the scene: transparency comes from alpha.
                EXPECT_LT(alpha(image_pixels(h)[0]), 64u) << name << " has an opaque corner";
                image_free(h);
            }
            ++loads;
        }
    EXPECT_EQ(loads, 132);
}

// Pictures drawn unscaled must match the boxes and probes laid around them.
TEST_F(GameData, UnscaledPicturesHaveTheirDrawnSizes) {
    struct Case {
        const char* file;
        int w, h;
    };
    const Case cases[] = {
        {"Ship1", 61, 16},   {"Ship1u", 61, 16},  {"Ship1d", 61, 16},  {"Ship1da", 34, 8},
        {"Ship1db", 34, 8},  {"Ship1dc", 34, 8},  {"Ship1dd", 34, 8},  {"Laser", 41, 23},
    };
    for (const auto& c : cases) {
        int32_t h = image_load(std::string("Images\\") + c.file + ".png");
        ASSERT_LE(h, -2) << c.file;
        EXPECT_EQ(image_width(h), c.w) << c.file;
        EXPECT_EQ(image_height(h), c.h) << c.file;
        image_free(h);
    }
}

// Pictures scaled into fixed boxes are made at the box's size, so the game
// shows them neither blurred nor blocky.
TEST_F(GameData, BoxedPicturesMatchTheirBoxes) {
    struct Case {
        std::vector<std::string> files;
        int side;
    };
    auto all = [](std::initializer_list<std::vector<std::string>> lists) {
        std::vector<std::string> v;
        for (const auto& l : lists) v.insert(v.end(), l.begin(), l.end());
        return v;
    };
    const Case cases[] = {
        {all({{"Ship2", "Ship3", "Ship4", "Ship5", "Ship6", "Ship7", "Ship8", "Ship9"}, lettered("Asteroid1", 3),
              lettered("Teleport1", 10), lettered("Health1", 4), lettered("Health5", 4), lettered("Speed", 4),
              lettered("SLaser", 4), lettered("Life", 4)}),
         41},
        {{"Boss1", "Boss2", "Boss2a", "Boss2b"}, 201},
        {{"Boss3m", "Boss3t", "Boss3b", "Boss3f", "Boss4", "Boss4a", "Boss4b"}, 251},
        {{"Star1"}, 15}, {{"Star2"}, 11}, {{"Star3"}, 7},
        {all({lettered("Ball1", 4), {"Laser4"}}), 11},
        {lettered("Shrap", 8), 21},
    };
    for (const auto& c : cases)
        for (const auto& f : c.files) {
            int32_t h = image_load("Images\\" + f + ".png");
            ASSERT_LE(h, -2) << f;
            EXPECT_EQ(image_width(h), c.side) << f;
            EXPECT_EQ(image_height(h), c.side) << f;
            image_free(h);
        }
    // The exhaust flames go into a box from x - 10 to x - 1 and y + 8 to y + 14.
    for (const auto& f : lettered("Flame", 4)) {
        int32_t h = image_load("Images\\" + f + ".png");
        ASSERT_LE(h, -2) << f;
        EXPECT_EQ(image_width(h), 10) << f;
        EXPECT_EQ(image_height(h), 7) << f;
        image_free(h);
    }
}

// The shot's hit scan reads row 11 from x 40 on: its bright core must lie on
// that row and reach the scan's start.
TEST_F(GameData, ShotCoreLiesOnTheScannedRow) {
    int32_t h = image_load("Images\\Laser.png");
    ASSERT_LE(h, -2);
    int w = image_width(h), ht = image_height(h);
    const uint32_t* px = image_pixels(h);
    int best_row = -1;
    double best = -1;
    for (int y = 0; y < ht; ++y) {
        double sum = 0;
        for (int x = 0; x < w; ++x) {
            uint32_t p = px[y * w + x];
            sum += alpha(p) * (((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255));
        }
        if (sum > best) best = sum, best_row = y;
    }
    EXPECT_EQ(best_row, 11);
    EXPECT_GT(alpha(px[11 * w + 38]), 200u) << "core does not reach the scan start";
    EXPECT_EQ(alpha(px[11 * w + 0]), 0u) << "shot tail should be clear of the ship";
    image_free(h);
}

// Tunes are MP3 pieces of half a minute to a minute and a half.
void expect_tune_length(const std::string& file) {
    std::string host = file;
    std::replace(host.begin(), host.end(), '\\', '/');
    std::ifstream in(fs::path(BW2_GAME_DIR) / host, std::ios::binary);
    unsigned char head[3] = {0, 0, 0};
    in.read(reinterpret_cast<char*>(head), 3);
    bool mpeg = head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
    bool id3 = head[0] == 'I' && head[1] == 'D' && head[2] == '3';
    EXPECT_TRUE(mpeg || id3) << file << " is not MP3 data";
    int32_t h = sound_open(file);
    ASSERT_GE(h, 1) << file;
    double len = sound_test_info(h).length;
    EXPECT_GE(len, 30.0) << file;
    EXPECT_LE(len, 90.0) << file;
}

TEST_F(GameData, EverySoundEffectAndFixedTuneOpens) {
    const char* files[] = {
        "Sounds\\SmallExplosion.wav", "Sounds\\BigExplosion.wav", "Sounds\\Laser.wav",   "Sounds\\Ball1.wav",
        "Sounds\\ShipHit.wav",        "Sounds\\PlayerDeath.wav",  "Sounds\\Charge.wav",  "Sounds\\Blast.wav",
        "Sounds\\Laser3Charge.wav",   "Sounds\\Laser3.wav",       "Sounds\\Teleport.wav", "Sounds\\Laser4.wav",
        "Sounds\\Boss3sep.wav",       "Sounds\\Heal1.wav",        "Sounds\\Heal5.wav",   "Sounds\\Upgrade.wav",
        "Sounds\\SLaser.wav",         "Sounds\\Start.wav",        "Sounds\\Gameover.wav", "Sounds\\XLife.wav",
        "Music\\Intro.mp3",           "Music\\Boss.mp3",
    };
    for (const char* f : files) {
        int32_t h = sound_open(f);
        EXPECT_GE(h, 1) << f;
        // Effects are short cues; an effect restarts when played again.
        if (h >= 1 && std::string(f).find(".wav") != std::string::npos) {
            double len = sound_test_info(h).length;
            EXPECT_GT(len, 0.05) << f;
            EXPECT_LT(len, 4.0) << f;
        }
    }
    for (const char* f : {"Music\\Intro.mp3", "Music\\Boss.mp3"}) expect_tune_length(f);
}

// Reads a stage file with the layer's field reader, as the game does: the
// header, then every script field up to the end of the file.
struct StageFile {
    std::string music;
    std::vector<std::string> textures;
    std::vector<std::string> script;
};
StageFile read_stage(const std::string& stage) {
    StageFile h;
    file_open(stage, FILE_INPUT, 1);
    h.music = file_input_text(1);
    std::string f = file_input_text(1);
    std::string up = f;
    for (char& c : up) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (up != "NONE") {
        h.textures.push_back(f);
        for (int i = 2; i <= 12; ++i) h.textures.push_back(file_input_text(1));
        file_input_text(1);  // dropped
    }
    for (;;) {
        try {
            h.script.push_back(file_input_text(1));
        } catch (const DataError&) {
            break;
        }
    }
    file_close(1);
    return h;
}

// The campaign as the README lists it: each stage's tune, its ground set,
// its boss and how it ends.
struct CampaignStage {
    const char* file;
    const char* tune;
    const char* ground;
    const char* boss;  // the boss line
    const char* next;  // the stage named after "end"; empty: "gameover"
};
const CampaignStage kCampaign[] = {
    {"Stages\\Stage1.txt", "Stage1.mp3", "Rock", "!", "Stages\\Stage2.txt"},
    {"Stages\\Stage2.txt", "Stage2.mp3", "Ice", "@", "Stages\\Stage3.txt"},
    {"Stages\\Stage3.txt", "Stage3.mp3", "Lava", "#", "Stages\\Stage4.txt"},
    {"Stages\\Stage4.txt", "Stage4.mp3", "Hull", "$", ""},
};

// Every stage shipped is one of the campaign's, names its tune and its set
// of ground textures, all of which exist and load (textures are drawn into
// 101 x 67 tile boxes), and ends with its boss, a wait that holds the script
// until the boss is gone, and then "end" with the next stage or "gameover".
TEST_F(GameData, StagesNameTunesAndTexturesThatLoadAndEndAsListed) {
    std::vector<std::string> stages;
    for (const auto& e : fs::directory_iterator(fs::path(BW2_GAME_DIR) / "Stages"))
        if (e.path().extension() == ".txt") stages.push_back("Stages\\" + e.path().filename().string());
    std::sort(stages.begin(), stages.end());
    ASSERT_EQ(stages.size(), std::size(kCampaign));
    for (size_t n = 0; n < stages.size(); ++n) {
        const CampaignStage& c = kCampaign[n];
        SCOPED_TRACE(c.file);
        EXPECT_EQ(stages[n], c.file);
        StageFile h = read_stage(c.file);
        EXPECT_EQ(h.music, c.tune);
        EXPECT_GE(sound_open("Music\\" + h.music), 1) << " tune " << h.music;
        expect_tune_length("Music\\" + h.music);
        ASSERT_EQ(h.textures.size(), 12u);
        for (size_t k = 0; k < h.textures.size(); ++k) {
            char want[40];
            std::snprintf(want, sizeof want, "Textures\\%s%02zu.png", c.ground, k + 1);
            EXPECT_EQ(h.textures[k], want);
            int32_t im = image_load(h.textures[k]);
            EXPECT_LE(im, -2) << " texture " << h.textures[k];
            if (im > -2) continue;
            EXPECT_EQ(image_width(im), 101) << h.textures[k];
            EXPECT_EQ(image_height(im), 67) << h.textures[k];
            image_free(im);
        }
        std::vector<std::string> tail = {c.boss, "wait"};
        if (*c.next) tail.insert(tail.end(), {"end", c.next});
        else tail.push_back("gameover");
        ASSERT_GE(h.script.size(), tail.size());
        std::vector<std::string> last(h.script.end() - long(tail.size()), h.script.end());
        EXPECT_EQ(last, tail);
        // The boss comes once, and nothing ends the stage before it.
        EXPECT_EQ(std::count(h.script.begin(), h.script.end(), c.boss), 1);
        for (size_t i = 0; i + tail.size() < h.script.size(); ++i) {
            EXPECT_NE(h.script[i], "end") << "line " << i + 15;
            EXPECT_NE(h.script[i], "gameover") << "line " << i + 15;
        }
    }
}

// The tunes of the third and fourth stage loop: a minute to a minute and a
// half long, they decode to a whole number of bars without the encoder's
// silent lead-in or padding, and the last samples run into the first ones
// the way neighbouring samples do anywhere in the piece. They are tunes of
// their own, not another stage's again.
TEST_F(GameData, LaterStageTunesLoopCleanlyAndAreTheirOwn) {
    auto decode = [](const std::string& name) {
        std::ifstream in(fs::path(BW2_GAME_DIR) / "Music" / name, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        rtl::DecodedSound d;
        EXPECT_TRUE(rtl::decode_mp3(bytes, d)) << name;
        return d;
    };
    struct Loop {
        const char* file;
        double bpm;
        int bars;
    };
    for (Loop l : {Loop{"Stage3.mp3", 140, 44}, Loop{"Stage4.mp3", 126, 40}}) {
        SCOPED_TRACE(l.file);
        rtl::DecodedSound d = decode(l.file);
        ASSERT_EQ(d.channels, 2);
        long frames = d.frames();
        double seconds = double(frames) / d.rate;
        EXPECT_GE(seconds, 60.0);
        EXPECT_LE(seconds, 90.0);
        EXPECT_EQ(frames, std::lround(l.bars * 4 * 60.0 / l.bpm * d.rate));
        auto at = [&](long i, int ch) { return double(d.samples[size_t(((i % frames) + frames) % frames) * 2 + size_t(ch)]); };
        auto rms = [&](long from, long n) {
            double sum = 0;
            for (long i = from; i < from + n; ++i) sum += at(i, 0) * at(i, 0) + at(i, 1) * at(i, 1);
            return std::sqrt(sum / (2.0 * n));
        };
        double whole = rms(0, frames), step = 0;
        for (long i = 1; i < frames; ++i) step = std::max(step, std::fabs(at(i, 0) - at(i - 1, 0)));
        const long ms20 = d.rate / 50;
        EXPECT_GT(rms(0, ms20), whole * 0.1) << "silent lead-in";
        EXPECT_GT(rms(frames - ms20, ms20), whole * 0.1) << "silent end";
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_LE(std::fabs(at(0, ch) - at(frames - 1, ch)), step) << "a click where the loop closes";
    }
    // Their own music: over the first half minute they differ from every
    // other tune by about as much as they sound loud.
    const char* tunes[] = {"Intro.mp3", "Stage1.mp3", "Stage2.mp3", "Stage3.mp3", "Stage4.mp3", "Boss.mp3"};
    std::vector<rtl::DecodedSound> all;
    for (const char* t : tunes) all.push_back(decode(t));
    for (size_t a = 3; a <= 4; ++a)
        for (size_t b = 0; b < all.size(); ++b) {
            if (a == b) continue;
            size_t n = std::min({all[a].samples.size(), all[b].samples.size(), size_t(30 * 44100 * 2)});
            double diff = 0, loud = 0;
            for (size_t i = 0; i < n; ++i) {
                double x = all[a].samples[i], y = all[b].samples[i];
                diff += (x - y) * (x - y), loud += x * x;
            }
            EXPECT_GT(diff, 0.5 * loud) << tunes[a] << " against " << tunes[b];
        }
}

// Each texture set has a picture for every ground-tile kind; the solid
// block is opaque all over, the slopes are clear on their open side.
TEST_F(GameData, TextureSetsCoverEveryTileKind) {
    for (const char* set : {"Rock", "Ice", "Lava", "Hull"}) {
        for (int k = 1; k <= 12; ++k) {
            char name[40];
            std::snprintf(name, sizeof name, "Textures\\%s%02d.png", set, k);
            int32_t im = image_load(name);
            ASSERT_LE(im, -2) << name;
            const uint32_t* px = image_pixels(im);
            auto a = [&](int x, int y) { return alpha(px[y * 101 + x]); };
            if (k == 5 || k == 12) {
                EXPECT_EQ(a(0, 0), 255u) << name;
                EXPECT_EQ(a(100, 66), 255u) << name;
            }
            // Solid corner and open corner of each slope.
            struct Slope {
                int kind, sx, sy, ox, oy;
            };
            for (Slope s : {Slope{1, 95, 3, 3, 62}, Slope{3, 3, 3, 97, 62}, Slope{7, 97, 62, 3, 3}, Slope{9, 3, 62, 97, 3}})
                if (s.kind == k) {
                    EXPECT_EQ(a(s.sx, s.sy), 255u) << name;
                    EXPECT_EQ(a(s.ox, s.oy), 0u) << name;
                }
            image_free(im);
        }
    }
}

// The default configuration: ten CR LF lines in the form the game writes.
TEST_F(GameData, DefaultConfigurationReadsAsTenFields) {
    std::ifstream in(fs::path(BW2_GAME_DIR) / "Brindlewake.inf", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream raw;
    raw << in.rdbuf();
    std::string text = raw.str();
    size_t crlf = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i) crlf += text[i] == '\r' && text[i + 1] == '\n';
    EXPECT_EQ(crlf, 10u);
    EXPECT_EQ(text.find('\n'), text.find('\r') + 1) << "line ends must be CR LF";

    file_open("Brindlewake.inf", FILE_INPUT, 1);
    EXPECT_EQ(file_input_text(1), "1.0");
    for (double v : {1280.0, 720.0, 32.0, 0.0, 0.0}) EXPECT_EQ(file_input_number(1), v);
    EXPECT_EQ(file_input_text(1), "Stages\\Stage1.txt");
    EXPECT_EQ(file_input_number(1), 0.0);
    EXPECT_EQ(file_input_text(1), "EDITME");
    EXPECT_EQ(file_input_text(1), "localhost");
    EXPECT_THROW(file_input_text(1), DataError);  // nothing after line 10
    file_close(1);
}

// The window takes the picture named after the executable, beside it.
TEST_F(GameData, WindowIconLoads) {
    int32_t h = image_load(std::string(BW2_EXE) + ".png");
    ASSERT_LE(h, -2);
    EXPECT_EQ(image_width(h), image_height(h));
    EXPECT_GE(image_width(h), 32);
    image_free(h);
}

}  // namespace
