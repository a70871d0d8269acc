// The generator's parts: each maker adds its pictures to one list, which the
// main program writes out and lays onto the contact sheet.
#pragma once

#include "paint.h"

#include <string>
#include <vector>

namespace art {

struct Picture {
    std::string path;  // relative to the game folder, '/' separated
    Image img;
};
std::vector<Picture>& pictures();
void add(const std::string& path, const Image& img);
void add(const std::string& path, const Canvas& c);

// Shared palette.
namespace pal {
const Col outline = hex(0x0a0c12);
const Col steel_hi = hex(0xe4ebf3), steel = hex(0x9aa8b8), steel_lo = hex(0x46536a);
const Col gun_hi = hex(0x6b7488), gun = hex(0x3a4050), gun_lo = hex(0x1a1d26);
const Col cyan = hex(0x3cc8ff), white = hex(0xffffff);
}  // namespace pal

// A metal paint lit from above: light at y0, dark at y1.
Paint metal(float y0, float y1, Col hi, Col mid, Col lo);

Canvas player_ship(int pose);  // 0 level, 1 climbing, 2 diving
Canvas enemy_ship(int kind);   // 1..8
void make_ships();
void make_bosses();
void make_effects();
void make_pickups();
void make_tiles();
void make_misc();  // stars, flames, icon

// Sound: 16-bit PCM WAV files; tunes: MP3.
void make_sounds(const std::string& game_dir);
void make_music(const std::string& game_dir);

}  // namespace art
