// What a program's surroundings do to it, as a learner's desktop does:
// standard streams closed when it starts, and the X server going away while
// it runs (a logout, Xwayland stopping). Neither may hang or crash it.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include "harness.h"
#include "programs.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <unistd.h>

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
        const std::string title(programs::find("sprite_bounce")->error_title);
        // Started in an empty folder: no sheet.
        Process p("sprite_bounce", {.closed = closed});
        ASSERT_TRUE(desktop.find_window(title)) << "no box; streams closed: " << closed.size();
        ASSERT_TRUE(desktop.close_message_box(title));
        EXPECT_EQ(p.wait(20), 1) << "streams closed: " << closed.size();
        auto boxes = p.log("al_show_native_message_box");
        ASSERT_FALSE(boxes.empty());
        EXPECT_NE(boxes[0].find("heading=\"al_load_bitmap()\""), std::string::npos) << boxes[0];
        EXPECT_EQ(p.err(), ""); // nothing reached the file the harness gave as standard error
    }
}

// Standard error (and output) into a pipe nobody reads any more, as after
// "sprite_bounce 2>&1 | true": writing the line raises SIGPIPE, which must
// not end the program before its box.
TEST(ClosedStreams, ErrorBoxShowsWhenStandardErrorIsABrokenPipe)
{
    Desktop desktop;
    const std::string title(programs::find("sprite_bounce")->error_title);
    Process p("sprite_bounce", {.broken = {1, 2}});
    ASSERT_TRUE(desktop.find_window(title, 20)) << "no box; status " << p.wait(0).value_or(-1);
    ASSERT_TRUE(desktop.close_message_box(title));
    EXPECT_EQ(p.wait(20), 1);
}

// --- The X server goes away -------------------------------------------------

// Every program of the list, with what programs/programs.list and
// programs/startup.list say of it.
struct Lost {
    std::string program;
    std::string title;  // its error title
    std::string window; // its display's window name
    uint64_t most;      // the most passes of its loop to wait for (0: no loop)
    std::string first;  // the text of its first step that needs the X server
};

std::ostream &operator<<(std::ostream &out, const Lost &l)
{
    return out << l.program;
}

// The library's calls that connect to the X server: the mouse driver's and
// the display's (the keyboard's and the addons' do not).
bool needs_the_server(std::string_view call)
{
    return call == "al_install_mouse" || call == "al_create_display";
}

std::vector<Lost> every_program()
{
    std::vector<Lost> rows;
    for (const programs::Program &p : programs::list) {
        // A loop paced by al_rest (its header's "Loop:" line) makes some 60
        // passes a second; one without a pause, thousands.
        uint64_t most = !p.loop ? 0 : p.paced ? 40 : 2000;
        std::string first;
        for (const programs::Step &step : programs::steps)
            if (first.empty() && step.program == p.name && needs_the_server(step.call))
                first = step.text;
        rows.push_back({std::string(p.name), std::string(p.error_title), std::string(p.window), most, first});
    }
    return rows;
}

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
        Process p(row.program, {.env = {"DISPLAY=" + server.name()}, .cwd = program_dir()});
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

// A server on a display number of its own, far above the lowest free
// numbers that the other tests' servers take (-displayfd): the number of a
// server that has stopped is free at once, and a program that connects late
// must find no server there, not another test's (which may be holding
// Escape).
std::unique_ptr<Xvfb> server_of_its_own(int run)
{
    for (int attempt = 0; attempt < 50; attempt++) {
        int number = 600 + (getpid() * 31 + run * 7 + attempt) % 400;
        try {
            return std::make_unique<Xvfb>(std::vector<std::string>{":" + std::to_string(number)});
        } catch (const std::runtime_error &) {
            // taken: the next one
        }
    }
    throw std::runtime_error("no free display number between 600 and 999");
}

// The server stops while the program starts: between 10 and 160 ms after it
// was started, a different moment in each run (connecting, creating the
// display, starting the toolkit). Each run ends with status 1 and the
// program's line first on standard error: the lost connection's, or the
// failed step's when the server had gone before the step.
TEST_P(DisplayLost, DuringStartUpEndsWithStatus1AndALine)
{
    const Lost &row = GetParam();
    const int runs = 8;
    std::map<int, int> statuses; // status: runs
    int without_line = 0;
    for (int run = 0; run < runs; run++) {
        double delay = 0.010 + 0.150 * run / (runs - 1);
        auto server = server_of_its_own(run);
        Process p(row.program, {.env = {"DISPLAY=" + server->name()}, .cwd = program_dir()});
        sleep_for(delay); // the fault: the server stops now
        server->stop();
        auto status = p.wait(20);
        ASSERT_TRUE(status.has_value()) << "still running 20 s after its X server stopped";
        statuses[*status]++;
        std::string line = first_line(p.err());
        bool ours = line.rfind(std::string(row.title) + ": ", 0) == 0;
        without_line += !ours;
        EXPECT_EQ(*status, 1) << "stopped after " << delay * 1000 << " ms\n" << p.err();
        EXPECT_TRUE(ours) << "stopped after " << delay * 1000 << " ms, status " << *status << "\n" << p.err();
    }
    std::string seen;
    for (auto [status, n] : statuses)
        seen += " " + std::to_string(n) + " x status " + std::to_string(status);
    std::cout << row.program << ", " << runs << " runs:" << seen << ", " << without_line << " without its line\n";
}

// An X server that refuses the program (no authorisation, as for another
// user's desktop): the program's own line alone, as when no server is there.
TEST_P(DisplayLost, RefusedByTheServerWritesOnlyItsLine)
{
    const Lost &row = GetParam();
    TempDir files;
    // The server takes only the clients that show this cookie ("xauth
    // add" writes such a file: each field a 2-byte big-endian length and its
    // bytes, after the address family, here "any"); the program has none.
    std::string cookie = "MIT-MAGIC-COOKIE-1", secret(16, 'k');
    auto field = [](const std::string &bytes) {
        return std::string{char(bytes.size() >> 8), char(bytes.size() & 0xff)} + bytes;
    };
    write_file(files.file("cookies"), std::string("\xff\xff") + field("") + field("") + field(cookie) + field(secret));
    write_file(files.file("empty"), "");
    Xvfb server({"-auth", files.file("cookies")});
    Process p(row.program,
              {.env = {"DISPLAY=" + server.name(), "XAUTHORITY=" + files.file("empty")}, .cwd = program_dir()});
    EXPECT_EQ(p.wait(20), 1) << p.err();
    EXPECT_EQ(p.err(), std::string(row.title) + ": " + row.first + "\n");
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, DisplayLost, testing::ValuesIn(every_program()),
                         [](const testing::TestParamInfo<Lost> &row) { return row.param.program; });

} // namespace
