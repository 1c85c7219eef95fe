// The programs on a Wayland desktop: GNOME's own compositor (mutter), whose
// Xwayland carries the programs' windows. tools/test.sh starts it and runs
// this test inside it. The boxes and the text log are drawn by GTK, which
// must use X11 here as the display does: every box shows as an X11 window,
// none crashes its program.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include "bmp.h"
#include "harness.h"
#include "programs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>

using namespace harness;

namespace
{

class Wayland : public testing::Test
{
  protected:
    void SetUp() override
    {
        // Lesson anywhere else, this test would prove nothing: fail, not skip.
        ASSERT_NE(std::getenv("WAYLAND_DISPLAY"), nullptr) << "run this test under a Wayland compositor";
        ASSERT_TRUE(desktop.window_manager()) << "no window manager: this is not the compositor's Xwayland";
    }
    Desktop desktop;
};

// What GTK writes when it is on the wrong backend, or worse.
void expect_no_toolkit_warning(const Process &p)
{
    std::string err = p.err();
    EXPECT_EQ(err.find("invalid cast"), std::string::npos) << err;
    EXPECT_EQ(err.find("CRITICAL"), std::string::npos) << err;
}

// --- Start-up failures -----------------------------------------------------

enum class Folder { data, empty, small_sheet };

// A step of programs/startup.list, made to fail through the hook or by the
// folder the program starts in; its text, its error title and whether the
// box has an owner come from the list.
struct Failure {
    const char *what;
    const char *program;
    const char *call; // the step, as startup.list names its call
    bool hooked;      // the hook makes the call fail; otherwise the folder does
    Folder folder;    // where the program starts
};

std::ostream &operator<<(std::ostream &out, const Failure &f)
{
    return out << f.what;
}

const Failure failures[] = {
    {"no sheet", "sprite_bounce", "al_load_bitmap", false, Folder::empty},
    {"sheet too small", "sprite_bounce", "-", false, Folder::small_sheet},
    {"frame not made", "sprite_bounce", "al_create_bitmap:10", true, Folder::data},
    {"sprite record", "sprite_bounce", "malloc", true, Folder::data},
    {"button table", "button_limiter", "calloc", true, Folder::data},
    {"dialog addon", "mouse_log", "al_init_native_dialog_addon", true, Folder::data},
    {"text log", "mouse_log", "al_open_native_text_log", true, Folder::data},
    // Before the display exists the box has no owner.
    {"keyboard", "skeleton", "al_install_keyboard", true, Folder::data},
};

class WaylandFailure : public Wayland, public testing::WithParamInterface<Failure>
{
};

TEST_P(WaylandFailure, ShowsItsBoxAsAnX11WindowAndEndsWithStatus1)
{
    const Failure &f = GetParam();
    const programs::Step *step = programs::find_step(f.program, f.call);
    ASSERT_NE(step, nullptr) << f.program << " has no step " << f.call << " in programs/startup.list";
    const std::string fail = f.hooked ? std::string(f.call) : "", text(step->text);
    const std::string title(programs::find(f.program)->error_title);
    if (!hook_can_fail(fail))
        GTEST_SKIP() << "the sanitizer's runtime owns the allocator: the hook cannot make it fail";
    TempDir folder;
    if (f.folder == Folder::small_sheet)
        write_file(folder.file("all_sprites.bmp"), bmp_encode(bmp_picture(256, 128, {255, 0, 255})));
    std::vector<std::string> env = {"HOOK_TRACE=al_create_display"};
    if (f.hooked)
        env.push_back("HOOK_FAIL=" + fail);
    Process p(f.program, {.env = env, .cwd = f.folder == Folder::data ? program_dir() : folder.path()});

    // The box is an X11 window of Xwayland, found by its title.
    auto box = desktop.find_window(title, 20);
    ASSERT_TRUE(box) << "no box titled " << title << "\n" << p.err();
    EXPECT_TRUE(p.running()) << "the program did not wait for its box: status " << p.wait(0).value_or(-1) << "\n"
                             << p.err();
    ASSERT_TRUE(desktop.close_message_box(title));
    ASSERT_EQ(p.wait(20), 1) << p.err();

    EXPECT_EQ(first_line(p.err()), title + ": " + text + "\n");
    expect_no_toolkit_warning(p);
    auto boxes = p.log("al_show_native_message_box");
    ASSERT_EQ(boxes.size(), 2u);
    std::string owner = step->owned ? created_display(p) : "(nil)";
    ASSERT_NE(owner, "") << "not one display made";
    EXPECT_NE(boxes[0].find("owner=" + owner + " "), std::string::npos) << boxes[0];
    EXPECT_EQ(p.sanitizer_report(), "");
}

INSTANTIATE_TEST_SUITE_P(AfterTheDisplayAndBefore, WaylandFailure, testing::ValuesIn(failures),
                         [](const testing::TestParamInfo<Failure> &param) { return test_name(param.param.what); });

// --- The programs at work ----------------------------------------------------

TEST_F(Wayland, HelloWindowShowsRedUnderItsTitleAndEndsByItself)
{
    Process p("hello_window");
    Window window = wait_for_window(desktop, p, std::string(programs::find("hello_window")->window), 20);
    auto g = desktop.geometry(window);
    EXPECT_EQ(g.width, 800);
    EXPECT_EQ(g.height, 600);
    // Xwayland keeps no picture of the whole screen: read the window itself.
    Image img;
    for (int i = 0; i < 500 && img.count({255, 0, 0}) != 800 * 600; i++) {
        img = desktop.capture(window);
        sleep_for(0.02);
    }
    EXPECT_EQ(img.count({255, 0, 0}), 800 * 600) << "not every pixel is pure red";
    EXPECT_EQ(p.wait(20), 0) << p.err();
    double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - p.started()).count();
    EXPECT_GE(total, 5.0);
    expect_no_toolkit_warning(p);
}

