// The scripted input of the headless driver (RTL_INPUT): the file read into
// its events, one a line, for the input queues of input.cpp.
#pragma once

#include <string>
#include <vector>

namespace rtl {

// "frame mouse x y buttons", "frame key code down|up" or "frame type text".
struct ScriptEvent {
    enum class Kind { Mouse, Key, Type };
    long frame = 0;
    Kind kind = Kind::Mouse;
    int a = 0, b = 0, c = 0;  // mouse x, y, buttons; key code, down
    std::string text;
    bool taken = false;  // consumed early by a prompt or a typed line (input.cpp)
};

// The events of the file in order. Blank lines and lines starting with #
// are skipped; frame numbers never go down. Throws std::runtime_error
// ("file:line: what is wrong") for a file that cannot be read or a bad line.
std::vector<ScriptEvent> read_input_script(const std::string& file);

}  // namespace rtl
