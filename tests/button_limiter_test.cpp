// button_limiter: each held mouse button is reported twice per press.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include "harness.h"

#include <gtest/gtest.h>

using namespace harness;

namespace
{

std::string lines(int button, int n)
{
    std::string out;
    for (int i = 0; i < n; i++)
        out += "boutons " + std::to_string(button) + " presse\n";
    return out;
}

// Holds the X buttons over the window, `presses` times, each time until the
// program has seen them down, for many passes, and until it has seen them
// up; then quits. The program's output, or what went wrong.
std::string hold_buttons(Lesson &run, const std::vector<int> &x_buttons, int presses)
{
    if (!run.point(400, 300))
        return "the pointer never seen over the window";
    for (int press = 0; press < presses; press++) {
        if (!run.press_buttons(x_buttons) || !run.passes(1000) || !run.release_buttons(x_buttons))
            return "press " + std::to_string(press + 1) + " not seen";
    }
    int status = run.quit();
    if (status != 0)
        return "status " + std::to_string(status) + "\n" + run.p().err();
    return run.p().out();
}

struct Press {
    const char *what;
    int x_button; // the X server's number
    int button;   // the library's number: X 1 is 1, X 3 is 2, X 2 is 3
};

std::ostream &operator<<(std::ostream &out, const Press &p)
{
    return out << p.what;
}

const Press presses[] = {
    {"left", 1, 1},
    {"right", 3, 2},
    {"middle", 2, 3},
};

class ButtonHold : public testing::TestWithParam<Press>
{
};

TEST_P(ButtonHold, WritesItsNumberTwicePerPress)
{
    const Press &press = GetParam();
    Lesson run("button_limiter");
    EXPECT_EQ(hold_buttons(run, {press.x_button}, 2), lines(press.button, 2) + lines(press.button, 2));
    EXPECT_EQ(run.p().sanitizer_report(), "");
}

INSTANTIATE_TEST_SUITE_P(Buttons, ButtonHold, testing::ValuesIn(presses));

TEST(ButtonLimiter, ButtonsHeldTogetherEachWriteTwice)
{
    Lesson run("button_limiter");
    std::string out = hold_buttons(run, {1, 3}, 1);
    auto count = [&](const std::string &line) {
        size_t n = 0;
        for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + 1))
            n++;
        return n;
    };
    EXPECT_EQ(count(lines(1, 1)), 2u) << out;
    EXPECT_EQ(count(lines(2, 1)), 2u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 4) << out;
}

TEST(ButtonLimiter, AMouseWithNoButtonsWritesNothingAndEscapeStillEndsIt)
{
    Lesson run("button_limiter", {.env = {"HOOK_MOUSE_BUTTONS=0", "HOOK_TRACE=al_get_mouse_num_buttons"}});
    Process &p = run.p();
    EXPECT_EQ(hold_buttons(run, {1, 3}, 1), "");
    // Only main asked for the count: the routine, which asks on its first
    // call when it makes the table, was never called.
    EXPECT_EQ(p.log("al_get_mouse_num_buttons").size(), 1u);
    EXPECT_EQ(p.sanitizer_report(), "");
}

TEST(ButtonLimiter, TheRoutineAsksForTheCountOnceAndTheProgramNeverFreezes)
{
    // Asking for the count on every call, thousands of times a second, froze
    // the library now and then while a button was pressed. Ten presses in a
    // row, each of them seen.
    Lesson run("button_limiter", {.env = {"HOOK_TRACE=al_get_mouse_num_buttons"}});
    std::string out = hold_buttons(run, {1}, 10);
    std::string expected;
    for (int i = 0; i < 10; i++)
        expected += lines(1, 2);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(run.p().log("al_get_mouse_num_buttons").size(), 2u); // main, then the routine's first call
}

TEST(ButtonLimiter, ACountThatGrowsAfterTheFirstCallStaysInsideTheTable)
{
    // main reads 10 buttons, the routine's first call 3 (a table of 4), every
    // later call 10 again: buttons 4 to 10 must not write past the table.
    Lesson run("button_limiter", {.env = {"HOOK_MOUSE_BUTTONS=10,3,10"}});
    std::string out = hold_buttons(run, {1}, 1);
    EXPECT_EQ(out, lines(1, 2));
    EXPECT_EQ(run.p().sanitizer_report(), "");
}

} // namespace
