// Every start-up step of every program, made to fail one at a time: the error
// box must show the step's text under the program's title, owned by the
// program's window once that exists, the same line must reach standard
// error, and the program must end with status 1 once the box is closed.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include "harness.h"
#include "programs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace harness;

namespace
{

// Every checked step of every program, as programs/startup.list gives them,
// with the program's error title. A step that no failed call sets off ("-",
// a sheet too small) is tried by the program's own test.
using programs::Step;

// The call made to fail, as the hook names it: al_init() is the macro
// al_install_system(ALLEGRO_VERSION_INT, atexit).
std::string hook_call(const Step &step)
{
    return step.call == "al_init" ? "al_install_system" : std::string(step.call);
}

std::string title_of(std::string_view program)
{
    const programs::Program *p = programs::find(program);
    return p ? std::string(p->error_title) : "";
}

std::vector<Step> failable_steps()
{
    std::vector<Step> rows;
    for (const Step &step : programs::steps)
        if (step.call != "-")
            rows.push_back(step);
    return rows;
}

std::string call_name(const std::string &s)
{
    return s.substr(0, s.find_first_of(" :"));
}

// The calls that are start-up steps, as the hook names them: every call
// that programs/startup.list names (allocations aside, which fail after the
// last step), whichever program checks it.
std::vector<std::string> step_calls()
{
    std::vector<std::string> calls;
    for (const Step &step : failable_steps()) {
        std::string name = call_name(hook_call(step));
        if (name != "malloc" && name != "calloc" && std::find(calls.begin(), calls.end(), name) == calls.end())
            calls.push_back(name);
    }
    return calls;
}
const std::vector<std::string> steps = step_calls();

// The steps the program ran until its failure, each named once in the order
// first run; the failed call is recorded as "fail <name> <n>".
std::vector<std::string> steps_run(const Process &p)
{
    std::vector<std::string> run;
    for (const auto &record : p.log()) {
        if (record.compare(0, 5, "fail ") == 0)
            break;
        std::string name = call_name(record);
        for (const std::string &step : steps)
            if (name == step && (run.empty() || run.back() != name))
                run.push_back(name);
    }
    return run;
}

// The program's steps that come before the row's, from the list's order; a
// call that fails on a later use (al_create_bitmap:10) has run before.
// Allocations fail after the last step.
std::vector<std::string> steps_before(const Step &row)
{
    std::vector<std::string> before;
    for (const Step &r : failable_steps()) {
        std::string fail = hook_call(r), name = call_name(fail);
        if (r.program != row.program || name == "malloc" || name == "calloc")
            continue;
        if (r.call == row.call) {
            if (name != fail)
                before.push_back(name);
            break;
        }
        before.push_back(name);
    }
    return before;
}

class StartupFailure : public testing::TestWithParam<Step>
{
};

// As the hook writes a text: in quotes, with inner quotes escaped.
std::string quoted(const std::string &s)
{
    std::string out = "\"";
    for (char c : s)
        out += c == '"' ? std::string("\\\"") : std::string(1, c);
    return out + "\"";
}

TEST_P(StartupFailure, ShowsItsTextAndEndsWithStatus1)
{
    const Step &row = GetParam();
    const std::string fail = hook_call(row), title = title_of(row.program), text(row.text);
    ASSERT_NE(title, "") << row.program << " has no error title in programs/startup.list";
    if (!hook_can_fail(fail))
        GTEST_SKIP() << "the sanitizer's runtime owns the allocator: the hook cannot make it fail";
    Desktop desktop;
    // Started where the programs' data is, so that every step before the
    // failed one succeeds.
    std::string trace = "HOOK_TRACE=";
    for (const std::string &step : steps)
        trace += step + ",";
    Process p(std::string(row.program), {.env = {"HOOK_FAIL=" + fail, trace}, .cwd = program_dir()});

    ASSERT_TRUE(desktop.find_window(title)) << "no box titled " << title << "\n" << p.err();
    // While the box is up the program waits for it.
    EXPECT_TRUE(p.running());
    ASSERT_TRUE(desktop.close_message_box(title));
    ASSERT_EQ(p.wait(10), 1) << p.err();

    auto boxes = p.log("al_show_native_message_box");
    ASSERT_EQ(boxes.size(), 2u); // the call, then what it returned
    const std::string &box = boxes[0];
    EXPECT_NE(box.find("title=" + quoted(title) + " "), std::string::npos) << box;
    EXPECT_NE(box.find("heading=" + quoted(text) + " "), std::string::npos) << box;
    EXPECT_NE(box.find("text=\"\" buttons=NULL flags=0"), std::string::npos) << box;
    EXPECT_EQ(boxes[1], "al_show_native_message_box -> 1"); // closed with OK

    std::string owner = row.owned ? created_display(p) : "(nil)";
    ASSERT_NE(owner, "") << "not one display made";
    EXPECT_NE(box.find("owner=" + owner + " "), std::string::npos) << box;

    EXPECT_EQ(first_line(p.err()), title + ": " + text + "\n");
    EXPECT_EQ(p.out(), "");
    EXPECT_EQ(p.sanitizer_report(), "");
    // The steps before the failed one ran, in order, and none after it.
    EXPECT_EQ(steps_run(p), steps_before(row));
    if (fail == "al_create_bitmap:10") {
        EXPECT_EQ(p.log("al_create_bitmap").size(), 9u);
    }
}

// Each case is named by its program and the step's number among that
// program's (sprite_bounce_step3), so that one program's cases can be
// picked: --gtest_filter='*/sprite_bounce_step*'.
std::string case_name(const testing::TestParamInfo<Step> &row)
{
    std::vector<Step> rows = failable_steps();
    int number = 0;
    for (size_t i = 0; i <= row.index && i < rows.size(); i++)
        number += rows[i].program == row.param.program;
    return test_name(std::string(row.param.program).c_str()) + "_step" + std::to_string(number);
}
INSTANTIATE_TEST_SUITE_P(EveryStep, StartupFailure, testing::ValuesIn(failable_steps()), case_name);

// The text a program's step passes to fatal_error, from the list.
std::string text_of(std::string_view program, std::string_view call)
{
    const Step *step = programs::find_step(program, call);
    return step ? std::string(step->text) : "";
}

// Without GLX, the X server offers no OpenGL and the library cannot make a
// display: a real failure, with no call made to fail.
TEST(RealFailure, DisplayWithoutOpenGL)
{
    const std::string title = title_of("skeleton"), text = text_of("skeleton", "al_create_display");
    ASSERT_NE(text, "") << "skeleton has no al_create_display step in programs/startup.list";
    Xvfb server({"-extension", "GLX"});
    Desktop desktop(server.name());
    Process p("skeleton", {.env = {"DISPLAY=" + server.name()}});
    ASSERT_TRUE(desktop.find_window(title)) << p.err();
    ASSERT_TRUE(desktop.close_message_box(title));
    ASSERT_EQ(p.wait(10), 1);
    auto boxes = p.log("al_show_native_message_box");
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].find("owner=(nil) title=" + quoted(title) + " heading=" + quoted(text)), std::string::npos)
        << boxes[0];
    EXPECT_EQ(first_line(p.err()), title + ": " + text + "\n");
}

// With no X server at all the box cannot show: the failure must still reach
// the user, on standard error, and the program must not hang.
TEST(RealFailure, NoDesktopAtAll)
{
    for (const char *program : {"skeleton", "hello_window"}) {
        Process p(program, {.unset = {"DISPLAY", "WAYLAND_DISPLAY"}});
        ASSERT_EQ(p.wait(20), 1) << program << "\n" << p.err();
        std::string err = p.err(), text = text_of(program, "al_create_display");
        ASSERT_NE(text, "") << program << " has no al_create_display step in programs/startup.list";
        EXPECT_NE(err.find(title_of(program) + ": " + text), std::string::npos) << err;
        EXPECT_EQ(p.sanitizer_report(), "");
    }
}

} // namespace
