// skeleton: only Escape ends it; other keys and the close button do nothing.
#include "harness.h"

#include <gtest/gtest.h>

using namespace harness;

namespace
{

TEST(Skeleton, EscapeEndsItWithStatus0)
{
    Desktop desktop;
    Process p("skeleton");
    auto window = desktop.find_window("skeleton");
    ASSERT_TRUE(window) << p.err();
    desktop.point_into(*window, 400, 300);
    desktop.tap("Escape");
    EXPECT_EQ(p.wait(5), 0) << p.err();
    EXPECT_EQ(p.out(), "");
    EXPECT_EQ(p.sanitizer_report(), "");
}

TEST(Skeleton, EscapeHeldBeforeTheLoopEndsItOnTheFirstPass)
{
    Desktop desktop;
    // Hold Escape over the place where the window will open: the first
    // snapshot after the window appears sees it down.
    desktop.move_pointer(400, 300);
    desktop.key("Escape", true);
    Process p("skeleton");
    auto status = p.wait(10);
    desktop.key("Escape", false);
    EXPECT_EQ(status, 0) << p.err();
}

TEST(Skeleton, OtherKeysAndTheCloseButtonChangeNothing)
{
    Desktop desktop;
    Process p("skeleton");
    auto window = desktop.find_window("skeleton");
    ASSERT_TRUE(window);
    desktop.point_into(*window, 400, 300);
    for (const char *key : {"a", "Return", "space", "q", "Up", "F4", "Control_L", "KP_Enter"})
        desktop.tap(key, 0.15);
    desktop.send_close_request(*window);
    sleep_for(0.5);
    EXPECT_TRUE(p.running());
    EXPECT_TRUE(desktop.find_window("skeleton", 0));

    desktop.point_into(*window, 400, 300);
    desktop.tap("Escape");
    EXPECT_EQ(p.wait(5), 0);
}

} // namespace
