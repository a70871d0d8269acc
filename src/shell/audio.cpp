// Sound effects and the three tunes.
#include "shell/records.h"
#include "shell/shell.h"

#include <map>

namespace {

// Effect::Count sets the size, so a surplus name fails to compile, while a missing one leaves a
// null pointer at the end.
const char* const EffectFiles[Effect::Count] = {
    "Sounds\\SmallExplosion.wav", "Sounds\\BigExplosion.wav", "Sounds\\Laser.wav",
    "Sounds\\Ball1.wav",          "Sounds\\ShipHit.wav",      "Sounds\\PlayerDeath.wav",
    "Sounds\\Charge.wav",         "Sounds\\Blast.wav",        "Sounds\\Laser3Charge.wav",
    "Sounds\\Laser3.wav",         "Sounds\\Teleport.wav",     "Sounds\\Laser4.wav",
    "Sounds\\Boss3sep.wav",       "Sounds\\Heal1.wav",        "Sounds\\Heal5.wav",
    "Sounds\\Upgrade.wav",        "Sounds\\SLaser.wav",       "Sounds\\Start.wav",
    "Sounds\\Gameover.wav",       "Sounds\\XLife.wav"};

// The layer cannot free a sound, and every stage start after a game over
// loads its tune again: each file is opened once and its sound reused.
std::map<std::string, int32_t> StageTunes;

int32_t OpenStageTune(const std::string& file) {
    auto found = StageTunes.find(file);
    if (found != StageTunes.end()) {
        sound_stop(found->second);  // back to its beginning, as a new one
        return found->second;
    }
    int32_t sound = sound_open(file);
    // A failed open is not remembered, so the next request for that file tries again. The caller
    // then gets 0.
    if (sound != 0) StageTunes[file] = sound;
    return sound;
}

}  // namespace

void LoadSounds() {
    // Effect numbers start at 1 and the list at 0: Sounds(3), the laser, comes from
    // EffectFiles[2].
    for (int n = 1; n <= Effect::Count; n++) Sounds(n) = sound_open(EffectFiles[n - 1]);
}

void LoadMusic() {
    IntroMusic = sound_open("Music\\Intro.mp3");
    BossMusic = sound_open("Music\\Boss.mp3");
    sound_volume(BossMusic, 0.7);
}

void PlaySound(int n, rtl_loc loc) { sound_play(Sounds(n, loc)); }

// Track is a tune's name, except for Insert, where it is the file to load as the level tune. Pairs
// that match no test do nothing.
void Music(const std::string& Track, const std::string& Command) {
    if (Track == "Intro") {
        if (Command == "Loop")
            sound_loop(IntroMusic);
        else if (Command == "Stop")
            sound_stop(IntroMusic);
    }
    if (Track == "Level") {
        if (Command == "Play") sound_play(LevelMusic);
        if (Command == "Stop") sound_stop(LevelMusic);
    }
    if (Command == "Swap") {
        if (Track == "Boss") {
            // The level tune is paused, not stopped, so that swapping back can carry on from where
            // it was. Any Track but Boss swaps back.
            sound_pause(LevelMusic);
            sound_play(BossMusic);
        } else {
            sound_stop(BossMusic);
            sound_play(LevelMusic);
        }
    }
    if (Track == "Boss" && Command == "Stop") sound_stop(BossMusic);
    if (Command == "Insert") {
        // Insert only makes the tune current and sets its volume; starting it takes a separate
        // Play or Swap.
        LevelMusic = OpenStageTune(Track);
        sound_volume(LevelMusic, 0.6);
    }
}
