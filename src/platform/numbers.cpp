// The one place where numbers become texts and texts numbers, for the
// screen, the files and the leaderboard messages.
//
// Number to text: a sign position (a space from 0 up, else "-"), then the
// digits. Whole numbers of the integer types as they are. Single precision:
// rounded to 7 significant digits, trailing zeros dropped, no 0 before the
// point (" .5", "-.25"); plain digits while they fit in 7 places (at most 7
// before the point, at most 7 after it counting the zeros that lead), else
// the exponent form: the digits with a point after the first, "E", the
// exponent's sign and at least two digits (" 1E+07", " 1.234568E+07",
// " 1.5E-09").
#include "platform/platform.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string signed_digits(int64_t v) {
    std::string s = std::to_string(v);
    return v < 0 ? s : " " + s;
}

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::toupper(static_cast<unsigned char>(c)));
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

}  // namespace

std::string num_str(int64_t value) { return signed_digits(value); }
std::string num_str(int32_t value) { return signed_digits(value); }
std::string num_str(int16_t value) { return signed_digits(value); }
std::string num_str(double value) { return num_str(static_cast<float>(value)); }

std::string num_str(float value) {
    const std::string sign = std::signbit(value) && value != 0 ? "-" : " ";
    if (std::isnan(value)) return " NaN";
    if (std::isinf(value)) return sign + "Inf";
    if (value == 0) return " 0";
    // "d.dddddde+XX": the 7 significant digits, correctly rounded.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6e", std::fabs(static_cast<double>(value)));
    std::string digits;
    digits += buf[0];
    digits.append(buf + 2, 6);
    const int exponent = std::atoi(buf + 9);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int n = int(digits.size());

    std::string out = sign;
    if (exponent >= 0 && exponent < 7) {
        if (n <= exponent + 1) {
            out += digits + std::string(size_t(exponent + 1 - n), '0');
        } else {
            out += digits.substr(0, size_t(exponent + 1)) + "." + digits.substr(size_t(exponent + 1));
        }
        return out;
    }
    if (exponent < 0 && (-exponent - 1) + n <= 7) {
        out += "." + std::string(size_t(-exponent - 1), '0') + digits;
        return out;
    }
    out += digits.substr(0, 1);
    if (n > 1) out += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + e;
}

double num_val(std::string_view text) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    if (i + 1 < n && text[i] == '&') {
        const char kind = char(std::toupper(static_cast<unsigned char>(text[i + 1])));
        const int base = kind == 'H' ? 16 : kind == 'O' ? 8 : kind == 'B' ? 2 : 0;
        if (base) {
            double v = 0;
            for (i += 2; i < n && digit_value(text[i]) < base; ++i) v = v * base + digit_value(text[i]);
            return negative ? -v : v;
        }
    }

    // Copy the recognised number into a clean text for strtod, which rounds
    // correctly.
    std::string clean = "0";
    bool point = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            clean += c;
        } else if (c == '.' && !point) {
            point = true;
            clean += c;
        } else {
            break;
        }
    }
    if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < n && (text[j] == '+' || text[j] == '-')) exp += text[j++];
        size_t start = j;
        while (j < n && text[j] >= '0' && text[j] <= '9' && j - start < 6) exp += text[j++];
        if (j > start) clean += exp;
    }
    const double v = std::strtod(clean.c_str(), nullptr);
    return negative ? -v : v;
}
