// shape_probe: the first triangle comes from the unseeded generator; the
// pointer inside it (edges and corners too) repaints it; Enter makes a new
// one; and a clockwise or collinear triangle reacts as a triangle should.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include "harness.h"
#include "point_in_triangle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <set>
#include <sstream>

using namespace harness;

namespace
{

struct Triangle {
    int x1, y1, x2, y2, x3, y3;
    Rgb colour;
    bool contains(int x, int y) const
    {
        return point_in_triangle(x, y, x1, y1, x2, y2, x3, y3);
    }
    int centre_x() const
    {
        return (x1 + x2 + x3) / 3;
    }
    int centre_y() const
    {
        return (y1 + y2 + y3) / 3;
    }
};

// The first triangle of a run, from the runtime library's own generator in
// its unseeded state (the state that seeding with 1 gives).
Triangle first_triangle()
{
    srand(1);
    Triangle t;
    t.x1 = (rand() % 800) / 2;
    t.y1 = (rand() % 600) / 2 + 300;
    t.x2 = (rand() % 800) / 2 + 400;
    t.y2 = (rand() % 600) / 2 + 300;
    t.x3 = rand() % 800;
    t.y3 = (rand() % 600) / 2;
    int blue = rand() % 256, green = rand() % 256, red = rand() % 256;
    t.colour = {red, green, blue};
    return t;
}

const char *trace = "HOOK_TRACE=rand,al_get_keyboard_state,al_clear_to_color,al_draw_filled_triangle,"
                    "al_flip_display,al_destroy_display";

// shape_probe with the pointer parked at (px, py) of the screen, where its
// window opens at (0, 0).
struct ProbeRun : Lesson {
    ProbeRun(int px, int py, std::vector<std::string> env = {})
        : Lesson("shape_probe", {.env = with_trace(env)}, {.pointer_x = px, .pointer_y = py})
    {
    }
    static std::vector<std::string> with_trace(std::vector<std::string> env)
    {
        env.push_back(trace);
        return env;
    }
    size_t draws()
    {
        return p().log("rand").size();
    }
    // Does the program draw new colours while the pointer rests at (x, y)?
    // A hundred passes decide: inside, every pass draws three numbers.
    bool reacts_at(int x, int y)
    {
        EXPECT_TRUE(point(x, y)) << "the pointer never seen at " << x << ", " << y;
        size_t before = draws();
        EXPECT_TRUE(passes(100));
        return draws() > before;
    }
    int quit()
    {
        desktop.point_into(window, 2, 2); // outside every triangle of these tests
        return Lesson::quit();
    }
};

TEST(ShapeProbe, TheFirstTriangleIsTheUnseededGeneratorsAndTheSameEveryRun)
{
    Triangle t = first_triangle();
    Image pictures[2];
    for (Image &picture : pictures) {
        ProbeRun run(900, 700);     // outside the window, so outside the triangle
        ASSERT_TRUE(run.passes(2)); // the first picture is shown
        picture = run.capture_when([&](const Image &img) {
            return img.at(t.centre_x(), t.centre_y()) != Rgb{0, 0, 0};
        });
        auto drawn = run.p().log("al_draw_filled_triangle");
        ASSERT_FALSE(drawn.empty());
        std::ostringstream expected;
        expected << "al_draw_filled_triangle " << t.x1 << " " << t.y1 << " " << t.x2 << " " << t.y2 << " " << t.x3
                 << " " << t.y3;
        EXPECT_EQ(drawn[0].compare(0, expected.str().size(), expected.str()), 0) << drawn[0];
        EXPECT_EQ(run.draws(), 9u) << "nine draws, and none while the pointer is outside";
        EXPECT_EQ(run.quit(), 0);
        EXPECT_EQ(run.p().sanitizer_report(), "");
    }
    EXPECT_EQ(pictures[0].at(t.centre_x(), t.centre_y()), t.colour);
    EXPECT_EQ(pictures[0].at(5, 595), (Rgb{0, 0, 0}));
    EXPECT_EQ(pictures[0].pixels, pictures[1].pixels) << "two runs, two different pictures";
}

// How far the point (px, py) lies from the triangle: 0 inside it, else the
// distance to its nearest edge.
double distance_to(const Triangle &t, double px, double py)
{
    double c[3][2] = {{double(t.x1), double(t.y1)}, {double(t.x2), double(t.y2)}, {double(t.x3), double(t.y3)}};
    double d = 1e9;
    int negative = 0, positive = 0;
    for (int i = 0; i < 3; i++) {
        double ax = c[i][0], ay = c[i][1], bx = c[(i + 1) % 3][0], by = c[(i + 1) % 3][1];
        double cross = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
        negative += cross <= 0;
        positive += cross >= 0;
        double len2 = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
        double u = len2 > 0 ? std::clamp(((px - ax) * (bx - ax) + (py - ay) * (by - ay)) / len2, 0.0, 1.0) : 0.0;
        d = std::min(d, std::hypot(px - (ax + u * (bx - ax)), py - (ay + u * (by - ay))));
    }
    return negative == 3 || positive == 3 ? 0.0 : d;
}

// A point of an edge that lies exactly on the pixel grid, other than its
// corners (an edge whose span has a common divisor has one).
std::pair<int, int> point_on_an_edge(const Triangle &t)
{
    int corners[3][2] = {{t.x1, t.y1}, {t.x2, t.y2}, {t.x3, t.y3}};
    for (int i = 0; i < 3; i++) {
        int ax = corners[i][0], ay = corners[i][1], bx = corners[(i + 1) % 3][0], by = corners[(i + 1) % 3][1];
        int g = std::gcd(std::abs(bx - ax), std::abs(by - ay));
        if (g >= 2)
            return {ax + (bx - ax) / g, ay + (by - ay) / g};
    }
    return {-1, -1};
}

TEST(ShapeProbe, ThePointerInsideRepaintsAndOutsideTheColourStays)
{
    Triangle t = first_triangle();
    auto [ex, ey] = point_on_an_edge(t);
    ASSERT_GE(ex, 0) << "the first triangle has no edge point on the grid";
    struct Place {
        const char *what;
        int x, y;
    };
    const Place inside[] = {
        {"well inside", t.centre_x(), t.centre_y()}, {"on an edge", ex, ey}, {"on a vertex", t.x3, t.y3}};

    ProbeRun run(900, 700);
    for (const Place &place : inside) {
        SCOPED_TRACE(place.what);
        EXPECT_TRUE(run.reacts_at(place.x, place.y));
        // What a person sees: the colour keeps changing.
        std::set<std::tuple<int, int, int>> colours;
        run.capture_when([&](const Image &img) {
            Rgb c = img.at(t.centre_x(), t.centre_y());
            colours.insert({c.r, c.g, c.b});
            return colours.size() >= 3;
        });
        EXPECT_GE(colours.size(), 3u) << "the triangle does not flicker";
    }

    // Outside, over many passes, the last colour stays.
    EXPECT_FALSE(run.reacts_at(5, 595));
    Rgb kept = run.desktop.capture(run.window).at(t.centre_x(), t.centre_y());
    EXPECT_NE(kept, (Rgb{0, 0, 0}));
    for (int i = 0; i < 5; i++) {
        ASSERT_TRUE(run.passes(50));
        EXPECT_EQ(run.desktop.capture(run.window).at(t.centre_x(), t.centre_y()), kept);
    }
    EXPECT_EQ(run.quit(), 0);
}

// The passes of a trace, each with the number of rand() draws it made.
std::vector<int> draws_per_pass(const std::vector<std::string> &log)
{
    std::vector<int> passes;
    for (const auto &line : log) {
        if (line == "al_get_keyboard_state")
            passes.push_back(0);
        else if (line.rfind("rand ", 0) == 0 && !passes.empty())
            passes.back()++;
    }
    return passes;
}

TEST(ShapeProbe, EnterGivesANewTriangleOnBlackAndOneEveryPassWhileHeld)
{
    ProbeRun run(5, 5); // over the window, outside the first triangle
    ASSERT_TRUE(run.press({"Return"}));
    ASSERT_TRUE(run.passes(20));
    ASSERT_TRUE(run.release({"Return"}));
    ASSERT_TRUE(run.passes(2));

    // While Enter was down, every pass made a new triangle: nine draws (twelve
    // when the pointer happened to be inside it). Before and after, none.
    std::vector<int> passes = draws_per_pass(run.p().log());
    size_t first = passes.size(), last = 0;
    for (size_t i = 0; i < passes.size(); i++) {
        EXPECT_TRUE(passes[i] == 0 || passes[i] == 3 || passes[i] == 9 || passes[i] == 12) << passes[i];
        if (passes[i] >= 9) {
            first = std::min(first, i);
            last = i;
        }
    }
    ASSERT_LT(first, passes.size()) << "Enter made no triangle";
    EXPECT_GE(last - first + 1, 10u);
    for (size_t i = first; i <= last; i++)
        EXPECT_GE(passes[i], 9) << "pass " << i << " inside the hold made no new triangle";

    // The screen shows the last triangle alone, on black.
    auto drawn = run.p().log("al_draw_filled_triangle");
    std::istringstream last_drawn(drawn.back().substr(drawn.back().find(' ')));
    double v[9];
    for (double &d : v)
        last_drawn >> d;
    Triangle t{int(v[0]),
               int(v[1]),
               int(v[2]),
               int(v[3]),
               int(v[4]),
               int(v[5]),
               {int(v[6] * 255 + 0.5), int(v[7] * 255 + 0.5), int(v[8] * 255 + 0.5)}};
    Image img = run.capture_when([&](const Image &i) { return i.at(t.centre_x(), t.centre_y()) == t.colour; });
    int lit = 0, stray = 0;
    for (int y = 0; y < 600; y++)
        for (int x = 0; x < 800; x++) {
            bool black = img.at(x, y) == Rgb{0, 0, 0};
            lit += !black;
            // Away from the new triangle, everything is black. The pixel's
            // centre may lie just outside a thin triangle that lights it.
            stray += !black && distance_to(t, x + 0.5, y + 0.5) > 1.5;
        }
    EXPECT_EQ(stray, 0) << "something besides the new triangle on screen";
    EXPECT_GT(lit, 0);
    EXPECT_EQ(img.at(t.centre_x(), t.centre_y()), t.colour);
    EXPECT_EQ(run.quit(), 0);
}

TEST(ShapeProbe, ThePassThatSeesEscapeStillDrawsAndFlips)
{
    ProbeRun run(900, 700);
    EXPECT_EQ(run.quit(), 0);
    auto log = run.p().log();
    ASSERT_GE(log.size(), 5u);
    std::vector<std::string> tail(log.end() - 5, log.end());
    EXPECT_EQ(tail[0], "al_get_keyboard_state");
    EXPECT_EQ(tail[1].rfind("al_clear_to_color", 0), 0u);
    EXPECT_EQ(tail[2].rfind("al_draw_filled_triangle", 0), 0u);
    EXPECT_EQ(tail[3], "al_flip_display");
    EXPECT_EQ(tail[4].rfind("al_destroy_display", 0), 0u);
}

// Triangles fixed through the generator's values: six for the corners
// (before the formulas), three for the colour.
struct Shape {
    const char *what;
    const char *draws;
    int in_x, in_y;   // a point that counts as inside
    int out_x, out_y; // one that does not
};

const Shape shapes[] = {
    // Corners (399, 300), (400, 599), (0, 299): clockwise on screen.
    {"clockwise", "798,0,0,598,0,598,10,200,30", 266, 399, 600, 100},
    // Corners (399, 300), (500, 401), (300, 201): all on the line y = x - 99.
    {"collinear", "798,0,200,202,300,402,10,200,30", 350, 251, 350, 260},
};

class FixedShape : public testing::TestWithParam<Shape>
{
};

TEST_P(FixedShape, ReactsInsideOnly)
{
    const Shape &s = GetParam();
    ProbeRun run(900, 700, {std::string("HOOK_RAND=") + s.draws});
    EXPECT_TRUE(run.reacts_at(s.in_x, s.in_y)) << s.what;
    EXPECT_FALSE(run.reacts_at(s.out_x, s.out_y)) << s.what;
    EXPECT_EQ(run.quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FixedShape, testing::ValuesIn(shapes),
                         [](const testing::TestParamInfo<Shape> &param) { return std::string(param.param.what); });

} // namespace
