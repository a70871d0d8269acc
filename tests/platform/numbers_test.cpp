// The number forms: number to text and text to number.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(NumberForms, NumberToText) {
    // Whole numbers of the integer types.
    EXPECT_EQ(num_str(int16_t(5)), " 5");
    EXPECT_EQ(num_str(int16_t(-5)), "-5");
    EXPECT_EQ(num_str(int16_t(0)), " 0");
    EXPECT_EQ(num_str(int16_t(-32768)), "-32768");
    EXPECT_EQ(num_str(int32_t(2147483647)), " 2147483647");
    EXPECT_EQ(num_str(int32_t(-1)), "-1");
    EXPECT_EQ(num_str(int64_t(12345678901)), " 12345678901");

    // Single precision: 7 significant digits, trailing zeros dropped, no 0
    // before the point; plain digits while they fit in 7 places, else
    // d.ddddddE+XX.
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {5, " 5"},
        {-5, "-5"},
        {0, " 0"},
        {-0.0f, " 0"},
        {0.5f, " .5"},
        {-0.25f, "-.25"},
        {-0.5f, "-.5"},
        {99.5f, " 99.5"},
        {40.5f, " 40.5"},
        {1.5f, " 1.5"},
        {0.1f, " .1"},
        {0.005f, " .005"},
        {1024, " 1024"},
        {100, " 100"},
        {1.0f / 3, " .3333333"},
        {2.0f / 3, " .6666667"},
        {123.4567f, " 123.4567"},
        {1234567.0f, " 1234567"},
        {9999999.0f, " 9999999"},
        {10000000.0f, " 1E+07"},
        {12345678.0f, " 1.234568E+07"},
        {-15000000.0f, "-1.5E+07"},
        {3.0e38f, " 3E+38"},
        {0.0000001f, " .0000001"},
        {0.00000012f, " 1.2E-07"},
        {1.5e-9f, " 1.5E-09"},
        {0.99999999f, " 1"},  // rounds to 7 digits, then carries
    };
    for (const Case& c : cases) EXPECT_EQ(num_str(c.value), c.text) << c.value;
    // A double is shown in single precision.
    EXPECT_EQ(num_str(0.1), " .1");
    EXPECT_EQ(num_str(123456789.0), " 1.234568E+08");
    EXPECT_EQ(num_str(-2.5), "-2.5");
}

TEST(NumberForms, TextToNumber) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {" 5", 5},
        {"-5", -5},
        {" .5", 0.5},
        {"-.25", -0.25},
        {"99.5", 99.5},
        {"12abc", 12},
        {"   42", 42},
        {"\t7", 7},
        {"+3", 3},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {".", 0},
        {"1.2.3", 1.2},
        {"1E3", 1000},
        {"2.5e-1", 0.25},
        {"1D2", 100},
        {"1d+2", 100},
        {"1E", 1},
        {"1E+", 1},
        {"3 4", 3},
        {" 1.234568E+07", 12345680},
        {"&H1F", 31},
        {"&hff", 255},
        {"&O17", 15},
        {"&B101", 5},
        {"&B102", 2},
        {"&H", 0},
        {"-&H10", -16},
        {"&X1", 0},
        {"2.5", 2.5},
        {"SHIELD", 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(num_val(c.text), c.value) << '"' << c.text << '"';
    // Every text form reads back as the number it came from.
    for (float v : {0.5f, -0.25f, 99.5f, 1.0f / 3, 12345678.0f, 1.5e-9f, -7.0f})
        EXPECT_EQ(float(num_val(num_str(v))), std::stof(num_str(v))) << v;
}

}  // namespace
