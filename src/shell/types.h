// The game's small shared types: 16- and 32-bit fields with the game's float
// stores (nearest, ties to even, low bits kept), fixed-length texts and
// bounds-checked tables. Every subsystem uses these; nobody re-does them.
#pragma once

#include "platform/platform.h"

#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Nearest whole number, a tie going to the even one.
inline double RoundHalfEven(double x) { return std::nearbyint(x); }

// Whole number of a float store, keeping the low bits when out of range.
template <class I>
inline I StoreInt(double x) {
    if (!std::isfinite(x)) return I(0);
    double r = RoundHalfEven(x);
    uint64_t low;
    if (std::fabs(r) < 9.2e18) {
        low = uint64_t(int64_t(r));
    } else {
        // Beyond the signed 64-bit range: the magnitude modulo 2^64 (exact)
        // converts without overflow, and a negative value is negated after.
        low = uint64_t(std::fmod(std::fabs(r), 18446744073709551616.0));
        if (r < 0) low = ~low + 1;
    }
    using U = std::make_unsigned_t<I>;
    return I(U(low));
}

template <class I>
struct IntField {
    I v = 0;
    IntField() = default;
    template <std::integral T>
    IntField(T x) : v(I(std::make_unsigned_t<I>(x))) {}
    template <std::floating_point T>
    IntField(T x) : v(StoreInt<I>(double(x))) {}
    template <class J>
    IntField(IntField<J> x) : v(I(std::make_unsigned_t<I>(x.v))) {}
    operator int() const { return v; }
    template <class T>
    IntField& operator+=(T x) { return *this = *this + x; }
    template <class T>
    IntField& operator-=(T x) { return *this = *this - x; }
    IntField& operator++() { return *this = int(v) + 1; }
    IntField& operator--() { return *this = int(v) - 1; }
};
using Int16 = IntField<int16_t>;
using Int32 = IntField<int32_t>;

// Fixed-length text of N characters: a shorter value is padded with spaces,
// a longer one cut. Holds code 0 everywhere until first assigned.
template <int N>
struct FixedText {
    char c[N] = {};
    FixedText() = default;
    FixedText(std::string_view s) { *this = s; }
    FixedText& operator=(std::string_view s) {
        size_t n = s.size() < size_t(N) ? s.size() : size_t(N);
        std::memcpy(c, s.data(), n);
        std::memset(c + n, ' ', N - n);
        return *this;
    }
    FixedText& operator=(const std::string& s) { return *this = std::string_view(s); }
    FixedText& operator=(const char* s) { return *this = std::string_view(s); }
    // The whole field, N characters.
    std::string str() const { return std::string(c, N); }
    operator std::string() const { return str(); }
    // Trailing spaces cut.
    std::string trimmed() const {
        int n = N;
        while (n > 0 && c[n - 1] == ' ') --n;
        return std::string(c, n);
    }
    // The first k characters.
    std::string left(int k) const { return std::string(c, k < N ? k : N); }
    bool operator==(std::string_view s) const { return std::string_view(c, N) == s; }
};

// Bounds-checked table with indices Lo to Hi. An index outside them is
// run-time error 9, raised at the caller's position; a float index is rounded
// to the nearest, ties to even.
template <class T, int Lo, int Hi>
struct Table {
    T a[Hi - Lo + 1] = {};
    static constexpr int low = Lo, high = Hi;

    template <class X>
    T& operator()(X index, rtl_loc loc = rtl_loc::current()) {
        long long i;
        if constexpr (std::is_floating_point_v<X>) {
            // Compared before converting: NaN and huge values have no integer.
            double r = RoundHalfEven(double(index));
            i = (r >= Lo && r <= Hi) ? (long long)r : (long long)Lo - 1;
        } else {
            i = (long long)(index);
        }
        if (i < Lo || i > Hi) {
            error_raise(9, loc);
            static T scratch;  // only reached when the error is continued
            scratch = T{};
            return scratch;
        }
        return a[i - Lo];
    }
};

// Number text of the layer, for any of the game's numbers.
inline std::string Str(Int16 v) { return num_str(int16_t(v.v)); }
inline std::string Str(Int32 v) { return num_str(int32_t(v.v)); }
inline std::string Str(int v) { return num_str(int32_t(v)); }
inline std::string Str(float v) { return num_str(v); }
inline std::string Str(double v) { return num_str(float(v)); }
