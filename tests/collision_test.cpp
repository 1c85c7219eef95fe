// The two collision tests on their own, on tables of integer cases.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include "boxes_overlap.h"
#include "point_in_triangle.h"

#include <gtest/gtest.h>

namespace
{

// Checks point_in_triangle and boxes_overlap against tables of integer cases, with one generated
// test per table row. Each row travels through GetParam() into a single call, whose answer is
// compared with the row's last field. The tests share only constants, so they can run in any
// order.
struct TriangleCase {
    const char *what;
    int mx, my;
    // The order of the corners sets the winding, so swapping two of them in a row tests the other
    // direction.
    int x1, y1, x2, y2, x3, y3;
    // Edges and vertices count as inside. With collinear corners the whole line does: (600, 501)
    // lies on y = x - 99, past the last corner (500, 401), and is still expected true.
    bool inside;
};

// Counter-clockwise on screen: (100, 500) lower left, (500, 500) lower
// right, (300, 100) top. The same corners in the other order run clockwise.
const TriangleCase triangle_cases[] = {
    {"well inside", 300, 400, 100, 500, 500, 500, 300, 100, true},
    {"on the bottom edge", 300, 500, 100, 500, 500, 500, 300, 100, true},
    {"on a slanted edge", 200, 300, 100, 500, 500, 500, 300, 100, true},
    {"on a vertex", 300, 100, 100, 500, 500, 500, 300, 100, true},
    {"just below the bottom edge", 300, 501, 100, 500, 500, 500, 300, 100, false},
    {"just left of a slanted edge", 199, 300, 100, 500, 500, 500, 300, 100, false},
    {"far away", 700, 50, 100, 500, 500, 500, 300, 100, false},
    {"clockwise, well inside", 300, 400, 500, 500, 100, 500, 300, 100, true},
    {"clockwise, on an edge", 300, 500, 500, 500, 100, 500, 300, 100, true},
    {"clockwise, on a vertex", 100, 500, 500, 500, 100, 500, 300, 100, true},
    {"clockwise, outside", 300, 501, 500, 500, 100, 500, 300, 100, false},
    {"clockwise, as the generator can make it", 266, 399, 399, 300, 400, 599, 0, 299, true},
    {"clockwise generator triangle, outside", 600, 100, 399, 300, 400, 599, 0, 299, false},
    {"collinear, on the segment", 350, 251, 399, 300, 500, 401, 300, 201, true},
    {"collinear, on the line beyond the corners", 600, 501, 399, 300, 500, 401, 300, 201, true},
    {"collinear, off the line", 350, 260, 399, 300, 500, 401, 300, 201, false},
    {"collinear, one pixel off the line", 351, 251, 399, 300, 500, 401, 300, 201, false},
};

class PointInTriangle : public testing::TestWithParam<TriangleCase>
{
};

TEST_P(PointInTriangle, Decides)
{
    const TriangleCase &c = GetParam();
    // The label matters on failure, since TriangleCase has no printer and GoogleTest would show
    // only its bytes.
    EXPECT_EQ(point_in_triangle(c.mx, c.my, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3), c.inside) << c.what;
}

// A new row needs no other change, but test names end in the row's index, so inserting one
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, PointInTriangle, testing::ValuesIn(triangle_cases));

struct BoxCase {
    const char *what;
    int x, y;
    // Touching counts as overlap: at x = 160 the square's right edge is 160 + 40 = 200, the
    // rectangle's left edge, so true; at 159 it is 199, so false.
    bool overlap;
};

// The rectangle spans 200..300 across and 100..250 down; the square is 40.
const int rx = 200, ry = 100, rw = 100, rh = 150, side = 40;
// The last row overlaps across (220..260) but not down, so a test of one axis alone would fail it.
const BoxCase box_cases[] = {
    {"square inside", 220, 150, true},
    {"left edge on the right edge", 300, 120, true},
    {"one pixel right of it", 301, 120, false},
    {"right edge on the left edge", 160, 120, true},
    {"one pixel left of it", 159, 120, false},
    {"top edge on the bottom edge", 220, 250, true},
    {"one pixel below it", 220, 251, false},
    {"bottom edge on the top edge", 220, 60, true},
    {"one pixel above it", 220, 59, false},
    {"corners touching", 300, 250, true},
    {"corners one pixel apart diagonally", 301, 251, false},
    {"square covering a corner", 280, 230, true},
    {"level across, far below", 220, 400, false},
};

class BoxesOverlap : public testing::TestWithParam<BoxCase>
{
};

TEST_P(BoxesOverlap, Decides)
{
    const BoxCase &c = GetParam();
    // rw and rh differ, so swapping them would show: (301, 120) would then overlap.
    EXPECT_EQ(boxes_overlap(c.x, c.y, side, rx, ry, rw, rh), c.overlap) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, BoxesOverlap, testing::ValuesIn(box_cases));

} // namespace
