// Numbered files: the game's sequential text files, numbers 1 to 255.
#include "platform/internal.h"

#include <string>

namespace rtl {

std::string host_path(std::string_view game_name) {
    std::string p(game_name);
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

}  // namespace rtl
