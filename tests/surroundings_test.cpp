// What a program's surroundings do to it, as a learner's desktop does:
// standard streams closed when it starts, and the X server going away while
// it runs (a logout, Xwayland stopping). Neither may hang or crash it.
#include "harness.h"

#include <gtest/gtest.h>

using namespace harness;

namespace
{

// --- Standard streams closed ----------------------------------------------

// With standard output closed, the program's connection to the X server
// would take descriptor 1 and the key's line would go into it.
TEST(ClosedStreams, KeyLimiterWithoutStandardOutputStillEndsWithEscape)
{
    Lesson run("key_limiter", {.closed = {1}}, {.pointer_x = 400, .pointer_y = 300});
    ASSERT_TRUE(run.press({"Up"})) << run.p().err();
    ASSERT_TRUE(run.release({"Up"}));
    // It has printed its line by now; the loop goes on and Escape ends it.
    ASSERT_TRUE(run.passes(10)) << "the loop stopped after the line";
    EXPECT_EQ(run.quit(20), 0) << run.p().err();
    EXPECT_EQ(run.p().sanitizer_report(), "");
}

// The error box, and the exit after it, with standard error closed (its line
// goes nowhere), and with all three streams closed.
TEST(ClosedStreams, ErrorBoxStillEndsTheProgramWithStatus1)
{
    for (std::vector<int> closed : {std::vector<int>{2}, std::vector<int>{0, 1, 2}}) {
        Desktop desktop;
        // Started in an empty folder: no sheet.
        Process p("sprite_bounce", {.closed = closed});
        ASSERT_TRUE(desktop.find_window("ERREUR")) << "no box; streams closed: " << closed.size();
        ASSERT_TRUE(desktop.close_message_box("ERREUR"));
        EXPECT_EQ(p.wait(20), 1) << "streams closed: " << closed.size();
        auto boxes = p.log("al_show_native_message_box");
        ASSERT_FALSE(boxes.empty());
        EXPECT_NE(boxes[0].find("heading=\"al_load_bitmap()\""), std::string::npos) << boxes[0];
        EXPECT_EQ(p.err(), ""); // nothing reached the file the harness gave as standard error
    }
}

// --- The X server goes away -------------------------------------------------

struct Lost {
    const char *program;
    const char *title;  // its error title
    const char *window; // its display's window name
    uint64_t most;      // the most passes of its loop to wait for (0: no loop)
};

std::ostream &operator<<(std::ostream &out, const Lost &l)
{
    return out << l.program;
}

const Lost programs[] = {
    {"skeleton", "ERREUR", "skeleton", 2000},
    {"hello_window", "ERREUR", "Premier programme !", 0},
    {"key_limiter", "Erreur", "key_limiter", 2000},
    {"button_limiter", "Erreur", "button_limiter", 2000},
    {"mouse_log", "ERREUR", "mouse_log", 2000},
    {"shape_probe", "Erreur", "shape_probe", 2000},
    {"box_overlap", "Erreur", "box_overlap", 2000},
    {"sprite_bounce", "ERREUR", "sprite_bounce", 40}, // 60 passes a second
};

class DisplayLost : public testing::TestWithParam<Lost>
{
};

// The loss comes at a different point of the loop each time: after the
// window has shown and 1 to a few thousand passes.
TEST_P(DisplayLost, EndsWithStatus1AndOneLine)
{
    const Lost &row = GetParam();
    for (uint64_t n : {1, 40, 2000}) {
        if (n > row.most && n > 1)
            break;
        SCOPED_TRACE("server stopped after " + std::to_string(n) + " passes");
        Xvfb server;
        Process p(row.program, {.env = {"DISPLAY=" + server.name()}, .cwd = PROGRAM_DIR});
        {
            // The test's own connection closes before the server stops.
            Desktop desktop(server.name());
            wait_for_window(desktop, p, row.window);
            if (row.program == std::string("mouse_log"))
                wait_for_window(desktop, p, "Ma console");
        }
        if (row.most > 0) {
            ASSERT_TRUE(p.wait_passes(n)) << p.err();
        }
        server.stop();
        auto status = p.wait(20);
        ASSERT_TRUE(status.has_value()) << "still running 20 s after its X server stopped";
        EXPECT_EQ(*status, 1) << p.err();
        EXPECT_EQ(p.err(), std::string(row.title) + ": connexion perdue avec l'affichage " + server.name() + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, DisplayLost, testing::ValuesIn(programs),
                         [](const testing::TestParamInfo<Lost> &row) { return std::string(row.param.program); });

} // namespace
