// Every start-up step of every program, made to fail one at a time: the error
// box must show the step's text under the program's title, owned by the
// program's window once that exists, the same line must reach standard
// error, and the program must end with status 1 once the box is closed.
#include "harness.h"

#include <gtest/gtest.h>

using namespace harness;

namespace
{

struct Row {
    const char *program;
    const char *fail;  // the call made to fail, as the hook names it
    const char *text;  // the text the box must show
    const char *title; // the program's error title
    bool owned;        // the box belongs to the program's window
};

std::ostream &operator<<(std::ostream &out, const Row &r)
{
    return out << r.program << " / " << r.fail;
}

// al_init() is al_install_system(ALLEGRO_VERSION_INT, atexit).
const Row rows[] = {
    {"skeleton", "al_install_system", "al_init()", "ERREUR", false},
    {"skeleton", "al_install_keyboard", "al_install_keyboard()", "ERREUR", false},
    {"skeleton", "al_create_display", "al_create_display()", "ERREUR", false},
    {"hello_window", "al_install_system", "al_init()", "ERREUR", false},
    {"hello_window", "al_create_display", "creation display", "ERREUR", false},
    {"sprite_bounce", "al_install_system", "al_init()", "ERREUR", false},
    {"sprite_bounce", "al_init_image_addon", "al_init_image_addon()", "ERREUR", false},
    {"sprite_bounce", "al_install_keyboard", "al_install_keyboard()", "ERREUR", false},
    {"sprite_bounce", "al_create_display", "al_create_display()", "ERREUR", false},
    {"sprite_bounce", "al_load_bitmap", "al_load_bitmap()", "ERREUR", true},
    // The 10th frame cannot be made: nine exist and are left to the shutdown.
    {"sprite_bounce", "al_create_bitmap:10", "recup_sprite()", "ERREUR", true},
    {"shape_probe", "al_install_system", "al_init()", "Erreur", false},
    {"shape_probe", "al_install_keyboard", "al_install_keyboard()", "Erreur", false},
    {"shape_probe", "al_install_mouse", "al_install_mouse()", "Erreur", false},
    {"shape_probe", "al_init_primitives_addon", "al_init_primitives_addon()", "Erreur", false},
    {"shape_probe", "al_create_display", "al_create_display()", "Erreur", false},
    {"box_overlap", "al_install_system", "al_init()", "Erreur", false},
    {"box_overlap", "al_install_keyboard", "al_install_keyboard()", "Erreur", false},
    {"box_overlap", "al_install_mouse", "al_install_mouse()", "Erreur", false},
    {"box_overlap", "al_init_primitives_addon", "al_init_primitives_addon()", "Erreur", false},
    {"box_overlap", "al_create_display", "al_create_display()", "Erreur", false},
    {"key_limiter", "al_install_system", "al_init()", "Erreur", false},
    {"key_limiter", "al_install_keyboard", "install keyboard", "Erreur", false},
    {"key_limiter", "al_create_display", "display", "Erreur", false},
    {"button_limiter", "al_install_system", "allegro init", "Erreur", false},
    {"button_limiter", "al_install_mouse", "install mouse", "Erreur", false},
    {"button_limiter", "al_install_keyboard", "install clavier", "Erreur", false},
    {"button_limiter", "al_create_display", "display", "Erreur", false},
    {"mouse_log", "al_install_system", "al_init()", "ERREUR", false},
    {"mouse_log", "al_install_keyboard", "al_install_keyboard()", "ERREUR", false},
    {"mouse_log", "al_install_mouse", "al_install_mouse()", "ERREUR", false},
    {"mouse_log", "al_create_display", "al_create_display()", "ERREUR", false},
    {"mouse_log", "al_init_native_dialog_addon", "al_init_native_dialog_addon()", "ERREUR", true},
    {"mouse_log", "al_open_native_text_log", "al_open_native_text_log(\"Ma console\", 0)", "ERREUR", true},
    // Allocations made by the programs themselves: the sprite record, and the
    // table of button counters, made on the loop's first pass.
    {"sprite_bounce", "malloc", "malloc()", "ERREUR", true},
    {"button_limiter", "calloc", "calloc()", "Erreur", true},
};

// The calls that are start-up steps, as the hook names them.
const char *const steps[] = {"al_install_system",      "al_install_keyboard",      "al_install_mouse",
                             "al_init_image_addon",    "al_init_primitives_addon", "al_create_display",
                             "al_load_bitmap",         "al_create_bitmap",         "al_init_native_dialog_addon",
                             "al_open_native_text_log"};

std::string call_name(const std::string &s)
{
    return s.substr(0, s.find_first_of(" :"));
}

// The steps the program ran until its failure, each named once in the order
// first run; the failed call is recorded as "fail <name> <n>".
std::vector<std::string> steps_run(const Process &p)
{
    std::vector<std::string> run;
    for (const auto &record : p.log()) {
        if (record.compare(0, 5, "fail ") == 0)
            break;
        std::string name = call_name(record);
        for (const char *step : steps)
            if (name == step && (run.empty() || run.back() != name))
                run.push_back(name);
    }
    return run;
}

// The program's steps that come before the row's, from the table's order; a
// call that fails on a later use (al_create_bitmap:10) has run before.
// Allocations fail after the last step.
std::vector<std::string> steps_before(const Row &row)
{
    std::vector<std::string> before;
    for (const Row &r : rows) {
        std::string name = call_name(r.fail);
        if (r.program != std::string(row.program) || name == "malloc" || name == "calloc")
            continue;
        if (r.fail == std::string(row.fail)) {
            if (name != r.fail)
                before.push_back(name);
            break;
        }
        before.push_back(name);
    }
    return before;
}

class StartupFailure : public testing::TestWithParam<Row>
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
    const Row &row = GetParam();
    if (!hook_can_fail(row.fail))
        GTEST_SKIP() << "the sanitizer's runtime owns the allocator: the hook cannot make it fail";
    Desktop desktop;
    // Started where the programs' data is, so that every step before the
    // failed one succeeds.
    std::string trace = "HOOK_TRACE=";
    for (const char *step : steps)
        trace += std::string(step) + ",";
    Process p(row.program, {.env = {std::string("HOOK_FAIL=") + row.fail, trace}, .cwd = PROGRAM_DIR});