TEST_F(Wayland, SkeletonIgnoresTheCloseRequestAndEndsOnEscape)
{
    Process p("skeleton");
    Window window = wait_for_window(desktop, p, "skeleton", 20);
    ASSERT_TRUE(p.wait_passes(1)) << p.err();
    desktop.send_close_request(window);
    desktop.sync();
    // Many passes later it still runs, its window still there.
    ASSERT_TRUE(p.wait_passes(100000)) << "status " << p.wait(0).value_or(-1);
    EXPECT_TRUE(p.running());
    EXPECT_TRUE(desktop.find_window("skeleton", 0));
    EXPECT_EQ(quit_with_escape(desktop, p, window), 0) << p.err();
}

TEST_F(Wayland, KeyLimiterWritesEachArrowUpToItsLimit)
{
    Process p("key_limiter", {.terminal = true});
    Window window = wait_for_window(desktop, p, "key_limiter", 20);
    ASSERT_TRUE(desktop.activate(window));

    struct Arrow {
        const char *keysym;
        int code;
        const char *name;
        int limit;
    };
    std::string expected;
    for (Arrow a : {Arrow{"Up", allegro_key::up, "UP", 1}, Arrow{"Right", allegro_key::right, "RIGHT", 2},
                    Arrow{"Down", allegro_key::down, "DOWN", 3}, Arrow{"Left", allegro_key::left, "LEFT", 10}}) {
        for (int i = 0; i < a.limit; i++)
            expected += std::string("touche ") + a.name + " pressee\n";
        ASSERT_TRUE(key_seen(desktop, p, a.keysym, a.code, true)) << a.keysym << " never seen down";
        // Its lines arrive, and many passes later with the key still held,
        // no more.
        for (int i = 0; i < 1000 && p.terminal_output().size() < expected.size(); i++)
            sleep_for(0.01);
        ASSERT_TRUE(p.wait_passes(100000));
        ASSERT_TRUE(key_seen(desktop, p, a.keysym, a.code, false)) << a.keysym << " never seen up";
        EXPECT_EQ(p.terminal_output(), expected);
    }
    EXPECT_EQ(quit_with_escape(desktop, p, window), 0) << p.err();
}

