// box_overlap: the rectangle comes from the first four draws; the square is
// red when it touches or overlaps the rectangle and green otherwise; nothing
// is drawn while the pointer rests.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include "harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

using namespace harness;

namespace
{

const Rgb black{0, 0, 0}, blue{0, 0, 255}, red{255, 0, 0}, green{0, 255, 0};

// box_overlap with the pointer parked at (px, py) of the screen, where its
// window opens at (0, 0).
struct BoxRun : Lesson {
    BoxRun(int px, int py, std::vector<std::string> env = {})
        : Lesson("box_overlap", {.env = with_trace(env)}, {.pointer_x = px, .pointer_y = py})
    {
    }
    static std::vector<std::string> with_trace(std::vector<std::string> env)
    {
        env.push_back("HOOK_TRACE=al_flip_display,al_draw_filled_rectangle");
        return env;
    }
    // Moves the square's corner to (x, y) and returns the picture, once the
    // program has seen the pointer there and shown the square.
    Image square_at(int x, int y)
    {
        EXPECT_TRUE(point(x, y)) << "the pointer never seen at " << x << ", " << y;
        return capture_when([&](const Image &img) { return img.at(x + 2, y + 2) != black; });
    }
    size_t flips()
    {
        return p().log("al_flip_display").size();
    }
};

TEST(BoxOverlap, TheRectangleComesFromTheFirstFourDraws)
{
    srand(1); // the generator's state when nobody seeds it
    int w = rand() % 200 + 100, h = rand() % 200 + 100;
    int x = rand() % (800 - w), y = rand() % (600 - h);

    BoxRun run(2, 580);
    ASSERT_TRUE(x > 45 || y + h < 575) << "the square would cover the rectangle";
    Image img = run.square_at(2, 580);
    // A filled rectangle from (x, y) to (x + w, y + h) covers the pixels
    // x .. x + w - 1 across and y .. y + h - 1 down.
    auto rectangle = img.region([](const Rgb &c) { return c == blue; });
    EXPECT_EQ(rectangle.min_x, x);
    EXPECT_EQ(rectangle.min_y, y);
    EXPECT_EQ(rectangle.max_x, x + w - 1);
    EXPECT_EQ(rectangle.max_y, y + h - 1);
    EXPECT_EQ(img.count(blue), w * h);
    EXPECT_EQ(img.at(22, 590), green);
    EXPECT_EQ(run.quit(), 0);
    EXPECT_EQ(run.p().sanitizer_report(), "");
}

// A rectangle fixed through the generator: 200 x 150 at (300, 200), so it
// spans 300..500 across and 200..350 down.
const char *fixed_rectangle = "HOOK_RAND=100,50,300,200";

struct Place {
    const char *what;
    int x, y; // the square's top-left corner, at the pointer
    Rgb colour;
};

const Place places[] = {
    {"left edge on the right edge", 500, 220, red},
    {"one pixel right of it", 501, 220, green},
    {"right edge on the left edge", 260, 220, red},
    {"one pixel left of it", 259, 220, green},
    {"top edge on the bottom edge", 320, 350, red},
    {"one pixel below it", 320, 351, green},
    {"bottom edge on the top edge", 320, 160, red},
    {"one pixel above it", 320, 159, green},
    {"inside", 380, 250, red},
    {"far away", 40, 40, green},
};

TEST(BoxOverlap, TheSquareIsRedWhenItTouchesAndGreenOnePixelAway)
{
    BoxRun run(40, 40, {fixed_rectangle});
    for (const Place &place : places) {
        Image img = run.square_at(place.x, place.y);
        EXPECT_EQ(img.at(place.x + 20, place.y + 20), place.colour) << place.what;
        // The square is whole, 40 x 40, drawn over the rectangle.
        EXPECT_EQ(img.count(place.colour), 1600) << place.what;
    }
    EXPECT_EQ(run.quit(), 0);
}

TEST(BoxOverlap, ASquareAtTheBorderIsCutOffAndStillTestedWhole)
{
    // The rectangle 299 x 299 at (500, 300): its right and bottom edges are
    // at the display's last column and row.
    BoxRun run(40, 40, {"HOOK_RAND=199,199,500,300"});
    struct Border {
        int x, y;
        Rgb colour;
        int visible;
    };
    const Border cases[] = {
        {795, 100, green, 5 * 40}, // beside the rectangle, above it
        {795, 265, red, 5 * 40},   // its lower part, below y = 300, meets the rectangle
        {795, 595, red, 5 * 5},    // in the corner
        {100, 595, green, 40 * 5}, // along the bottom
    };
    for (const Border &b : cases) {
        Image img = run.square_at(b.x, b.y);
        EXPECT_EQ(img.at(b.x + 2, b.y + 2), b.colour) << b.x << "," << b.y;
        EXPECT_EQ(img.count(b.colour), b.visible) << b.x << "," << b.y;
    }
    EXPECT_EQ(run.quit(), 0);
}

TEST(BoxOverlap, APointerAtRestCostsNoDrawingAndEscapeStillEndsIt)
{
    BoxRun run(40, 40);
    run.square_at(60, 60);
    size_t flips = run.flips();
    EXPECT_GE(flips, 1u);
    ASSERT_TRUE(run.passes(100000));
    EXPECT_EQ(run.flips(), flips) << "flips while the pointer rested";
    run.square_at(61, 60);
    EXPECT_EQ(run.flips(), flips + 1) << "one move, one picture";
    EXPECT_EQ(run.quit(), 0);
}

TEST(BoxOverlap, APointerReadAtMinusOneDrawsNothingUntilItMoves)
{
    // The pointer is reported at (-1, -1) until it moves: the position
    // matches "never drawn", so the first passes draw nothing.
    BoxRun run(40, 40, {"HOOK_MOUSE_FIRST=-1,-1"});
    ASSERT_TRUE(run.passes(100000));
    EXPECT_EQ(run.flips(), 0u);
    Image img = run.square_at(60, 60);
    EXPECT_GE(run.flips(), 1u);
    EXPECT_EQ(img.at(80, 80), green);
    EXPECT_EQ(run.quit(), 0);
}

} // namespace
