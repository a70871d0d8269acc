// Every picture of the game is loaded once, here, before the title screen. A
// missing file leaves -1, which fails only when that picture is drawn.
#include "sprites/sprites.h"

#include "shell/records.h"

namespace {

// Takes the bare name, so "Boss1" opens "Images\Boss1.png". The handle is passed on unchecked,
// which lets a failed load land in its table like any other.
int32_t Load(const char* name) {
    return image_load(std::string("Images\\") + name + ".png");
}

// Fills a table from entry 1 upwards, since an animation's Frame also starts at 1: "Health1c",
// third in its list, is what a pick-up with Frame 3 shows. A name's place in the list is therefore
// its index, and a list must not be longer than its table.
template <class T>
void LoadRow(T& table, std::initializer_list<const char*> names) {
    int i = 1;
    for (const char* n : names) table(i++) = Load(n);
}

}  // namespace

void LoadImages() {
    LoadRow(AsteroidImages, {"Asteroid1a", "Asteroid1b", "Asteroid1c"});
    LoadRow(BallImages, {"Ball1a", "Ball1b", "Ball1c", "Ball1d"});
    Boss1Image = Load("Boss1");
    LoadRow(Boss2Images, {"Boss2", "Boss2a", "Boss2b"});
    // Not alphabetical: entry 1 is the "m" picture, then "t", "b" and "f".
    LoadRow(Boss3Images, {"Boss3m", "Boss3t", "Boss3b", "Boss3f"});
    LoadRow(Boss4Images, {"Boss4", "Boss4a", "Boss4b"});
    LaserImage = Load("Laser");
    // Each pick-up has exactly four pictures, because MovePowerUps wraps Frame from 4 back to 1. A
    // fifth would need that count and the table type in PowerUpKind changed as well.
    LoadRow(Health1Images, {"Health1a", "Health1b", "Health1c", "Health1d"});
    LoadRow(Health5Images, {"Health5a", "Health5b", "Health5c", "Health5d"});
    // Shown by the "Upgra" pick-up, which raises the weapon level.
    LoadRow(SpeedImages, {"Speeda", "Speedb", "Speedc", "Speedd"});
    LoadRow(SpecialPickupImages, {"SLasera", "SLaserb", "SLaserc", "SLaserd"});
    LoadRow(LifeImages, {"Lifea", "Lifeb", "Lifec", "Lifed"});
    // Letters a to g come in pairs, the plain picture on an odd entry and its "e" partner on the
    // next: "Laser2c" is 5 and "Laser2ce" is 6. The last three, entries 15 to 17, have no partner.
    LoadRow(SpecialBeamImages,
            {"Laser2a", "Laser2ae", "Laser2b", "Laser2be", "Laser2c", "Laser2ce", "Laser2d",
             "Laser2de", "Laser2e", "Laser2ee", "Laser2f", "Laser2fe", "Laser2g", "Laser2ge",
             "Laser2h", "Laser2i", "Laser2j"});
    // The letters run backwards.
    LoadRow(Laser3Images,
            {"Laser3g", "Laser3f", "Laser3e", "Laser3d", "Laser3c", "Laser3b", "Laser3a"});
    Laser4Image = Load("Laser4");
    // Entries 9 and 10 stay unloaded.
    LoadRow(LightningImages, {"Lightning1a", "Lightning1b", "Lightning1c", "Lightning1d",
                              "Lightning1e", "Lightning1f", "Lightning1g", "Lightning1h"});
    // Enemy ship n is drawn from the file numbered n + 1.
    LoadRow(ShipImages, {"Ship2", "Ship3", "Ship4", "Ship5", "Ship6", "Ship7", "Ship8", "Ship9"});
    LoadRow(Explosion1Images,
            {"Explosion1a", "Explosion1b", "Explosion1c", "Explosion1d", "Explosion1e",
             "Explosion1f", "Explosion1g", "Explosion1h", "Explosion1i", "Explosion1j",
             "Explosion1k", "Explosion1l", "Explosion1m", "Explosion1n"});
    LoadRow(Explosion2Images, {"Explosion2a", "Explosion2b", "Explosion2c", "Explosion2d",
                               "Explosion2e", "Explosion2f"});
    LoadRow(TeleportImages,
            {"Teleport1a", "Teleport1b", "Teleport1c", "Teleport1d", "Teleport1e", "Teleport1f",
             "Teleport1g", "Teleport1h", "Teleport1i", "Teleport1j"});
    LoadRow(ShrapImages,
            {"Shrapa", "Shrapb", "Shrapc", "Shrapd", "Shrape", "Shrapf", "Shrapg", "Shraph"});
    LoadRow(StarImages, {"Star1", "Star2", "Star3"});
    LoadRow(FlameImages, {"Flamea", "Flameb", "Flamec", "Flamed"});
    // Entries 1 to 3 are 61 x 16 pixels, entries 4 to 7 only 34 x 8, so the two groups cannot
    // trade places.
    LoadRow(PlayerImages, {"Ship1", "Ship1u", "Ship1d", "Ship1da", "Ship1db", "Ship1dc", "Ship1dd"});
}
