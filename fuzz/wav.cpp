// Fuzz target: the WAV loader (sound_open on a WAV file, as for the
// game's twenty effects in Sounds). The input is the file. See
// sound_target.h for what is done with it.
#include "sound_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::LoadSound(data, size, "effect.wav");
    return 0;
}
