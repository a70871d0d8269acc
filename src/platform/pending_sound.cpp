// Placeholders so the layer links while its sound part is being built.
// Each goes as soon as the real operation exists; this file is then deleted.
#include "platform/internal.h"
#include "platform/testing.h"

#include <cstdlib>

#pragma GCC diagnostic ignored "-Wunused-parameter"
#define PENDING __attribute__((weak))
using namespace rtl;

PENDING int32_t sound_open(std::string_view file_name) { return {}; }
PENDING void sound_play(int32_t sound) {}
PENDING void sound_loop(int32_t sound) {}
PENDING void sound_pause(int32_t sound) {}
PENDING void sound_stop(int32_t sound) {}
PENDING void sound_volume(int32_t sound, double volume) {}
PENDING bool sound_is_playing(int32_t sound) { return {}; }
PENDING void rtl::sound_startup() {}
PENDING void rtl::sound_shutdown() {}
