// Fuzz target: the MP3 loader (sound_open on an MP3 file, as for the
// game's tunes in Music). The input is the file. See sound_target.h for
// what is done with it.
#include "sound_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::LoadSound(data, size, "tune.mp3");
    return 0;
}
