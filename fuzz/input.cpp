// Fuzz target: the input script of the headless driver (RTL_INPUT).
//
// The input is the script file. It is read as start-up reads it; a script
// the layer refuses ends there, as the program would with status 2. A
// script it takes is then played: frame by frame up to frame 200 and then
// at once to the end, taking every mouse event, testing every key, and
// asking for typed lines and prompt keys as the game does, so that events
// are used up both at their frames and early.
#include "fuzz_support.h"

#include <stdexcept>

namespace {

void TakeEverything() {
    while (mouse_next_event()) {
        (void)mouse_x();
        (void)mouse_y();
        (void)mouse_button(1);
        (void)mouse_button(2);
    }
    for (int code = -1; code <= 256; ++code) (void)key_down(code);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int32_t screen = [] {
        fuzz::ResetLayer();
        return image_new(320, 200, 32);
    }();
    fuzz::ResetLayer();
    error_set_handler(fuzz::ThrowRunTimeError);
    const fuzz::fs::path script = fuzz::Home() / "input.txt";
    fuzz::WriteFile(script, data, size);
    try {
        rtl::input_load_script(script.string());
    } catch (const std::runtime_error&) {
        return 0;  // "bad setting RTL_INPUT: ..." and status 2
    }
    image_set_dest(screen);
    screen_clear();
    try {
        for (long frame = 1; frame <= 200; ++frame) {
            rtl::input_on_frame(frame);
            TakeEverything();
            if (frame % 50 == 0) (void)key_input_vars();  // a name entry
            if (frame % 70 == 0) (void)rtl::wait_for_key();  // "Press any key to continue"
        }
        rtl::input_on_frame(1000000000000L);
        TakeEverything();
        (void)key_input_vars();
        (void)rtl::wait_for_key();
    } catch (const fuzz::RunTimeError&) {
        // A run-time error is the layer's answer to some inputs.
    }
    return 0;
}
