// The pictures the game loads at start-up: every table in loading order, the
// file of each of its entries, and the entry itself.
#pragma once

#include "shell/records.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// stem + "a", stem + "b", ... count names.
inline std::vector<std::string> lettered(const std::string& stem, int count) {
    // With stem "Asteroid1" and count 3 this gives "Asteroid1a", "Asteroid1b" and "Asteroid1c". A
    // count of zero or less gives an empty list, and one above 26 would run past 'z'.
    std::vector<std::string> v;
    for (int i = 0; i < count; ++i) v.push_back(stem + char('a' + i));
    return v;
}

// Entries count from 1 while files counts from 0, so i runs from 1 to files.size(). For
// Boss2Images, entry(2) goes with files[1], which is "Images\Boss2a.png".
struct PictureTable {
    const char* table;
    std::vector<std::string> files;       // entry i loads "Images\" + files[i - 1] + ".png"
    // Returns a reference, so assigning to entry(i) stores the handle in the game's own table.
    std::function<int32_t&(int)> entry;  // entry(i); a single picture ignores i
};

inline std::vector<PictureTable> picture_tables() {
    // The lambdas outlive this call, so they refer to the table itself, not to a local. The
    // spelled-out int32_t& return type matters: without it the lambda would return a copy of the
    // entry.
    auto t = [](auto& table) { return [&table](int i) -> int32_t& { return table(i); }; };
    auto single = [](int32_t& h) { return [&h](int) -> int32_t& { return h; }; };
    // Position in each list decides which entry gets which picture, so names can't be sorted or
    // regrouped. Laser3Images runs backwards: entry 1 is "Laser3g" and entry 7 is "Laser3a".
    return {
        {"AsteroidImages", lettered("Asteroid1", 3), t(AsteroidImages)},
        {"BallImages", lettered("Ball1", 4), t(BallImages)},
        {"Boss1Image", {"Boss1"}, single(Boss1Image)},
        {"Boss2Images", {"Boss2", "Boss2a", "Boss2b"}, t(Boss2Images)},
        {"Boss3Images", {"Boss3m", "Boss3t", "Boss3b", "Boss3f"}, t(Boss3Images)},
        {"Boss4Images", {"Boss4", "Boss4a", "Boss4b"}, t(Boss4Images)},
        {"LaserImage", {"Laser"}, single(LaserImage)},
        {"Health1Images", lettered("Health1", 4), t(Health1Images)},
        {"Health5Images", lettered("Health5", 4), t(Health5Images)},
        {"SpeedImages", lettered("Speed", 4), t(SpeedImages)},
        {"SpecialPickupImages", lettered("SLaser", 4), t(SpecialPickupImages)},
        {"LifeImages", lettered("Life", 4), t(LifeImages)},
        {"SpecialBeamImages",
         {"Laser2a", "Laser2ae", "Laser2b", "Laser2be", "Laser2c", "Laser2ce", "Laser2d", "Laser2de", "Laser2e",
          "Laser2ee", "Laser2f", "Laser2fe", "Laser2g", "Laser2ge", "Laser2h", "Laser2i", "Laser2j"},
         t(SpecialBeamImages)},
        {"Laser3Images", {"Laser3g", "Laser3f", "Laser3e", "Laser3d", "Laser3c", "Laser3b", "Laser3a"},
         t(Laser3Images)},
        {"Laser4Image", {"Laser4"}, single(Laser4Image)},
        {"LightningImages", lettered("Lightning1", 8), t(LightningImages)},
        {"ShipImages", {"Ship2", "Ship3", "Ship4", "Ship5", "Ship6", "Ship7", "Ship8", "Ship9"}, t(ShipImages)},
        {"Explosion1Images", lettered("Explosion1", 14), t(Explosion1Images)},
        {"Explosion2Images", lettered("Explosion2", 6), t(Explosion2Images)},
        {"TeleportImages", lettered("Teleport1", 10), t(TeleportImages)},
        {"ShrapImages", lettered("Shrap", 8), t(ShrapImages)},
        {"StarImages", {"Star1", "Star2", "Star3"}, t(StarImages)},
        {"FlameImages", lettered("Flame", 4), t(FlameImages)},
        {"PlayerImages", {"Ship1", "Ship1u", "Ship1d", "Ship1da", "Ship1db", "Ship1dc", "Ship1dd"},
         t(PlayerImages)},
    };
}