TEST_F(Wayland, MouseLogOpensItsLogAsAnX11WindowAndWritesNewPositions)
{
    Process p("mouse_log", {.env = {"HOOK_TRACE=al_append_native_text_log"}});
    Window window = wait_for_window(desktop, p, "mouse_log", 20);
    ASSERT_TRUE(desktop.find_window("Ma console", 20)) << "no log window\n" << p.err();
    // The display above the log, and the pointer over it.
    ASSERT_TRUE(desktop.activate(window));
    for (auto [x, y] : {std::pair{100, 120}, std::pair{300, 250}}) {
        desktop.point_into(window, x, y);
        ASSERT_TRUE(p.wait_seen([&](const hook_seen &s) { return s.mouse_x == x && s.mouse_y == y; }))
            << "the program never saw the pointer at " << x << ", " << y;
        std::string line = "\"position souris : " + std::to_string(x) + ", " + std::to_string(y) + "\\n\"";
        bool written = false;
        for (int i = 0; i < 500 && !written; i++) {
            for (const auto &record : p.log("al_append_native_text_log"))
                written = written || record.find(line) != std::string::npos;
            if (!written)
                sleep_for(0.01);
        }
        EXPECT_TRUE(written) << line;
    }
    EXPECT_EQ(quit_with_escape(desktop, p, window), 0) << p.err();
    expect_no_toolkit_warning(p);
}

// --- A logout ----------------------------------------------------------------

// Every program of the list, those without a loop last: they end by
// themselves (hello_window 5 s after its window shows), and the logout must
// come before.
std::vector<programs::Program> programs_loops_first()
{
    std::vector<programs::Program> every(std::begin(programs::list), std::end(programs::list));
    std::stable_partition(every.begin(), every.end(), [](const programs::Program &p) { return p.loop; });
    return every;
}
const std::vector<programs::Program> every_program = programs_loops_first();

// One variable of the test's own environment set to a value for as long as
// this lives.
class EnvSetting
{
  public:
    EnvSetting(const char *name, const std::string &value) : name_(name)
    {
        const char *before = std::getenv(name);
        if (before)
            before_ = before;
        setenv(name, value.c_str(), 1);
    }
    ~EnvSetting()
    {
        if (before_)
            setenv(name_, before_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char *name_;
    std::optional<std::string> before_;
};

// At a logout the session stops GNOME's compositor (SIGTERM): mutter takes
// its frames off the windows and stops its Xwayland. Every program running
// then ends with status 1 and its one line, never with an assertion or a
// crash of the library's background thread, nor with the toolkit's message.
// Every program runs on a compositor of this test's own, all at once, as on a
// desktop, for a few rounds.
TEST(Logout, EveryProgramEndsWithStatus1AndItsLine)
{
    const int rounds = 2;
    std::map<int, int> statuses; // status: runs
    for (int round = 1; round <= rounds; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        Compositor compositor;
        std::vector<std::unique_ptr<Process>> runs;
        for (const programs::Program &program : every_program)
            runs.push_back(std::make_unique<Process>(std::string(program.name),
                                                     Options{.env = compositor.env(), .cwd = program_dir()}));
        {
            // Each window has shown, managed by mutter (the test's connection
            // closes before the logout).
            std::string auth;
            for (const auto &e : compositor.env())
                if (e.rfind("XAUTHORITY=", 0) == 0)
                    auth = e.substr(11);
            EnvSetting xauthority("XAUTHORITY", auth);
            Desktop desktop(compositor.display());
            for (size_t i = 0; i < runs.size(); i++) {
                wait_for_window(desktop, *runs[i], std::string(every_program[i].window), 60);
                if (every_program[i].name == "mouse_log")
                    wait_for_window(desktop, *runs[i], "Ma console", 60);
            }
        }
        compositor.logout();
        for (size_t i = 0; i < runs.size(); i++) {
            const programs::Program &program = every_program[i];
            auto status = runs[i]->wait(30);
            ASSERT_TRUE(status.has_value()) << program.name << " still running 30 s after the logout";
            statuses[*status]++;
            EXPECT_EQ(*status, 1) << program.name << "\n" << runs[i]->err();
            EXPECT_EQ(runs[i]->err(), std::string(program.error_title) + ": connexion perdue avec l'affichage " +
                                          compositor.display() + "\n")
                << program.name;
        }
    }
    std::string seen;
    for (auto [status, runs] : statuses)
        seen += " " + std::to_string(runs) + " x status " + std::to_string(status);
    std::cout << rounds * std::size(every_program) << " runs:" << seen << "\n";
}

} // namespace
