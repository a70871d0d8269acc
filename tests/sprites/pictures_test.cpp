// Picture loading: every entry from its own file, in the table's order, and
// a missing file leaving -1 in its entry alone.
#include "world.h"

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

struct Row {
    std::function<int32_t&(int)> entry;
    int count;
};

// The tables in loading order, with the entries each row loads.
std::vector<Row> Rows() {
    auto t = [](auto& table) { return [&table](int i) -> int32_t& { return table(i); }; };
    auto single = [](int32_t& h) { return [&h](int) -> int32_t& { return h; }; };
    return {{t(AsteroidImages), 3},      {t(BallImages), 4},       {single(Boss1Image), 1},
            {t(Boss2Images), 3},         {t(Boss3Images), 4},      {t(Boss4Images), 3},
            {single(LaserImage), 1},     {t(Health1Images), 4},    {t(Health5Images), 4},
            {t(SpeedImages), 4},         {t(SpecialPickupImages), 4}, {t(LifeImages), 4},
            {t(SpecialBeamImages), 17},  {t(Laser3Images), 7},     {single(Laser4Image), 1},
            {t(LightningImages), 8},     {t(ShipImages), 8},       {t(Explosion1Images), 14},
            {t(Explosion2Images), 6},    {t(TeleportImages), 10},  {t(ShrapImages), 8},
            {t(StarImages), 3},          {t(FlameImages), 4},      {t(PlayerImages), 7}};
}

class PictureLoading : public SpriteWorld {
protected:
    void SetUp() override {
        SpriteWorld::SetUp();
        for (const Row& r : Rows())
            for (int i = 1; i <= r.count; ++i) r.entry(i) = 0;
        for (int i = 0; i <= 12; ++i) TileImages(i) = 777;
        LightningImages(9) = LightningImages(10) = 0;
    }
    void TearDown() override { fs::current_path(start_); }
    fs::path start_ = fs::current_path();
};

}  // namespace

TEST_F(PictureLoading, AllLoadInTableOrder) {
    ASSERT_TRUE(fs::exists(fs::path(BW2_GAME_DIR) / "Images" / "Asteroid1a.png"));
    fs::current_path(BW2_GAME_DIR);
    LoadImages();
    int32_t expected = 0;
    int loads = 0;
    for (const Row& r : Rows()) {
        for (int i = 1; i <= r.count; ++i, ++loads) {
            int32_t h = r.entry(i);
            ASSERT_LE(h, -2) << "load " << loads;
            if (loads > 0) {
                ASSERT_EQ(h, expected) << "load " << loads;  // handles count down
            }
            expected = h - 1;
        }
        if (r.count > 1) {
            EXPECT_EQ(r.entry(0), 0);
        }
    }
    EXPECT_EQ(loads, 132);
    EXPECT_EQ(LightningImages(9), 0);
    EXPECT_EQ(LightningImages(10), 0);
    for (int i = 0; i <= 12; ++i) EXPECT_EQ(TileImages(i), 777);
}

TEST_F(PictureLoading, MissingFileLeavesOnlyItsEntryInvalid) {
    struct {
        const char* file;
        std::function<int32_t()> entry;
    } cases[] = {
        {"Asteroid1a.png", [] { return AsteroidImages(1); }},
        {"Boss4b.png", [] { return Boss4Images(3); }},
        {"Ship4.png", [] { return ShipImages(3); }},
        {"Ship1.png", [] { return PlayerImages(1); }},
        {"Laser3a.png", [] { return Laser3Images(7); }},
        {"Lightning1h.png", [] { return LightningImages(8); }},
        {"Laser4.png", [] { return Laser4Image; }},
    };
    const fs::path images = fs::path(BW2_GAME_DIR) / "Images";
    ASSERT_TRUE(fs::exists(images));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path home = fs::path(testing::TempDir()) / "bw2_pictures";
        fs::remove_all(home);
        fs::create_directories(home / "Images");
        for (const auto& f : fs::directory_iterator(images))
            if (f.path().filename() != c.file)
                fs::copy_file(f.path(), home / "Images" / f.path().filename());
        fs::current_path(home);
        LoadImages();
        EXPECT_EQ(c.entry(), -1);
        int invalid = 0;
        for (const Row& r : Rows())
            for (int i = 1; i <= r.count; ++i) invalid += r.entry(i) > -2;
        EXPECT_EQ(invalid, 1);
        fs::current_path(start_);
    }
}
