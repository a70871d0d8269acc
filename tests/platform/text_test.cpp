// Text in 8 x 16 cells: placement, colours, wrapping, zones, scrolling.
#include "gfx_fixture.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
using Art = std::vector<std::string>;

// The 8 x 16 cell at (row, col) as art of ink on paper.
Art cell(int32_t im, int row, int col, uint32_t ink, uint32_t paper) {
    Art rows;
    for (int y = 0; y < 16; ++y) {
        std::string r;
        for (int x = 0; x < 8; ++x) {
            uint32_t p = Gfx::pixel_at(im, (col - 1) * 8 + x, (row - 1) * 16 + y);
            r += p == ink ? '#' : p == paper ? '.' : '?';
        }
        rows.push_back(r);
    }
    return rows;
}

const Art kT = {"........", "........", "#######.", "...#....", "...#....", "...#....",
                "...#....", "...#....", "...#....", "...#....", "...#....", "...#....",
                "........", "........", "........", "........"};
const Art kBlank(16, "........");

TEST_F(Gfx, TextLandsInItsCellWithBackgroundThenGlyph) {
    int32_t im = make(40, 48);  // 5 columns, 3 rows
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 40; ++x) set_pixel(im, x, y, 0xFF336699u);
    screen_locate(2, 3);
    screen_color(image_color_rgb(255, 255, 0), image_color_rgb(255, 0, 0));
    screen_print("T", PRINT_STAY);
    EXPECT_EQ(cell(im, 2, 3, 0xFFFFFF00u, 0xFFFF0000u), kT);
    // Neighbouring cells untouched.
    EXPECT_EQ(pixel(im, 15, 20), 0xFF336699u);
    EXPECT_EQ(pixel(im, 24, 20), 0xFF336699u);
    EXPECT_EQ(pixel(im, 18, 15), 0xFF336699u);
    EXPECT_EQ(screen_row(), 2);
    EXPECT_EQ(screen_column(), 4);
    // A new image prints white on opaque black.
    int32_t fresh = make(16, 16);
    screen_print("T ", PRINT_STAY);
    EXPECT_EQ(cell(fresh, 1, 1, kWhite, kBlack), kT);
    EXPECT_EQ(cell(fresh, 1, 2, kWhite, kBlack), kBlank);
}

TEST_F(Gfx, EveryImageKeepsItsOwnCursorAndColours) {
    int32_t a = make(80, 32);
    screen_color(image_color_rgb(0, 255, 0), image_color_rgb(0, 0, 255));
    screen_locate(2, 5);
    int32_t b = make(80, 32);
    screen_print("T", PRINT_STAY);
    EXPECT_EQ(cell(b, 1, 1, kWhite, kBlack), kT);
    image_set_dest(a);
    EXPECT_EQ(screen_row(), 2);
    EXPECT_EQ(screen_column(), 5);
    screen_print("T", PRINT_STAY);
    EXPECT_EQ(cell(a, 2, 5, 0xFF00FF00u, 0xFF0000FFu), kT);
}

TEST_F(Gfx, PrintWrapsAtTheRightEdgeAndEndsLines) {
    int32_t im = make(24, 48);  // 3 columns, 3 rows
    screen_print("TTTT", PRINT_STAY);
    EXPECT_EQ(cell(im, 1, 3, kWhite, kBlack), kT);
    EXPECT_EQ(cell(im, 2, 1, kWhite, kBlack), kT);
    EXPECT_EQ(cell(im, 2, 2, kWhite, kBlack), kBlank);
    EXPECT_EQ(screen_row(), 2);
    EXPECT_EQ(screen_column(), 2);
    // A line that fills its row exactly, with a line end: one new row only.
    screen_locate(1, 1);
    screen_print("   ");
    EXPECT_EQ(screen_row(), 2);
    EXPECT_EQ(screen_column(), 1);
    // Filling the row without a line end: the next text starts the next row.
    screen_print("   ", PRINT_STAY);
    EXPECT_EQ(screen_row(), 3);
    EXPECT_EQ(screen_column(), 1);
    screen_print("T", PRINT_STAY);
    EXPECT_EQ(cell(im, 3, 1, kWhite, kBlack), kT);
}

