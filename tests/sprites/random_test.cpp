// Chance and RandomValue: results, ranges and the exact number of draws.
#include "world.h"

using RandomFunctions = SpriteWorld;

TEST_F(RandomFunctions, ChanceDrawsOnceAndComparesScaledDraw) {
    // The draw times 100 wins when it is at most the percentage: 0.04 gives 4 and wins at 4,
    // 0.0401 gives 4.01 and loses. Equality counts, so even a chance of 0 succeeds on a draw of
    // exactly 0.
    struct {
        float draw, percent, result;
    } cases[] = {{0.04f, 4, 1}, {0.0401f, 4, 0}, {0.0f, 0, 1}, {0.0001f, 0, 0},
                 {0.999f, 100, 1}, {0.0019f, 0.2f, 1}, {0.0021f, 0.2f, 0}, {0.5f, 50, 1},
                 {0.5001f, 50, 0}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.draw << " vs " << c.percent);
        // The second value must stay unused, which shows that one call takes one draw.
        rand_test_feed({c.draw, 0.77f});
        EXPECT_EQ(Chance(c.percent), c.result);
        EXPECT_EQ(rand_test_pending(), 1u);
        (void)rand_next();
    }
}

TEST_F(RandomFunctions, RandomValueRangeThenSignDraw) {
    // The size is the whole part of u1 * range, plus min: 0.99 * 5 = 4.95 gives 4, and with min 3
    // that is 7. The top is therefore range + min - 1. Only "~" looks at u2, negative up to and
    // including 0.5; an unknown sign such as "?" gives a positive result.
    struct {
        float range, min;
        const char* sign;
        float u1, u2, result;
    } cases[] = {
        {5, 1, "-", 0.0f, 0.9f, -1},    {5, 1, "-", 0.99f, 0.9f, -5},
        {5, 3, "-", 0.99f, 0.1f, -7},   {5, 1, "+", 0.99f, 0.1f, 5},
        {20, 20, "+", 0.999f, 0.1f, 39}, {10, 0, "+", 0.0f, 0.1f, 0},
        {0, 7, "-", 0.5f, 0.9f, -7},    {4, 1, "~", 0.99f, 0.5f, -4},
        {4, 1, "~", 0.99f, 0.5001f, 4}, {4, 0, "~", 0.0f, 0.1f, 0},
        {4, 1, "?", 0.3f, 0.1f, 2},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.range << "," << c.min << "," << c.sign);
        rand_test_feed({c.u1, c.u2, 0.123f});
        EXPECT_EQ(RandomValue(c.range, c.min, c.sign), c.result);
        EXPECT_EQ(rand_test_pending(), 1u);  // always two draws
        (void)rand_next();
    }
}

TEST_F(RandomFunctions, RangesAndRatesOverTheGenerator) {
    // The fixed seed makes the counts below repeatable.
    rand_seed(12345);
    // Both limits start outside the possible 20 to 39, so the first value replaces them.
    int hits = 0, negative = 0, low = 99, high = -99;
    for (int i = 0; i < 10000; ++i) {
        hits += Chance(4) == 1;
        float v = RandomValue(20, 20, "+");
        low = std::min(low, int(v));
        high = std::max(high, int(v));
        ASSERT_EQ(v, std::floor(v));
        float s = RandomValue(4, 1, "~");
        ASSERT_TRUE((s >= 1 && s <= 4) || (s <= -1 && s >= -4)) << s;
        negative += s < 0;
    }
    // 4 % of 10000 is 400; the margin of 80 is about four standard deviations.
    EXPECT_NEAR(hits, 400, 80);
    EXPECT_EQ(low, 20);
    EXPECT_EQ(high, 39);
    EXPECT_NEAR(negative, 5000, 250);
}
