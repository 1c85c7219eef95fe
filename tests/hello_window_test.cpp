// hello_window: a red window titled "Premier programme !" that ends by itself
// after five seconds, whatever the user does.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include "harness.h"

#include <gtest/gtest.h>

using namespace harness;

namespace
{

TEST(HelloWindow, ShowsRedUnderItsTitleAndEndsByItselfAfterFiveSeconds)
{
    Lesson run("hello_window", {.env = {"HOOK_TRACE=al_flip_display,al_rest,al_set_window_title,al_clear_to_color"}},
               {.window = "Premier programme !", .loop = false});
    Process &p = run.p();
    auto g = run.desktop.geometry(run.window);
    EXPECT_EQ(g.width, 800);
    EXPECT_EQ(g.height, 600);

    // The title can arrive a moment before the first picture.
    Image img = run.capture_when([](const Image &i) { return i.count({255, 0, 0}) == 800 * 600; });
    EXPECT_EQ(img.count({255, 0, 0}), 800 * 600) << "not every pixel is pure red";

    // Neither keys, nor buttons, nor the close button end it early: it reads
    // no input at all.
    run.desktop.point_into(run.window, 400, 300);
    run.desktop.tap("Escape");
    run.desktop.tap("Return");
    run.desktop.button(1, true);
    run.desktop.button(1, false);
    run.desktop.send_close_request(run.window);
    run.desktop.sync();
    EXPECT_TRUE(p.running());

    auto status = p.wait(30);
    double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - p.started()).count();
    ASSERT_EQ(status, 0) << p.err();
    EXPECT_GE(total, 5.0);

    // One picture, drawn and shown once, then the five seconds' rest.
    EXPECT_EQ(p.log(), (std::vector<std::string>{
                           p.log("al_set_window_title").at(0),
                           "al_clear_to_color 1 0 0 1",
                           "al_flip_display",
                           "al_rest 5",
                       }));
    EXPECT_NE(p.log("al_set_window_title").at(0).find("\"Premier programme !\""), std::string::npos);
    EXPECT_EQ(p.sanitizer_report(), "");
}

} // namespace
