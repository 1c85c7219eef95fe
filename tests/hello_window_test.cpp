// hello_window: a red window titled "Premier programme !" that ends by itself
// after five seconds, whatever the user does.
#include "harness.h"

#include <gtest/gtest.h>

using namespace harness;

namespace
{

TEST(HelloWindow, ShowsRedUnderItsTitleAndEndsByItselfAfterFiveSeconds)
{
    Desktop desktop;
    Process p("hello_window", {.env = {"HOOK_TRACE=al_flip_display,al_rest,al_set_window_title,al_clear_to_color"}});
    auto window = desktop.find_window("Premier programme !");
    ASSERT_TRUE(window) << p.err();
    auto shown = std::chrono::steady_clock::now();
    auto g = desktop.geometry(*window);
    EXPECT_EQ(g.width, 800);
    EXPECT_EQ(g.height, 600);

    // The title can arrive a moment before the first picture.
    Image img;
    for (int i = 0; i < 100; i++) {
        img = desktop.capture(*window);
        if (img.count({255, 0, 0}) == 800 * 600)
            break;
        sleep_for(0.02);
    }
    EXPECT_EQ(img.count({255, 0, 0}), 800 * 600) << "not every pixel is pure red";

    // Neither keys, nor buttons, nor the close button shorten the five seconds.
    desktop.point_into(*window, 400, 300);
    desktop.tap("Escape");
    desktop.tap("Return");
    desktop.button(1, true);
    desktop.button(1, false);
    desktop.send_close_request(*window);
    sleep_for(0.5);
    EXPECT_TRUE(p.running());

    auto status = p.wait(10);
    double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - p.started()).count();
    double after_shown = std::chrono::duration<double>(std::chrono::steady_clock::now() - shown).count();
    ASSERT_EQ(status, 0) << p.err();
    EXPECT_GE(total, 5.0);
    EXPECT_LT(total, 8.0);
    EXPECT_GE(after_shown, 4.5);
    EXPECT_LT(after_shown, 6.5);

    // One picture, drawn and shown once, then the rest.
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
