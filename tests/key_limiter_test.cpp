// key_limiter: held arrow keys are reported up to their own limit per press.
#include "harness.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace harness;

namespace
{

std::string lines(const std::vector<std::pair<const char *, int>> &counts)
{
    std::string out;
    for (auto [name, n] : counts)
        for (int i = 0; i < n; i++)
            out += std::string("touche ") + name + " pressee\n";
    return out;
}

// Waits for the window and puts the pointer over it: keys go to the window
// under the pointer.
void point_into_window(Desktop &desktop, const Process &p)
{
    desktop.point_into(wait_for_window(desktop, p, "key_limiter"), 400, 300);
}

struct Hold {
    const char *what;
    std::vector<const char *> keys; // held together
    int presses;                    // times the hold is repeated
    std::string expected;           // the whole standard output
};

std::ostream &operator<<(std::ostream &out, const Hold &h)
{
    return out << h.what;
}

const Hold holds[] = {
    {"Up", {"Up"}, 1, lines({{"UP", 1}})},
    {"Right", {"Right"}, 1, lines({{"RIGHT", 2}})},
    {"Down", {"Down"}, 1, lines({{"DOWN", 3}})},
    {"Left", {"Left"}, 1, lines({{"LEFT", 10}})},
    {"Up pressed again", {"Up"}, 2, lines({{"UP", 1}, {"UP", 1}})},
    {"Right pressed again", {"Right"}, 2, lines({{"RIGHT", 2}, {"RIGHT", 2}})},
    {"Left pressed three times", {"Left"}, 3, lines({{"LEFT", 10}, {"LEFT", 10}, {"LEFT", 10}})},
    {"other keys", {"a", "Return", "space", "KP_8", "Shift_L"}, 1, ""},
};

class KeyHold : public testing::TestWithParam<Hold>
{
};

TEST_P(KeyHold, WritesItsLineUpToItsLimitPerPress)
{
    const Hold &hold = GetParam();
    Desktop desktop;
    Process p("key_limiter");
    point_into_window(desktop, p);
    for (int press = 0; press < hold.presses; press++) {
        desktop.keys(hold.keys, true);
        sleep_for(0.3); // thousands of passes see it held
        desktop.keys(hold.keys, false);
        sleep_for(0.1); // and as many see it up
    }
    desktop.tap("Escape");
    ASSERT_EQ(p.wait(5), 0) << p.err();
    EXPECT_EQ(p.out(), hold.expected);
    EXPECT_EQ(p.sanitizer_report(), "");
}

INSTANTIATE_TEST_SUITE_P(Holds, KeyHold, testing::ValuesIn(holds));

// Several arrows held together: each reaches its own limit. Within one pass
// the lines come Up, Right, Down, Left, and the first pass sees all four, so
// the output begins with one line of each in that order.
TEST(KeyLimiter, ArrowsHeldTogetherEachReachTheirOwnLimit)
{
    Desktop desktop;
    Process p("key_limiter");
    point_into_window(desktop, p);
    desktop.keys({"Up", "Right", "Down", "Left"}, true);
    sleep_for(0.3);
    desktop.keys({"Up", "Right", "Down", "Left"}, false);
    sleep_for(0.1);
    desktop.tap("Escape");
    ASSERT_EQ(p.wait(5), 0);
    std::string out = p.out();
    auto count = [&](const std::string &line) {
        size_t n = 0;
        for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + 1))
            n++;
        return n;
    };
    EXPECT_EQ(count("touche UP pressee\n"), 1u);
    EXPECT_EQ(count("touche RIGHT pressee\n"), 2u);
    EXPECT_EQ(count("touche DOWN pressee\n"), 3u);
    EXPECT_EQ(count("touche LEFT pressee\n"), 10u);
}

// Escape ends the program on the pass that sees it, after that pass's arrow
// tests: an arrow pressed just before Escape is still written.
TEST(KeyLimiter, TheLastPassStillWritesItsArrowLines)
{
    Desktop desktop;
    Process p("key_limiter");
    point_into_window(desktop, p);
    desktop.keys({"Up", "Escape"}, true);
    auto status = p.wait(5);
    desktop.keys({"Up", "Escape"}, false);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(p.out(), "touche UP pressee\n");
}

TEST(KeyLimiter, EscapeHeldAtTheStartEndsTheFirstPass)
{
    Desktop desktop;
    desktop.move_pointer(400, 300);
    desktop.key("Escape", true);
    Process p("key_limiter");
    auto status = p.wait(10);
    desktop.key("Escape", false);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(p.out(), "");
}

} // namespace
