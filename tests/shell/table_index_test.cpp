// A table index that is not a number or lies far outside every integer:
// error 9 at the caller's line, and no undefined float-to-integer
// conversion on the way. This file is built to trap on such a conversion
// (see tests/CMakeLists.txt), so one would end the test program.
#include "shell_fixture.h"

#include <cmath>
#include <limits>

namespace {

// A table type of this file alone, so the checked instantiation is the one
// built here.
struct Cell {
    int value = 0;
};

class TableIndex : public ::testing::Test {
protected:
    void SetUp() override {
        rtl_test_init();
        error_set_handler(ThrowingHandler);
    }
};

TEST_F(TableIndex, NanInfiniteAndHugeIndicesAreError9WithoutAConversion) {
    Table<Cell, 1, 5> table;
    table(5.0).value = 7;
    EXPECT_EQ(table(4.5f).value, 0);  // taken as 4
    EXPECT_EQ(table(5.4).value, 7);
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double index;
    } cases[] = {{"not a number", std::nan("")}, {"negative not a number", -std::nan("")},
                 {"infinite", inf},              {"minus infinite", -inf},
                 {"beyond 64 bits", 1e300},      {"far below", -1e300},
                 {"just beyond 64 bits", 9.3e18}, {"half down to the even 0", 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int line = __LINE__ + 1;
        EXPECT_THROW(table(c.index), RaisedError);
        EXPECT_EQ(error_code(), 9);
        EXPECT_EQ(error_line(), line);
    }
    for (float f : {std::nanf(""), std::numeric_limits<float>::infinity(), 3e38f}) {
        SCOPED_TRACE(f);
        EXPECT_THROW(table(f), RaisedError);
        EXPECT_EQ(error_code(), 9);
    }
}

}  // namespace