    ASSERT_TRUE(desktop.find_window(row.title)) << "no box titled " << row.title << "\n" << p.err();
    // While the box is up the program waits for it.
    EXPECT_TRUE(p.running());
    ASSERT_TRUE(desktop.close_message_box(row.title));
    ASSERT_EQ(p.wait(10), 1) << p.err();

    auto boxes = p.log("al_show_native_message_box");
    ASSERT_EQ(boxes.size(), 2u); // the call, then what it returned
    const std::string &box = boxes[0];
    EXPECT_NE(box.find("title=" + quoted(row.title) + " "), std::string::npos) << box;
    EXPECT_NE(box.find("heading=" + quoted(row.text) + " "), std::string::npos) << box;
    EXPECT_NE(box.find("text=\"\" buttons=NULL flags=0"), std::string::npos) << box;
    EXPECT_EQ(boxes[1], "al_show_native_message_box -> 1"); // closed with OK

    std::string owner = row.owned ? created_display(p) : "(nil)";
    ASSERT_NE(owner, "") << "not one display made";
    EXPECT_NE(box.find("owner=" + owner + " "), std::string::npos) << box;

    EXPECT_EQ(first_line(p.err()), std::string(row.title) + ": " + row.text + "\n");
    EXPECT_EQ(p.out(), "");
    EXPECT_EQ(p.sanitizer_report(), "");
    // The steps before the failed one ran, in order, and none after it.
    EXPECT_EQ(steps_run(p), steps_before(row));
    if (std::string(row.fail) == "al_create_bitmap:10") {
        EXPECT_EQ(p.log("al_create_bitmap").size(), 9u);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStep, StartupFailure, testing::ValuesIn(rows));

// Without GLX, the X server offers no OpenGL and the library cannot make a
// display: a real failure, with no call made to fail.
TEST(RealFailure, DisplayWithoutOpenGL)
{
    Xvfb server({"-extension", "GLX"});
    Desktop desktop(server.name());
    Process p("skeleton", {.env = {"DISPLAY=" + server.name()}});
    ASSERT_TRUE(desktop.find_window("ERREUR")) << p.err();
    ASSERT_TRUE(desktop.close_message_box("ERREUR"));
    ASSERT_EQ(p.wait(10), 1);
    auto boxes = p.log("al_show_native_message_box");
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].find("owner=(nil) title=\"ERREUR\" heading=\"al_create_display()\""), std::string::npos)
        << boxes[0];
    EXPECT_EQ(first_line(p.err()), "ERREUR: al_create_display()\n");
}

// With no X server at all the box cannot show: the failure must still reach
// the user, on standard error, and the program must not hang.
TEST(RealFailure, NoDesktopAtAll)
{
    for (const char *program : {"skeleton", "hello_window"}) {
        Process p(program, {.unset = {"DISPLAY", "WAYLAND_DISPLAY"}});
        ASSERT_EQ(p.wait(20), 1) << program << "\n" << p.err();
        std::string err = p.err();
        EXPECT_NE(err.find(std::string("ERREUR: ") +
                           (program == std::string("skeleton") ? "al_create_display()" : "creation display")),
                  std::string::npos)
            << err;
        EXPECT_EQ(p.sanitizer_report(), "");
    }
}

} // namespace