TEST_F(Gfx, LastRowLineEndDoesNotScrollButMoreTextDoes) {
    int32_t im = make(16, 32);  // 2 columns, 2 rows
    screen_print("T");
    screen_print("T");  // on the last row, with a line end
    EXPECT_EQ(cell(im, 1, 1, kWhite, kBlack), kT);
    EXPECT_EQ(cell(im, 2, 1, kWhite, kBlack), kT);
    EXPECT_EQ(screen_row(), 2);
    EXPECT_EQ(screen_column(), 1);
    screen_color(kWhite, 0xFF0000FFu);
    screen_print(" ", PRINT_STAY);  // scrolls up one row first
    EXPECT_EQ(cell(im, 1, 1, kWhite, kBlack), kT);
    EXPECT_EQ(cell(im, 2, 1, kWhite, 0xFF0000FFu), kBlank);
    EXPECT_EQ(cell(im, 2, 2, kWhite, 0xFF0000FFu), kBlank);  // the new row in the background colour
}

struct ZoneCase {
    int width_px, column;
    int moves;
    int row, col;  // where the cursor ends
};

void PrintTo(const ZoneCase& z, std::ostream* os) {
    *os << z.width_px << " px, column " << z.column << ", " << z.moves << " moves";
}

class PrintZones : public Gfx, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(PrintZones, NextZoneOrNewLine) {
    const ZoneCase& z = GetParam();
    make(z.width_px, 160);
    screen_locate(1, z.column);
    for (int i = 0; i < z.moves; ++i) screen_print_next_zone();
    EXPECT_EQ(screen_row(), z.row);
    EXPECT_EQ(screen_column(), z.col);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, PrintZones,
    ::testing::Values(ZoneCase{1280, 1, 1, 1, 15},     // from a zone start to the next
                      ZoneCase{1280, 14, 1, 1, 15},    // inside the first zone
                      ZoneCase{1280, 15, 1, 1, 29},    // at a zone start: the one after
                      ZoneCase{1280, 1, 9, 1, 127},    // the leaderboard column
                      ZoneCase{1280, 1, 10, 1, 141},
                      ZoneCase{1280, 1, 11, 2, 1},     // 155..160 is no whole zone: new line
                      ZoneCase{640, 1, 4, 1, 57},
                      ZoneCase{640, 1, 5, 2, 1},       // 71..84 does not fit 80 columns
                      ZoneCase{640, 1, 6, 2, 15},
                      ZoneCase{1024, 1, 9, 2, 1}),     // 128 columns: zone 127 does not fit
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Gfx, PrintEndingInAZone) {
    make(1280, 32);
    screen_print("SCORE:", PRINT_ZONE);
    EXPECT_EQ(screen_column(), 15);
    screen_print("12345678901234", PRINT_ZONE);  // ends exactly at the zone's end
    EXPECT_EQ(screen_column(), 43);
}

TEST_F(Gfx, ClearFillsWithTheBackgroundAndHomesTheCursor) {
    int32_t im = make(16, 32);
    screen_locate(2, 2);
    screen_color(kWhite, 0xFF008000u);
    screen_clear();
    EXPECT_EQ(screen_row(), 1);
    EXPECT_EQ(screen_column(), 1);
    EXPECT_EQ(art(im, 0xFF008000u), Art(32, "################"));
}

TEST_F(Gfx, CursorOutsideTheImageIsError5) {
    make(1280, 720);  // 160 x 45 cells
    screen_locate(45, 160);
    for (auto [row, col] : {std::pair{0, 1}, {1, 0}, {46, 1}, {1, 161}, {-3, -3}}) {
        EXPECT_RTL_ERROR(5, screen_locate(row, col));
        EXPECT_EQ(screen_row(), 45) << row << "," << col;
        EXPECT_EQ(screen_column(), 160);
    }
    // A narrower screen has too few rows for the HUD row.
    make(1024, 704);
    EXPECT_RTL_ERROR(5, screen_locate(45, 22));
    image_free(image_dest());
    EXPECT_RTL_ERROR(258, screen_print("x"));
    EXPECT_RTL_ERROR(258, screen_clear());
}

}  // namespace
