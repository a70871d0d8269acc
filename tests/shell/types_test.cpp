// The shared field types: float stores into whole-number fields, fixed-length
// texts and bounds-checked tables.
#include "shell_fixture.h"

#include <cmath>
#include <limits>

namespace {

// A store rounds to the nearest whole number, halves to the even one, then keeps the low 16 or 32
// bits as a signed value. 40000 fits in 32 bits, but in 16 it becomes 40000 - 65536 = -25536.
TEST(SharedTypes, FloatStoresRoundHalfEvenAndKeepTheLowBits) {
    struct Case {
        double value;
        int as16, as32;
    } cases[] = {
        {2.5, 2, 2},
        {3.5, 4, 4},
        {-2.5, -2, -2},
        {-3.5, -4, -4},
        {0.49999997, 0, 0},
        {32767.5, -32768, 32768},  // 32768 is the even neighbour, then wraps
        {40000, -25536, 40000},
        {-40000, 25536, -40000},
        {65536, 0, 65536},
        {1e10, -7168, 1410065408},
        {3e9, 24064, -1294967296},
        // Beyond the 64-bit range of a plain conversion.
        {9223372036854781952.0, 6144, 6144},    // 2^63 + 6144
        {-9223372036854781952.0, -6144, -6144},
        {27670116110564327424.0, 0, 0},         // 2^64 + 2^63
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(int(Int16(c.value)), c.as16);
        // The float overload is tried where float holds the value exactly; 2^63 + 6144 would lose
        // its 6144 and test another number.
        if (double(float(c.value)) == c.value) {
            EXPECT_EQ(int(Int16(float(c.value))), c.as16);
        }
        EXPECT_EQ(int(Int32(c.value)), c.as32);
    }
    EXPECT_EQ(int(Int16(std::numeric_limits<double>::quiet_NaN())), 0);
    EXPECT_EQ(int(Int16(70000)), 4464);  // whole numbers keep their low bits too
}

// The sum is formed first and rounded once: 10 - 2.5 gives 7.5 and stores 8, while 4.5 stores 4.
TEST(SharedTypes, ArithmeticOnAFieldStoresTheSameWay) {
    struct Case {
        int start;
        double add;
        int result;
    } cases[] = {{5, 0.5, 6}, {4, 0.5, 4}, {-4, -0.5, -4}, {32767, 1, -32768}, {10, -2.5, 8}};
    for (const Case& c : cases) {
        Int16 field = c.start;
        field += c.add;
        EXPECT_EQ(int(field), c.result) << c.start << " + " << c.add;
    }
    Int16 lives = 0;
    lives -= 1;
    EXPECT_EQ(int(lives), -1);
}

TEST(SharedTypes, FixedTextsPadCutAndStartAsCodeZero) {
    FixedText<5> name;
    EXPECT_EQ(name.str(), std::string(5, '\0'));
    name = "ab";
    EXPECT_EQ(name.str(), "ab   ");
    EXPECT_EQ(name.trimmed(), "ab");
    // Comparison covers the full width, padding included, so the short text is unequal.
    EXPECT_TRUE(name == "ab   ");
    EXPECT_FALSE(name == "ab");
    name = "Expl1xyz";
    EXPECT_EQ(name.str(), "Expl1");
    EXPECT_EQ(name.left(4), "Expl");
    name = "";
    EXPECT_EQ(name.str(), "     ");
    EXPECT_EQ(name.trimmed(), "");
    name = " a b ";
    EXPECT_EQ(name.trimmed(), " a b");  // only trailing blanks are cut
}

class TableBounds : public ::testing::Test {
protected:
    void SetUp() override {
        rtl_test_init();
        // Errors arrive as exceptions here, so EXPECT_THROW can catch one and the loop goes on.
        error_set_handler(ThrowingHandler);
    }
};

TEST_F(TableBounds, AnIndexOutsideIsError9AtTheCallersLine) {
    Table<int, 0, 3> table;
    // Index 3 is the upper bound and still valid. A float index rounds like a store, so 3.4999
    // reads slot 3 while 3.5 becomes 4 and fails.
    table(3) = 7;
    EXPECT_EQ(table(2.5f), 0);  // 2.5 is taken as 2
    EXPECT_EQ(table(3.4999f), 7);
    struct Case {
        const char* name;
        double index;
    } cases[] = {{"above", 4}, {"below", -1}, {"half up to the even 4", 3.5},
                 {"huge", 1e12}, {"not a number", std::nan("")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The access must directly follow this line, since __LINE__ + 1 names it; anything put
        // between them breaks the error_line() check.
        int line = __LINE__ + 1;
        EXPECT_THROW(table(c.index), RaisedError);
        EXPECT_EQ(error_code(), 9);
        EXPECT_EQ(error_line(), line);
        EXPECT_NE(error_file().find("types_test.cpp"), std::string::npos);
    }
}

}  // namespace
