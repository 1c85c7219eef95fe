// key_limiter: held arrow keys are reported up to their own limit per press.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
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

size_t count(const std::string &text, const std::string &line)
{
    size_t n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        n++;
    return n;
}

// The pointer over the window: keys go to the window under the pointer.
Start over_the_window = {.pointer_x = 400, .pointer_y = 300};

// Holds the keys together until the program has seen them down, for many
// passes more (far past the highest limit), then until it has seen them up.
void hold(Lesson &run, const std::vector<const char *> &keys)
{
    ASSERT_TRUE(run.press(keys)) << "never seen down";
    ASSERT_TRUE(run.passes(1000));
    ASSERT_TRUE(run.release(keys)) << "never seen up";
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
    const Hold &h = GetParam();
    Lesson run("key_limiter", {}, over_the_window);
    for (int press = 0; press < h.presses; press++)
        hold(run, h.keys);
    ASSERT_EQ(run.quit(), 0) << run.p().err();
    EXPECT_EQ(run.p().out(), h.expected);
    EXPECT_EQ(run.p().sanitizer_report(), "");
}

INSTANTIATE_TEST_SUITE_P(Holds, KeyHold, testing::ValuesIn(holds));

// Several arrows held together: each reaches its own limit.
TEST(KeyLimiter, ArrowsHeldTogetherEachReachTheirOwnLimit)
{
    Lesson run("key_limiter", {}, over_the_window);
    hold(run, {"Up", "Right", "Down", "Left"});
    ASSERT_EQ(run.quit(), 0);
    std::string out = run.p().out();
    EXPECT_EQ(count(out, "touche UP pressee\n"), 1u);
    EXPECT_EQ(count(out, "touche RIGHT pressee\n"), 2u);
    EXPECT_EQ(count(out, "touche DOWN pressee\n"), 3u);
    EXPECT_EQ(count(out, "touche LEFT pressee\n"), 10u);
}

// Escape ends the program on the pass that sees it, after that pass's arrow
// tests: an arrow pressed with Escape is still written.
TEST(KeyLimiter, TheLastPassStillWritesItsArrowLines)
{
    Lesson run("key_limiter", {}, over_the_window);
    run.desktop.keys({"Up", "Escape"}, true);
    auto status = run.p().wait(30);
    run.desktop.keys({"Up", "Escape"}, false);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(run.p().out(), "touche UP pressee\n");
}

TEST(KeyLimiter, EscapeHeldAtTheStartEndsTheFirstPass)
{
    auto p = started_with_key_held("key_limiter", "Escape");
    EXPECT_EQ(p->wait(0), 0);
    EXPECT_EQ(p->out(), "");
}

} // namespace
