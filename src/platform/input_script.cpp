// The input script of the headless driver (RTL_INPUT), read into events:
// one event a line, at the frame that releases it.
#include "platform/input_script.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace rtl {

namespace {

using Kind = ScriptEvent::Kind;

// Succeeds only if the whole word is a decimal number: "12x" leaves end on the x and is refused. A
// sign is accepted, so callers check the range themselves. On failure out is left unchanged.
bool parse_long(const std::string& word, long& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    // strtol reports overflow only through errno and never resets it, so an old value would fail a
    // good number.
    errno = 0;
    long v = std::strtol(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

// Cuts s at blanks and tabs into at most max_words words; rest gets what follows, from the next
// word on, or stays empty. With max_words 2, "5 mouse 10 20 1" gives "5" and "mouse", and rest "10
// 20 1".
std::vector<std::string> split_words(const std::string& s, size_t max_words, std::string& rest) {
    std::vector<std::string> words;
    size_t i = 0;
    rest.clear();
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (i >= s.size()) break;
        if (words.size() == max_words) {
            rest = s.substr(i);
            break;
        }
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        words.push_back(s.substr(i, j - i));
        i = j;
    }
    return words;
}

ScriptEvent parse_line(const std::string& line, long last_frame) {
    std::string rest;
    auto head = split_words(line, 2, rest);
    if (head.size() < 2) throw std::runtime_error("expected a frame number and an event");
    ScriptEvent e;
    if (!parse_long(head[0], e.frame) || e.frame < 0)
        throw std::runtime_error("bad frame number \"" + head[0] + "\"");
    // Equal frames are fine. input_on_frame stops at the first event of a later frame, so an
    // earlier one behind it would come out late.
    if (e.frame < last_frame) throw std::runtime_error("frame numbers must not go down");
    const std::string& what = head[1];
    // Handled before the values are split, since the text may hold any number of words. The first
    // "type" in the line is the event word, because head[0] has already passed as a number.
    if (what == "type") {
        // The text is everything after one blank, kept as it stands.
        size_t at = line.find("type");
        std::string text = line.substr(at + 4);
        // "5 type  hi" with two blanks gives " hi"; a bare "5 type" gives an empty line, as if
        // only Enter were pressed.
        if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.erase(0, 1);
        e.kind = Kind::Type;
        e.text = text;
        return e;
    }
    std::string extra;
    auto args = split_words(rest, 3, extra);
    if (!extra.empty()) throw std::runtime_error("too many values");
    long v[3] = {0, 0, 0};
    if (what == "mouse") {
        if (args.size() != 3) throw std::runtime_error("mouse needs x, y and buttons");
        for (int i = 0; i < 3; ++i)
            if (!parse_long(args[i], v[i])) throw std::runtime_error("bad number \"" + args[i] + "\"");
        if (v[2] < 0 || v[2] > 3) throw std::runtime_error("buttons must be 0 to 3");
        if (v[0] < -100000 || v[0] > 100000 || v[1] < -100000 || v[1] > 100000)
            throw std::runtime_error("mouse position out of range");
        e.kind = Kind::Mouse;
        e.a = int(v[0]);
        e.b = int(v[1]);
        e.c = int(v[2]);
        return e;
    }
    if (what == "key") {
        if (args.size() != 2) throw std::runtime_error("key needs a code and down or up");
        // apply() indexes the 256 held keys with this code unchecked, so the range must be held
        // here.
        if (!parse_long(args[0], v[0]) || v[0] < 0 || v[0] > 255)
            throw std::runtime_error("key code must be 0 to 255");
        if (args[1] != "down" && args[1] != "up") throw std::runtime_error("expected down or up");
        e.kind = Kind::Key;
        e.a = int(v[0]);
        e.b = args[1] == "down";
        return e;
    }
    throw std::runtime_error("unknown event \"" + what + "\"");
}

}  // namespace

std::vector<ScriptEvent> read_input_script(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file + ": cannot be read");
    std::vector<ScriptEvent> events;
    std::string line;
    long number = 0, last_frame = 0;
    while (std::getline(in, line)) {
        ++number;
        // The file is opened in binary and getline drops only the \n, so a \r would otherwise end
        // up in typed text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        try {
            events.push_back(parse_line(line.substr(first), last_frame));
        } catch (const std::runtime_error& err) {
            // parse_line knows neither file nor line, so both are put in front here. Skipped lines
            // count too, which keeps the number true to the file.
            throw std::runtime_error(file + ":" + std::to_string(number) + ": " + err.what());
        }
        last_frame = events.back().frame;
    }
    return events;
}

}  // namespace rtl
