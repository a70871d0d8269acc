// Picture loading: every entry from its own file, in the table's order, and
// a missing file leaving -1 in its entry alone.
#include "world.h"

#include "common/picture_tables.h"

#include <filesystem>
#include <functional>
#include <tuple>

namespace fs = std::filesystem;

namespace {

// Each test starts with table entries reset and may move the working directory, because LoadImages
// is run from a folder that holds Images.
class PictureLoading : public SpriteWorld {
protected:
    void SetUp() override {
        SpriteWorld::SetUp();
        // Loaded handles are -2 or lower, so a zero left here shows an entry that was never
        // filled, and a handle from an earlier test cannot pass for a fresh one.
        for (const PictureTable& r : picture_tables())
            for (int i = 1; i <= int(r.files.size()); ++i) r.entry(i) = 0;
        // 777 is neither a loaded handle nor the -1 of a failed load, so a write to these slots
        // would show.
        for (int i = 0; i <= 12; ++i) TileImages(i) = 777;
        LightningImages(9) = LightningImages(10) = 0;
    }
    // Runs even when an ASSERT ends the test early, so the next test does not start in the wrong
    // folder.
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
    for (const PictureTable& r : picture_tables()) {
        for (int i = 1; i <= int(r.files.size()); ++i, ++loads) {
            int32_t h = r.entry(i);
            ASSERT_LE(h, -2) << "load " << loads;
            // The first handle depends on what was allocated before, so it only sets the base. If
            // it is -5, the next entries must be -6, -7 and so on, which proves both the order and
            // that nothing else is allocated in between.
            if (loads > 0) {
                ASSERT_EQ(h, expected) << "load " << loads;  // handles count down
            }
            expected = h - 1;
        }
        if (r.files.size() > 1) {
            EXPECT_EQ(r.entry(0), 0);
        }
    }
    // Adding or removing a picture in the tables means changing this total too.
    EXPECT_EQ(loads, 132);
    EXPECT_EQ(LightningImages(9), 0);
    EXPECT_EQ(LightningImages(10), 0);
    for (int i = 0; i <= 12; ++i) EXPECT_EQ(TileImages(i), 777);
}

TEST_F(PictureLoading, EveryEntryHoldsThePictureOfItsOwnFile) {
    fs::current_path(BW2_GAME_DIR);
    LoadImages();
    using Picture = std::tuple<int, int, std::vector<uint32_t>>;
    // Width and height are part of the comparison, so a 2x8 and a 4x4 picture with equal pixels
    // still differ.
    auto picture = [](int32_t h) {
        const uint32_t* px = image_pixels(h);
        const int w = image_width(h), ht = image_height(h);
        return Picture{w, ht, std::vector<uint32_t>(px, px + size_t(w) * size_t(ht))};
    };
    // Compared by content: two entries swapped show unless their files look
    // alike, and then the swap shows nowhere in the game either.
    for (const PictureTable& r : picture_tables()) {
        for (int i = 1; i <= int(r.files.size()); ++i) {
            SCOPED_TRACE(testing::Message() << r.table << "(" << i << ") from " << r.files[size_t(i - 1)]);
            const int32_t own = image_load("Images\\" + r.files[size_t(i - 1)] + ".png");
            ASSERT_LE(own, -2);
            ASSERT_LE(r.entry(i), -2);
            EXPECT_TRUE(picture(r.entry(i)) == picture(own));
            // Only the second copy is freed; the table keeps its own handle.
            image_free(own);
        }
    }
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
        // The previous case copied this case's file here, so without emptying the folder it would
        // not be missing.
        fs::remove_all(home);
        fs::create_directories(home / "Images");
        for (const auto& f : fs::directory_iterator(images))
            if (f.path().filename() != c.file)
                fs::copy_file(f.path(), home / "Images" / f.path().filename());
        fs::current_path(home);
        LoadImages();
        EXPECT_EQ(c.entry(), -1);
        int invalid = 0;
        // Counts -1 and 0 alike. Together with the check above, a total of 1 means the missing
        // file's entry is the only bad one.
        for (const PictureTable& r : picture_tables())
            for (int i = 1; i <= int(r.files.size()); ++i) invalid += r.entry(i) > -2;
        EXPECT_EQ(invalid, 1);
        // Leaves the temporary folder before the next case deletes it, since some platforms refuse
        // to remove the current directory.
        fs::current_path(start_);
    }
}
