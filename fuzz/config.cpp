// Fuzz target: the configuration file "Brindlewake.inf".
//
// The input is the file. Start-up reads it as the game does (StartUp); a
// file it takes is written back as after a name entry (SaveSettings) and
// read once more, as at the next start of the game.
#include "fuzz_support.h"

#include "shell/records.h"
#include "shell/shell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ResetLayer();
    // The game has no handler of its own yet while it reads the file: a
    // run-time error gets the layer's message and ends the program. Here
    // it ends the input, without the message.
    error_set_handler(fuzz::ThrowRunTimeError);
    fuzz::WriteFile(fuzz::Home() / "Brindlewake.inf", data, size);
    Game = GameState{};
    Player1 = PlayerState{};
    try {
        StartUp();
        SaveSettings();
        Game = GameState{};
        StartUp();
    } catch (const fuzz::RunTimeError&) {
    }
    return 0;
}
