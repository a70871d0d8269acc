// The script commands "set", "var" and "rnd".
#include "stage/stage.h"

#include "shell/records.h"
#include "sprites/sprites.h"

#include <array>
#include <cctype>
#include <string>

namespace {

// Fields after the command word and its separator, split at ":" and
// upper-cased; characters of fields beyond N are dropped.
template <size_t N>
std::array<std::string, N> SplitFields(const std::string& line) {
    // Fields the line does not supply stay empty. "set:shield:5" starts at position 5, the "s",
    // and gives "SHIELD" and "5".
    std::array<std::string, N> f;
    size_t field = 1;
    // Positions count from 1; a line shorter than four characters has none.
    for (size_t pos = 5; pos <= line.size(); ++pos) {
        // toupper is undefined for negative values, which a plain char above 127 can be; hence the
        // cast.
        char ch = char(std::toupper((unsigned char)line[pos - 1]));
        if (ch == ':') ++field;
        else if (field <= N) f[field - 1] += ch;
    }
    return f;
}

float Number(const std::string& text) { return float(num_val(text)); }

}  // namespace

// A key that matches nothing changes no setting.
void ScriptSet(const std::string& Line) {
    auto f = SplitFields<2>(Line);
    const std::string& key = f[0];
    double value = num_val(f[1]);
    if (key == "SHIELD") Player1.Health = value;
    if (key == "SPECIAL") Player1.SpecialCharges = value;
    if (key == "LASERS") Player1.WeaponLevel = value;
    if (key == "STARFIELD") Game.StarsOn = value;
    if (key == "SHIPS") Game.ShipsActive = value;
    // Only a request: ScrollSpeed is not touched here, and the script's wait words hold until the
    // two are equal.
    if (key == "SPEED") Game.SpeedRequested = float(value);
    if (key == "BACKROCK") Game.BackRock = float(value);
    // Runs after any "set" while the stars are off, whichever key it named. Wiping the layer
    // removes stars already drawn, and the destination must go back to the screen afterwards.
    if (Game.StarsOn == 0) {
        image_set_dest(StarLayer);
        screen_clear();
        image_set_dest(ScreenImage);
    }
}

// Returns the line to jump to, or 0 for no jump. "var:score:>:500:40" gives 40 once Score is above
// 500; at exactly 500 it gives 0.
float ScriptVar(const std::string& Line) {
    auto f = SplitFields<4>(Line);
    const std::string& name = f[0];
    const std::string& op = f[1];
    // An unknown name is compared as 0.
    float have = 0;
    if (name == "SHIELD") have = Player1.Health;
    else if (name == "LIVES") have = Player1.Lives;
    else if (name == "KILLS") have = Player1.Kills;
    else if (name == "SCORE") have = Player1.Score;
    else if (name == "TRIGGER") have = TriggerFlag;
    else if (name == "TIME") have = Game.StageClock;
    float value = Number(f[2]);
    float line = Number(f[3]);
    // An unknown operator leaves this false, so the script does not jump.
    bool holds = false;
    if (op == ">") holds = have > value;
    else if (op == "<") holds = have < value;
    else if (op == "=") holds = have == value;
    else if (op == "<>" || op == "!=") holds = have != value;
    return holds ? line : 0;
}

// "rnd:25:40" returns 40 about one time in four and otherwise 0, read by GotoFileLine as no jump.
float ScriptRnd(const std::string& Line) {
    auto f = SplitFields<2>(Line);
    float percent = Number(f[0]);
    float line = Number(f[1]);
    return Chance(percent) ? line : 0;
}
