// mouse_log: a native log window "Ma console" that gets a line for every new
// pointer position, closed by Enter.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include "harness.h"

#include <gtest/gtest.h>

using namespace harness;

namespace
{

// The log window opens over the top-left 640 x 480 of the program's window:
// the pointer is moved, and the keys pressed, over the uncovered part.
struct LogRun : Lesson {
    LogRun(int px = 700, int py = 520)
        : Lesson("mouse_log",
                 {.env = {"HOOK_TRACE=al_append_native_text_log,al_close_native_text_log,al_open_native_text_log"}},
                 {.pointer_x = px, .pointer_y = py})
    {
        if (!desktop.find_window("Ma console", 30))
            throw std::runtime_error("no log window");
        passes(2); // the first pass has written what it saw
    }
    // The lines written so far, as the program passed them to the log.
    std::vector<std::string> lines()
    {
        std::vector<std::string> out;
        for (const auto &record : p().log("al_append_native_text_log")) {
            size_t quote = record.find('"');
            out.push_back(record.substr(quote + 1, record.size() - quote - 2));
        }
        return out;
    }
    // Moves the pointer and waits until the program has seen it there and
    // finished that pass: its line, if any, is written.
    void move(int x, int y)
    {
        EXPECT_TRUE(point(x, y)) << "the pointer never seen at " << x << ", " << y;
    }
    int quit()
    {
        desktop.point_into(window, 780, 580);
        return Lesson::quit();
    }
};

std::string line(int x, int y)
{
    return "position souris : " + std::to_string(x) + ", " + std::to_string(y) + "\\n";
}

TEST(MouseLog, EveryNewPositionWritesOneLineAndRestWritesNone)
{
    LogRun run;
    // The first pass writes where the pointer is; then it rests.
    EXPECT_EQ(run.lines(), std::vector<std::string>{line(700, 520)});
    ASSERT_TRUE(run.passes(100000));
    EXPECT_EQ(run.lines().size(), 1u);

    run.move(720, 520); // along x only
    run.move(720, 540); // along y only
    run.move(700, 520); // back to an earlier place
    EXPECT_EQ(run.lines(), (std::vector<std::string>{line(700, 520), line(720, 520), line(720, 540), line(700, 520)}));
    ASSERT_TRUE(run.passes(100000));
    EXPECT_EQ(run.lines().size(), 4u);

    // The lines reach the log window: the program passes them on unchanged.
    EXPECT_EQ(run.quit(), 0);
    EXPECT_TRUE(run.p().log("al_close_native_text_log").empty()) << "Escape with the log open closes nothing";
    EXPECT_EQ(run.p().sanitizer_report(), "");
}

TEST(MouseLog, APointerAtZeroZeroWritesNothingUntilItMoves)
{
    // The last position written starts as (0, 0): a pointer there at the
    // start writes nothing. (It is under the log window, so it cannot move
    // over the program's window without leaving (0, 0) first.)
    LogRun run(0, 0);
    ASSERT_TRUE(run.passes(100000));
    EXPECT_TRUE(run.lines().empty());
    run.move(700, 520);
    EXPECT_EQ(run.lines(), std::vector<std::string>{line(700, 520)});
    EXPECT_EQ(run.quit(), 0);
}

TEST(MouseLog, EnterClosesTheLogAndTheProgramGoesOnSilently)
{
    LogRun run;
    // Held for several passes: the close comes on every pass.
    ASSERT_TRUE(run.press({"Return"}));
    ASSERT_TRUE(run.passes(10));
    ASSERT_TRUE(run.release({"Return"}));
    EXPECT_TRUE(run.desktop.window_gone("Ma console", 30)) << "the log window is still there";
    size_t written = run.lines().size();
    run.move(760, 560);
    run.move(650, 500);
    EXPECT_EQ(run.lines().size(), written) << "a closed log still gets lines";
    EXPECT_TRUE(run.p().running());
    auto closes = run.p().log("al_close_native_text_log");
    ASSERT_GE(closes.size(), 2u);
    EXPECT_NE(closes[0], "al_close_native_text_log (nil)") << "the first close is of the open log";
    EXPECT_EQ(closes[1], "al_close_native_text_log (nil)") << "later passes close no log";
    EXPECT_EQ(run.quit(), 0);
}

TEST(MouseLog, EnterAndEscapeTogetherCloseTheLogThenEnd)
{
    LogRun run;
    run.desktop.keys({"Return", "Escape"}, true);
    auto status = run.p().wait(30);
    run.desktop.keys({"Return", "Escape"}, false);
    ASSERT_EQ(status, 0);
    EXPECT_FALSE(run.p().log("al_close_native_text_log").empty());
}

TEST(MouseLog, TheKeypadsEnterAndTheCloseButtonsChangeNothing)
{
    LogRun run;
    ASSERT_TRUE(run.press({"KP_Enter"}));
    ASSERT_TRUE(run.passes(10));
    ASSERT_TRUE(run.release({"KP_Enter"}));
    auto log_window = run.desktop.find_window("Ma console", 1);
    ASSERT_TRUE(log_window) << "the keypad's Enter closed the log";
    run.desktop.send_close_request(*log_window);
    run.desktop.send_close_request(run.window);
    run.desktop.sync();
    ASSERT_TRUE(run.passes(100000));
    EXPECT_TRUE(run.p().running());
    size_t written = run.lines().size();
    run.move(730, 530);
    EXPECT_EQ(run.lines().size(), written + 1) << "the log stopped taking lines";
    EXPECT_TRUE(run.p().log("al_close_native_text_log").empty());
    EXPECT_EQ(run.quit(), 0);
}

} // namespace
