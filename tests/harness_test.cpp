// The harness itself: when a test fails, what its programs wrote is in the
// test's own output (a CI log holds nothing else), whether the program
// still runs at the test's end or has ended and its folder has gone; when
// the test passes, none of it. And the wait for a window manager that
// shows windows, against a stand-in that leaves its first one unshown.
//
// Each case runs this test program again on one of the DISABLED_ tests
// below, which start a stand-in program that writes a sanitizer's report
// on standard error, as a program of the sanitizer build does before it
// ends with the sanitizer's status (86, as the sanitize test preset sets
// it).
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include "harness.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <thread>
#include <unistd.h>

using namespace harness;

namespace
{

// The stand-in: a report on standard error, a line on standard output, the
// sanitizer's status.
Options stand_in(const std::string &then = "exit 86")
{
    return {.args = {"-c", "echo '==4242==ERROR: LeakSanitizer: detected memory leaks' >&2; "
                           "echo 'Direct leak of 40 byte(s) in 1 object(s) allocated from:' >&2; "
                           "echo 'a line on standard output'; " +
                               then},
            .hook = false};
}

// The failure comes while the program's Process still lives, as after
// "EXPECT_EQ(run.quit(), 0)".
TEST(InnerCase, DISABLED_FailsWhileItsProgramIsThere)
{
    Process p("/bin/sh", stand_in());
    EXPECT_EQ(p.wait(30), 0);
}

// The program has gone, with its folder, when the test fails.
TEST(InnerCase, DISABLED_FailsAfterItsProgramHasGone)
{
    std::optional<int> status;
    {
        Process p("/bin/sh", stand_in());
        status = p.wait(30);
    }
    EXPECT_EQ(status, 0);
}

// The program still runs at the end of the failed test.
TEST(InnerCase, DISABLED_FailsWhileItsProgramStillRuns)
{
    // Kept past the test's end, when it must still run: it goes when this
    // test program ends.
    static std::unique_ptr<Process> p;
    p = std::make_unique<Process>("/bin/sh", stand_in("exec sleep 60"));
    for (int i = 0; i < 3000 && p->out().empty(); i++)
        sleep_for(0.01);
    ADD_FAILURE() << "failed on purpose";
}

// It passes: nothing of what its program wrote is shown.
TEST(InnerCase, DISABLED_Passes)
{
    Process p("/bin/sh", stand_in());
    EXPECT_EQ(p.wait(30), 86);
}

struct Case {
    const char *inner;  // the DISABLED_ test run
    bool failed;        // it fails
    bool shown;         // what its program wrote is in its output
    const char *status; // how the harness names the program's state
};

std::ostream &operator<<(std::ostream &out, const Case &c)
{
    return out << c.inner;
}

const Case cases[] = {
    {"FailsWhileItsProgramIsThere", true, true, "status 86"},
    {"FailsAfterItsProgramHasGone", true, true, "status 86"},
    {"FailsWhileItsProgramStillRuns", true, true, "still running"},
    {"Passes", false, false, ""},
};

class AfterAFailure : public testing::TestWithParam<Case>
{
};

TEST_P(AfterAFailure, TheTestsOutputHoldsWhatItsProgramWrote)
{
    const Case &c = GetParam();
    char self[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = '\0';
    Process inner(
        self, {.args = {"--gtest_also_run_disabled_tests", std::string("--gtest_filter=InnerCase.DISABLED_") + c.inner},
               .hook = false});
    auto status = inner.wait(120);
    ASSERT_TRUE(status.has_value()) << "the inner test still runs";
    std::string out = inner.out();
    EXPECT_EQ(*status, c.failed ? 1 : 0) << out;
    for (const char *line : {"==4242==ERROR: LeakSanitizer: detected memory leaks",
                             "Direct leak of 40 byte(s) in 1 object(s) allocated from:", "a line on standard output"})
        EXPECT_EQ(out.find(line) != std::string::npos, c.shown) << "\"" << line << "\" in:\n" << out;
    if (c.shown) {
        EXPECT_NE(out.find("--- /bin/sh (pid "), std::string::npos) << out;
        EXPECT_NE(out.find(std::string(", ") + c.status + "), its standard error:\n==4242==ERROR"), std::string::npos)
            << out;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AfterAFailure, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case> &row) { return test_name(row.param.inner); });

// The build of an Allegro archive runs the test build's test programs on
// its own programs and hook, which the environment names: a test program
// that started the test build's instead would try the installed Allegro
// again and say nothing. Unset or empty, they are the test program's own
// build's.
TEST(Places, TheEnvironmentNamesTheProgramsAndTheHook)
{
    struct Named {
        const char *variable;
        std::string was;
        bool set;
    } named[] = {{"LESSONS_PROGRAM_DIR", "", false}, {"LESSONS_HOOK_LIBRARY", "", false}};
    for (Named &n : named)
        if (const char *value = getenv(n.variable)) {
            n.was = value;
            n.set = true;
        }
    for (Named &n : named)
        unsetenv(n.variable);
    std::string own_program = program_path("skeleton"), own_hook = hook_path();
    EXPECT_EQ(own_program.substr(own_program.size() - 9), "/skeleton");
    setenv("LESSONS_PROGRAM_DIR", "/another build/bin", 1);
    setenv("LESSONS_HOOK_LIBRARY", "/another build/lib/libhook.so", 1);
    EXPECT_EQ(program_dir(), "/another build/bin");
    EXPECT_EQ(program_path("skeleton"), "/another build/bin/skeleton");
    EXPECT_EQ(hook_path(), "/another build/lib/libhook.so");
    setenv("LESSONS_PROGRAM_DIR", "", 1);
    setenv("LESSONS_HOOK_LIBRARY", "", 1);
    EXPECT_EQ(program_path("skeleton"), own_program);
    EXPECT_EQ(hook_path(), own_hook);
    for (Named &n : named)
        if (n.set)
            setenv(n.variable, n.was.c_str(), 1);
        else
            unsetenv(n.variable);
}

// A stand-in window manager on its own connection, as openbox behaves on a
// fresh machine's first run: it names itself on the root at once, then
// leaves the first window asked to be shown unshown, and shows the others.
class ForgetfulWindowManager
{
  public:
    explicit ForgetfulWindowManager(const std::string &display)
        : dpy_(XOpenDisplay(display.c_str())), thread_([this] { run(); })
    {
    }
    ~ForgetfulWindowManager()
    {
        stop_ = true;
        thread_.join();
        XCloseDisplay(dpy_);
    }
    int asked() const
    {
        return asked_;
    }

  private:
    void run()
    {
        Window root = DefaultRootWindow(dpy_);
        Window check = XCreateSimpleWindow(dpy_, root, -10, -10, 1, 1, 0, 0, 0);
        XSelectInput(dpy_, root, SubstructureRedirectMask);
        XChangeProperty(dpy_, root, XInternAtom(dpy_, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW, 32,
                        PropModeReplace, reinterpret_cast<unsigned char *>(&check), 1);
        XFlush(dpy_);
        while (!stop_) {
            pollfd fd = {ConnectionNumber(dpy_), POLLIN, 0};
            if (!XPending(dpy_) && poll(&fd, 1, 20) <= 0)
                continue;
            XEvent e;
            XNextEvent(dpy_, &e);
            if (e.type == MapRequest && ++asked_ > 1) {
                XMapWindow(dpy_, e.xmaprequest.window);
                XFlush(dpy_);
            }
        }
    }
    _XDisplay *dpy_;
    std::atomic<bool> stop_{false};
    std::atomic<int> asked_{0};
    std::thread thread_;
};

// The gallery waits until its window manager shows a window before it
// starts a program: with none, the wait ends with false when its time is
// up; with one that leaves its first window unshown, it asks again with a
// new window, and the program's window that comes after it is shown.
TEST(Desktop, AWindowManagerIsReadyOnceItHasShownAWindow)
{
    Xvfb server;
    Desktop desktop(server.name());
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(desktop.window_manager_ready(0.3));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);

    ForgetfulWindowManager manager(server.name());
    ASSERT_TRUE(desktop.window_manager_ready(30)) << "the second window asked for was not seen shown";
    EXPECT_EQ(manager.asked(), 2) << "not one window left unshown, then one shown";

    _XDisplay *dpy = XOpenDisplay(server.name().c_str());
    ASSERT_NE(dpy, nullptr);
    Window program = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 64, 64, 0, 0, 0);
    XStoreName(dpy, program, "program");
    XMapWindow(dpy, program);
    XFlush(dpy);
    EXPECT_TRUE(desktop.find_window("program", 10).has_value()) << "the program's window, asked for after, not shown";
    XCloseDisplay(dpy);
}

} // namespace
