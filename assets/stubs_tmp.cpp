/*
 * Gives the asset makers empty bodies, so calling them writes nothing.
 */
#include "assets.h"
namespace art {
void make_pickups() {}
void make_tiles() {}
void make_misc() {}
void make_sounds(const std::string&) {}
void make_music(const std::string&) {}
}
