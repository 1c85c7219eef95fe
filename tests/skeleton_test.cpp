// skeleton: only Escape ends it; other keys and the close button do nothing.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include "harness.h"

#include <gtest/gtest.h>

using namespace harness;

namespace
{

TEST(Skeleton, EscapeEndsItWithStatus0)
{
    Lesson run("skeleton");
    EXPECT_EQ(run.quit(), 0) << run.p().err();
    EXPECT_EQ(run.p().out(), "");
    EXPECT_EQ(run.p().sanitizer_report(), "");
}

TEST(Skeleton, EscapeHeldBeforeTheLoopEndsItOnTheFirstPass)
{
    // The first snapshot after the window appears sees Escape down.
    auto p = started_with_key_held("skeleton", "Escape");
    EXPECT_EQ(p->wait(0), 0) << p->err();
}

TEST(Skeleton, OtherKeysAndTheCloseButtonChangeNothing)
{
    Lesson run("skeleton", {}, {.pointer_x = 400, .pointer_y = 300});
    for (const char *key : {"a", "Return", "space", "q", "Up", "F4", "Control_L", "KP_Enter"}) {
        ASSERT_TRUE(run.press({key})) << key << " never seen down";
        ASSERT_TRUE(run.release({key})) << key << " never seen up";
    }
    run.desktop.send_close_request(run.window);
    run.desktop.sync();
    // Many passes later it still runs, its window still there.
    ASSERT_TRUE(run.passes(100000)) << "status " << run.p().wait(0).value_or(-1);
    EXPECT_TRUE(run.p().running());
    EXPECT_TRUE(run.desktop.find_window("skeleton", 0));
    EXPECT_EQ(run.quit(), 0);
}

} // namespace
