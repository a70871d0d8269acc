// The generated game folder: every picture, effect, tune, texture and the
// configuration the game opens is there and loads through the layer.
#include "common/picture_tables.h"
#include "platform/platform.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Reads a stage header with the layer's field reader, as the game does.
struct StageHeader {
    std::string music;
    std::vector<std::string> textures;
};
StageHeader read_header(const std::string& stage) {
    StageHeader h;
    file_open(stage, FILE_INPUT, 1);
    h.music = file_input_text(1);
    std::string f = file_input_text(1);
    std::string up = f;
    for (char& c : up) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (up != "NONE") {
        h.textures.push_back(f);
        for (int i = 2; i <= 12; ++i) h.textures.push_back(file_input_text(1));
    }
    file_close(1);
    return h;
}

// Every stage shipped names a tune and ground textures that exist and load;
// textures are drawn into 101 x 67 tile boxes.
TEST_F(GameData, StagesNameTunesAndTexturesThatLoad) {
    std::vector<std::string> stages;
    for (const auto& e : fs::directory_iterator(fs::path(BW2_GAME_DIR) / "Stages"))
        if (e.path().extension() == ".txt") stages.push_back("Stages\\" + e.path().filename().string());
    ASSERT_FALSE(stages.empty());
    for (const auto& s : stages) {
        StageHeader h = read_header(s);
        EXPECT_GE(sound_open("Music\\" + h.music), 1) << s << " tune " << h.music;
        expect_tune_length("Music\\" + h.music);
        for (const auto& t : h.textures) {
            int32_t im = image_load(t);
            EXPECT_LE(im, -2) << s << " texture " << t;
            if (im > -2) continue;
            EXPECT_EQ(image_width(im), 101) << t;
            EXPECT_EQ(image_height(im), 67) << t;
            image_free(im);
        }
    }
}

// Each texture set has a picture for every ground-tile kind; the solid
// block is opaque all over, the slopes are clear on their open side.
TEST_F(GameData, TextureSetsCoverEveryTileKind) {
    for (const char* set : {"Rock", "Ice"}) {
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
