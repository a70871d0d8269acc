// The layer's random numbers.
#include "platform/internal.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<float> draws(int n) {
    std::vector<float> v;
    for (int i = 0; i < n; ++i) v.push_back(rand_next());
    return v;
}

class Random : public ::testing::Test {
protected:
    void SetUp() override { rtl_test_init(); }
    void TearDown() override { rtl::settings().has_seed = false; }
};

// The generator is PCG32 (XSH RR): the published first outputs of the
// reference demo, seeded 42 on stream 54.
TEST_F(Random, GeneratorGivesThePublishedReferenceOutputs) {
    EXPECT_EQ(rand_test_pcg32(42, 54, 6),
              (std::vector<uint32_t>{0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e}));
}

TEST_F(Random, UniformInUnitInterval) {
    rand_seed(12345);
    const int n = 200000;
    double sum = 0;
    int bins[10] = {};
    for (float u : draws(n)) {
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        sum += u;
        ++bins[int(u * 10)];
    }
    EXPECT_NEAR(sum / n, 0.5, 0.005);
    for (int b : bins) EXPECT_NEAR(b, n / 10, n / 100);
}

TEST_F(Random, SeedsRepeatAndDiffer) {
    rand_seed(7);
    std::vector<float> a = draws(50);
    rand_seed(7);
    EXPECT_EQ(draws(50), a);
    rand_seed(8);
    EXPECT_NE(draws(50), a);

    // with a fixed seed set for the run, the clock seed gives that sequence
    rtl::settings().has_seed = true;
    rtl::settings().seed = 7;
    rand_seed();
    EXPECT_EQ(draws(50), a);
}

TEST_F(Random, FedValuesComeFirstAndTakeNoDraw) {
    rand_seed(99);
    std::vector<float> plain = draws(3);
    rand_seed(99);
    rand_test_feed({0.25f, 0.0f});
    rand_test_feed(std::vector<float>{0.999f});
    EXPECT_EQ(rand_test_pending(), 3u);
    EXPECT_EQ(draws(3), (std::vector<float>{0.25f, 0.0f, 0.999f}));
    EXPECT_EQ(rand_test_pending(), 0u);
    EXPECT_EQ(draws(3), plain);
}

}  // namespace
