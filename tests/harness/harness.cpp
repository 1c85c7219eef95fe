// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.

#include "harness.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <pty.h>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace harness
{

void sleep_for(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

static double since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// --- Files ---------------------------------------------------------------

// A test that is interrupted (Ctrl-C, a timeout's TERM, ctest's KILL) runs
// no destructor, so its folders would stay. A small shell of its own, out
// of the test's process group and deaf to those signals, is told each
// folder's name through a pipe; when the pipe closes, which the kernel
// does however the test ends, it removes them all. (A folder the test
// removed itself is already gone by then.)
static void remove_at_the_end(const std::string &path)
{
    static int to_janitor = -1;
    if (to_janitor < 0) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        const char *script = "trap '' INT TERM HUP; while IFS= read -r d; do set -- \"$@\" \"$d\"; done; "
                             "rm -rf -- \"$@\"";
        pid_t pid = fork();
        if (pid == 0) {
            // Only calls that are safe between fork and exec.
            int null = open("/dev/null", O_RDWR);
            dup2(fds[0], 0);
            dup2(null, 1);
            dup2(null, 2);
            setsid(); // out of the group that a Ctrl-C reaches
            execl("/bin/sh", "sh", "-c", script, "janitor", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(fds[0]);
        if (pid < 0) {
            close(fds[1]);
            return;
        }
        to_janitor = fds[1];
    }
    std::string line = path + "\n";
    ssize_t ignored = write(to_janitor, line.data(), line.size());
    (void)ignored;
}

TempDir::TempDir()
{
    char name[] = "/tmp/lesson-test-XXXXXX";
    if (!mkdtemp(name))
        throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
    path_ = name;
    // KEEP_TEST_FILES: keep the folder, for a person to look into, however
    // the test ends (tests/NOTES.md, "Keeping a test's files").
    if (!std::getenv("KEEP_TEST_FILES"))
        remove_at_the_end(path_);
}

TempDir::~TempDir()
{
    if (std::getenv("KEEP_TEST_FILES"))
        return;
    std::string command = "rm -rf " + shell_quoted(path_);
    int ignored = std::system(command.c_str());
    (void)ignored;
}

std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

std::string first_line(const std::string &text)
{
    size_t end = text.find('\n');
    return end == std::string::npos ? "" : text.substr(0, end + 1);
}

void write_file(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string shell_quoted(const std::string &text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string program_path(const std::string &name)
{
    return std::string(PROGRAM_DIR) + "/" + name;
}

std::string hook_path()
{
    return HOOK_LIBRARY;
}

// --- Processes -----------------------------------------------------------

// What the programs of a failed test wrote, in the test's output. Each
// program started during a test is noted here in the order it started;
// when it ends (its Process goes, and its folder with it), what it wrote is
// kept in its place. If the test fails, the whole is printed after the
// test's own lines, those still running included; if it passes, it is
// forgotten.
namespace
{
struct Started {
    Process *running; // null once it has gone
    std::string wrote;
};
std::mutex started_mutex;
std::vector<Started> started_in_test;

bool in_a_test()
{
    return testing::UnitTest::GetInstance()->current_test_info() != nullptr;
}

class ProgramsOfAFailedTest : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo &) override
    {
        std::lock_guard<std::mutex> lock(started_mutex);
        started_in_test.clear();
    }
    void OnTestEnd(const testing::TestInfo &test) override
    {
        std::lock_guard<std::mutex> lock(started_mutex);
        if (test.result()->Failed() && !started_in_test.empty()) {
            std::string all = "What the programs of " + std::string(test.test_suite_name()) + "." + test.name() +
                              " wrote (" + std::to_string(started_in_test.size()) + " run" +
                              (started_in_test.size() == 1 ? "" : "s") + "):\n";
            for (Started &s : started_in_test)
                all += s.running ? s.running->what_it_wrote() : s.wrote;
            std::cout << all << std::flush;
        }
        started_in_test.clear();
    }
};

[[maybe_unused]] testing::TestEventListener *const programs_of_a_failed_test = [] {
    auto *listener = new ProgramsOfAFailedTest;
    testing::UnitTest::GetInstance()->listeners().Append(listener);
    return listener;
}();

// A long text cut in its middle: its beginning (where a sanitizer's report
// starts) and its end are what a reader needs.
std::string cut(const std::string &text, size_t head, size_t tail)
{
    if (text.size() <= head + tail)
        return text;
    return text.substr(0, head) + "\n[... " + std::to_string(text.size() - head - tail) + " bytes left out ...]\n" +
           text.substr(text.size() - tail);
}
} // namespace

std::string Process::what_it_wrote()
{
    std::optional<int> status = pid_ > 0 ? wait(0) : std::nullopt;
    std::string who = "--- " + program_ + " (pid " + std::to_string(pid_) + ", " +
                      (status ? "status " + std::to_string(*status) : std::string("still running")) + ")";
    std::string text;
    auto stream = [&](const char *name, const std::string &wrote) {
        if (wrote.empty())
            return;
        text += who + ", its " + name + ":\n" + wrote;
        if (wrote.back() != '\n')
            text += "\n";
    };
    stream("standard error", cut(err(), 48 * 1024, 8 * 1024));
    stream("standard output", cut(out(), 4 * 1024, 4 * 1024));
    stream("terminal", cut(terminal_output(), 4 * 1024, 4 * 1024));
    return text.empty() ? who + ": wrote nothing\n" : text;
}

Process::Process(const std::string &program, Options options) : program_(program)
{
    cwd_ = options.cwd.empty() ? dir_.file("cwd") : options.cwd;
    if (options.cwd.empty())
        mkdir(cwd_.c_str(), 0755);

    // The environment: ours, less what is unset or replaced, plus the additions.
    std::vector<std::string> env;
    auto name_of = [](const std::string &entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> removed = options.unset;
    for (const auto &e : options.env)
        removed.push_back(name_of(e));
    if (options.hook)
        removed.push_back("LD_PRELOAD");
    for (char **e = environ; *e; e++) {
        std::string entry = *e;
        bool drop = false;
        for (const auto &r : removed)
            drop = drop || name_of(entry) == r;
        if (!drop)
            env.push_back(entry);
    }
    for (const auto &e : options.env)
        env.push_back(e);
    if (options.hook) {
        // LD_PRELOAD splits its value at blanks and colons, so a hook in a
        // folder such as "Cours d'info" is named through a link in this
        // run's own folder under /tmp.
        std::string hook = dir_.file("hook.so");
        if (symlink((options.hook_library.empty() ? hook_path() : options.hook_library).c_str(), hook.c_str()) != 0)
            throw std::runtime_error("cannot link the call hook into " + dir_.path());
        env.push_back("LD_PRELOAD=" + hook);
        bool has_log = false;
        for (const auto &e : options.env)
            has_log = has_log || name_of(e) == "HOOK_LOG";
        if (!has_log)
            env.push_back("HOOK_LOG=" + dir_.file("hook.log"));
        env.push_back("HOOK_SEEN=" + dir_.file("seen"));
    }

    std::vector<char *> envp;
    for (auto &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = program_path(program);
    if (program.find('/') != std::string::npos)
        path = program;
    std::string out = dir_.file("stdout"), err = dir_.file("stderr");

    int terminal_child = -1;
    if (options.terminal) {
        // Raw: the program's bytes arrive as written, a newline not turned
        // into carriage return and newline.
        struct termios raw {
        };
        cfmakeraw(&raw);
        if (openpty(&terminal_, &terminal_child, nullptr, &raw, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        fcntl(terminal_, F_SETFL, O_NONBLOCK);
    }

    started_ = std::chrono::steady_clock::now();
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int in = open("/dev/null", O_RDONLY);
        if (o < 0 || e < 0 || in < 0 || chdir(cwd_.c_str()) != 0)
            _exit(126);
        dup2(in, 0);
        dup2(terminal_child >= 0 ? terminal_child : o, 1);
        dup2(e, 2);
        for (int fd : options.closed)
            close(fd);
        for (int fd : options.broken) {
            int ends[2];
            if (pipe(ends) != 0)
                _exit(126);
            close(ends[0]);
            dup2(ends[1], fd);
            close(ends[1]);
        }
        // A shell starts its commands with SIGPIPE at its default (the
        // process ends), whatever the test's own setting is.
        signal(SIGPIPE, SIG_DFL);
        setpgid(0, 0); // its own group, so that kill() reaches what it starts
        // Ended with the test, even when the test itself is killed (a
        // timeout, Ctrl-C): nothing is left running.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        std::vector<char *> argv;
        for (auto &a : options.launcher)
            argv.push_back(a.data());
        argv.push_back(path.data());
        for (auto &a : options.args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (terminal_child >= 0)
        close(terminal_child);
    if (in_a_test()) {
        std::lock_guard<std::mutex> lock(started_mutex);
        started_in_test.push_back({this, ""});
    }
}

Process::~Process()
{
    kill();
    {
        // What it wrote, kept for its test's end: its files go with it.
        std::lock_guard<std::mutex> lock(started_mutex);
        for (Started &s : started_in_test)
            if (s.running == this) {
                s.wrote = what_it_wrote();
                s.running = nullptr;
            }
    }
    if (terminal_ >= 0)
        close(terminal_);
}

std::string Process::terminal_output()
{
    char buffer[4096];
    ssize_t n;
    while (terminal_ >= 0 && (n = read(terminal_, buffer, sizeof buffer)) > 0)
        terminal_text_.append(buffer, static_cast<size_t>(n));
    return terminal_text_;
}

std::optional<int> Process::wait(double seconds)
{
    auto start = std::chrono::steady_clock::now();
    while (!status_) {
        int status = 0;
        pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (since(start) >= seconds)
            break;
        sleep_for(0.01);
    }
    return status_;
}

bool Process::running()
{
    return !wait(0).has_value();
}

void Process::kill()
{
    if (pid_ > 0 && running()) {
        ::kill(-pid_, SIGKILL);
        ::kill(pid_, SIGKILL);
        wait(10);
    }
}

std::string Process::out() const
{
    return read_file(dir_.file("stdout"));
}

std::string Process::err() const
{
    return read_file(dir_.file("stderr"));
}

std::vector<std::string> Process::log() const
{
    std::vector<std::string> lines;
    std::istringstream in(read_file(dir_.file("hook.log")));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> Process::log(const std::string &call) const
{
    std::vector<std::string> lines;
    for (const auto &line : log())
        if (line.compare(0, call.size(), call) == 0 && (line.size() == call.size() || line[call.size()] == ' '))
            lines.push_back(line);
    return lines;
}

std::string Process::sanitizer_report() const
{
    std::string e = err();
    for (const char *marker : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"}) {
        size_t at = e.find(marker);
        if (at != std::string::npos)
            return e.substr(at > 200 ? at - 200 : 0, 3000);
    }
    return "";
}

hook_seen Process::seen() const
{
    hook_seen s{};
    int fd = open(dir_.file("seen").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        if (pread(fd, &s, sizeof s, 0) != static_cast<ssize_t>(sizeof s))
            s = hook_seen{};
        close(fd);
    }
    return s;
}

bool Process::wait_seen(const std::function<bool(const hook_seen &)> &condition, double seconds) const
{
    auto start = std::chrono::steady_clock::now();
    do {
        if (condition(seen()))
            return true;
        sleep_for(0.005);
    } while (since(start) < seconds);
    return condition(seen());
}

bool Process::wait_passes(uint64_t passes, double seconds) const
{
    uint64_t target = seen().keyboard_reads + passes;
    return wait_seen([&](const hook_seen &s) { return s.keyboard_reads >= target; }, seconds);
}

// --- A private X server --------------------------------------------------

Xvfb::Xvfb(const std::vector<std::string> &extra)
{
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
        // Stopped with the test even when the test is killed: SIGTERM lets
        // the server remove its lock file and socket.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        std::vector<std::string> args = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                         "-screen",   "0",          "1024x768x24",
                                         "-nolisten", "tcp",        "-noreset"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char *> argv;
        for (auto &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp("Xvfb", argv.data());
        _exit(127);
    }
    close(fds[1]);
    // The run that started this test checks at its end that its own servers
    // left no lock file behind, and no other job's: it names a file where
    // each server's process id is written (tools/lib/x_servers.sh).
    if (const char *record = getenv("LESSONS_X_SERVERS"); record && *record && pid_ > 0) {
        int out = open(record, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (out >= 0) {
            std::string line = std::to_string(pid_) + "\n";
            ssize_t written = write(out, line.data(), line.size());
            (void)written;
            close(out);
        }
    }
    // Xvfb writes the display number it chose once it accepts connections.
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start");
    name_ = ":" + number;
}

Xvfb::~Xvfb()
{
    stop();
}

void Xvfb::stop()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
}

// --- A private GNOME compositor -------------------------------------------

Compositor::Compositor()
{
    int to[2], from[2];
    if (pipe(to) != 0 || pipe(from) != 0)
        throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // When the test ends, even killed, the script's standard input
        // closes and it stops the compositor.
        dup2(to[0], 0);
        dup2(from[1], 1);
        close(to[0]);
        close(to[1]);
        close(from[0]);
        close(from[1]);
        execlp("bash", "bash", WAYLAND_SCRIPT, "--hold", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(to[0]);
    close(from[1]);
    hold_ = to[1];
    // Its settings, one a line, up to an empty line.
    FILE *lines = fdopen(from[0], "r");
    char *line = nullptr;
    size_t size = 0;
    ssize_t length;
    while ((length = getline(&line, &size, lines)) > 1) {
        std::string entry(line, static_cast<size_t>(length - 1));
        if (entry.rfind("MUTTER_PID=", 0) == 0)
            mutter_ = std::atoi(entry.c_str() + 11);
        else
            env_.push_back(entry);
        if (entry.rfind("DISPLAY=", 0) == 0)
            display_ = entry.substr(8);
    }
    std::free(line);
    fclose(lines);
    if (mutter_ <= 0 || display_.empty()) {
        close(hold_);
        int status;
        waitpid(pid_, &status, 0);
        throw std::runtime_error("the compositor (mutter) did not start");
    }
}

Compositor::~Compositor()
{
    close(hold_);
    int status;
    waitpid(pid_, &status, 0);
}

void Compositor::logout()
{
    ::kill(mutter_, SIGTERM);
}

// --- The desktop ---------------------------------------------------------

int Image::count(const Rgb &c) const
{
    int n = 0;
    for (const auto &p : pixels)
        n += p == c;
    return n;
}

Image::Region Image::region(const std::function<bool(const Rgb &)> &which) const
{
    Region r{0, width, height, -1, -1};
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            if (which(at(x, y))) {
                r.count++;
                r.min_x = std::min(r.min_x, x), r.max_x = std::max(r.max_x, x);
                r.min_y = std::min(r.min_y, y), r.max_y = std::max(r.max_y, y);
            }
    return r;
}

void Image::save_ppm(const std::string &path) const
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (const auto &p : pixels)
        out << static_cast<char>(p.r) << static_cast<char>(p.g) << static_cast<char>(p.b);
}

Desktop::Desktop(const std::string &display_name)
{
    // A server that has just lost its last client may be resetting for a
    // moment: try for a while before giving up.
    for (int attempt = 0; attempt < 100 && !dpy_; attempt++) {
        dpy_ = XOpenDisplay(display_name.empty() ? nullptr : display_name.c_str());
        if (!dpy_)
            sleep_for(0.05);
    }
    if (!dpy_)
        throw std::runtime_error("cannot open the X display " + display_name);
    int event, error, major, minor;
    if (!XTestQueryExtension(dpy_, &event, &error, &major, &minor))
        throw std::runtime_error("the X server has no XTEST extension");
    // A server with no window at all ignores pointer motion: keep a 1 x 1
    // window of ours in the bottom-right corner, so that the pointer can be
    // placed before a program's window appears.
    XSetWindowAttributes attributes;
    attributes.override_redirect = True;
    int width = DisplayWidth(dpy_, DefaultScreen(dpy_)), height = DisplayHeight(dpy_, DefaultScreen(dpy_));
    Window anchor = XCreateWindow(dpy_, DefaultRootWindow(dpy_), width - 1, height - 1, 1, 1, 0, CopyFromParent,
                                  InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapWindow(dpy_, anchor);
    XSync(dpy_, False);
}

Desktop::~Desktop()
{
    if (dpy_)
        XCloseDisplay(dpy_);
}

std::string Desktop::name_of(Window w)
{
    // The UTF-8 name that toolkits set, or else the classic WM_NAME.
    Atom net_wm_name = XInternAtom(dpy_, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(dpy_, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    std::string name;
    if (XGetWindowProperty(dpy_, w, net_wm_name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        name.assign(reinterpret_cast<char *>(data), count);
        XFree(data);
        if (!name.empty())
            return name;
    }
    char *classic = nullptr;
    if (XFetchName(dpy_, w, &classic) && classic) {
        name = classic;
        XFree(classic);
    }
    return name;
}

static void each_window(::Display *dpy, Window w, const std::function<void(Window)> &f)
{
    f(w);
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(dpy, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n; i++)
            each_window(dpy, children[i], f);
        if (children)
            XFree(children);
    }
}

static int ignore_x_errors(::Display *, XErrorEvent *)
{
    return 0; // windows may vanish while we look at them
}

std::optional<Window> Desktop::find_window(const std::string &name, double seconds)
{
    auto start = std::chrono::steady_clock::now();
    auto old = XSetErrorHandler(ignore_x_errors);
    std::optional<Window> found;
    do {
        each_window(dpy_, DefaultRootWindow(dpy_), [&](Window w) {
            if (found)
                return;
            XWindowAttributes a;
            if (XGetWindowAttributes(dpy_, w, &a) && a.map_state == IsViewable && name_of(w) == name)
                found = w;
        });
        if (!found)
            sleep_for(0.02);
    } while (!found && since(start) < seconds);
    XSetErrorHandler(old);
    return found;
}

bool Desktop::window_gone(const std::string &name, double seconds)
{
    auto start = std::chrono::steady_clock::now();
    do {
        if (!find_window(name, 0))
            return true;
        sleep_for(0.02);
    } while (since(start) < seconds);
    return false;
}

Desktop::Geometry Desktop::geometry(Window w)
{
    auto old = XSetErrorHandler(ignore_x_errors);
    XWindowAttributes a;
    int x = 0, y = 0;
    Window child;
    Geometry g{0, 0, 0, 0};
    if (XGetWindowAttributes(dpy_, w, &a) &&
        XTranslateCoordinates(dpy_, w, DefaultRootWindow(dpy_), 0, 0, &x, &y, &child))
        g = {x, y, a.width, a.height};
    XSetErrorHandler(old);
    return g;
}

std::pair<int, int> Desktop::pointer()
{
    Window root, child;
    int root_x = 0, root_y = 0, x, y;
    unsigned int mask;
    XQueryPointer(dpy_, DefaultRootWindow(dpy_), &root, &child, &root_x, &root_y, &x, &y, &mask);
    return {root_x, root_y};
}

Window Desktop::toplevel(Window w)
{
    auto old = XSetErrorHandler(ignore_x_errors);
    for (;;) {
        Window root, parent, *children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(dpy_, w, &root, &parent, &children, &n))
            break;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            break;
        w = parent;
    }
    XSetErrorHandler(old);
    return w;
}

bool Desktop::pointer_in(Window w)
{
    Window root, child;
    int root_x, root_y, x, y;
    unsigned int mask;
    auto old = XSetErrorHandler(ignore_x_errors);
    bool same_screen = XQueryPointer(dpy_, w, &root, &child, &root_x, &root_y, &x, &y, &mask);
    XSetErrorHandler(old);
    Geometry g = geometry(w);
    return same_screen && x >= 0 && y >= 0 && x < g.width && y < g.height;
}

static Image to_image(XImage *xi, int w, int h)
{
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.reserve(static_cast<size_t>(w * h));
    auto channel = [](unsigned long pixel, unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            shift++;
        }
        return static_cast<int>((pixel >> shift) & mask);
    };
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            unsigned long p = XGetPixel(xi, x, y);
            img.pixels.push_back({channel(p, xi->red_mask), channel(p, xi->green_mask), channel(p, xi->blue_mask)});
        }
    return img;
}

Image Desktop::capture(Window w)
{
    Geometry g = geometry(w);
    if (g.width == 0)
        throw std::runtime_error("the window to capture has gone");
    XImage *xi =
        XGetImage(dpy_, w, 0, 0, static_cast<unsigned>(g.width), static_cast<unsigned>(g.height), AllPlanes, ZPixmap);
    if (!xi)
        throw std::runtime_error("XGetImage failed");
    Image img = to_image(xi, g.width, g.height);
    XDestroyImage(xi);
    return img;
}

Image Desktop::capture_screen()
{
    return capture(DefaultRootWindow(dpy_));
}

Window wait_for_window(Desktop &desktop, const Process &program, const std::string &name, double seconds)
{
    auto w = desktop.find_window(name, seconds);
    if (!w)
        throw std::runtime_error("no window named \"" + name + "\"; the program wrote:\n" + program.err());
    return *w;
}

bool key_seen(Desktop &desktop, const Process &program, const char *keysym_name, int allegro_keycode, bool down,
              double seconds)
{
    desktop.key(keysym_name, down);
    return program.wait_seen([&](const hook_seen &s) { return hook_seen_key(s, allegro_keycode) == down; }, seconds);
}

void Desktop::move_pointer(int screen_x, int screen_y)
{
    XTestFakeMotionEvent(dpy_, -1, screen_x, screen_y, 0);
    XSync(dpy_, False);
}

void Desktop::point_into(Window w, int x, int y)
{
    Geometry g = geometry(w);
    move_pointer(g.x + x, g.y + y);
}

unsigned char Desktop::keycode(const char *keysym_name)
{
    KeySym sym = XStringToKeysym(keysym_name);
    if (sym == NoSymbol)
        throw std::runtime_error(std::string("unknown key ") + keysym_name);
    return XKeysymToKeycode(dpy_, sym);
}

void Desktop::key(const char *keysym_name, bool down)
{
    XTestFakeKeyEvent(dpy_, keycode(keysym_name), down ? True : False, 0);
    XSync(dpy_, False);
}

void Desktop::keys(const std::vector<const char *> &keysym_names, bool down)
{
    for (const char *name : keysym_names)
        XTestFakeKeyEvent(dpy_, keycode(name), down ? True : False, 0);
    XSync(dpy_, False);
}

void Desktop::tap(const char *keysym_name, double hold_seconds)
{
    key(keysym_name, true);
    sleep_for(hold_seconds);
    key(keysym_name, false);
}

void Desktop::button(int x_button, bool down)
{
    XTestFakeButtonEvent(dpy_, static_cast<unsigned>(x_button), down ? True : False, 0);
    XSync(dpy_, False);
}

void Desktop::sync()
{
    XSync(dpy_, False);
}

// A client message about window `about` of type `type`, sent to `to`.
static void send_client_message(::Display *dpy, Window to, Window about, const char *type, long first, long mask)
{
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = about;
    e.xclient.message_type = XInternAtom(dpy, type, False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = first;
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, to, False, mask, &e);
    XSync(dpy, False);
}

void Desktop::send_close_request(Window w)
{
    send_client_message(dpy_, w, w, "WM_PROTOCOLS", static_cast<long>(XInternAtom(dpy_, "WM_DELETE_WINDOW", False)),
                        NoEventMask);
}

static std::optional<unsigned long> root_window_property(::Display *dpy, const char *name)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    std::optional<unsigned long> value;
    if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, name, False), 0, 1, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) == Success &&
        data) {
        if (count == 1 && format == 32)
            value = *reinterpret_cast<unsigned long *>(data);
        XFree(data);
    }
    return value;
}

bool Desktop::window_manager()
{
    return root_window_property(dpy_, "_NET_SUPPORTING_WM_CHECK").has_value();
}

bool Desktop::activate(Window w, double seconds)
{
    auto start = std::chrono::steady_clock::now();
    auto old = XSetErrorHandler(ignore_x_errors);
    bool done = false;
    if (!window_manager()) {
        XRaiseWindow(dpy_, w);
        XSetInputFocus(dpy_, w, RevertToPointerRoot, CurrentTime);
        XSync(dpy_, False);
        done = true;
    }
    while (!done && since(start) < seconds) {
        // Ask as a pager does (source 2): window managers grant that at once.
        send_client_message(dpy_, DefaultRootWindow(dpy_), w, "_NET_ACTIVE_WINDOW", 2,
                            SubstructureRedirectMask | SubstructureNotifyMask);
        for (int i = 0; i < 25 && !done; i++) {
            done = root_window_property(dpy_, "_NET_ACTIVE_WINDOW") == w;
            if (!done)
                sleep_for(0.02);
        }
    }
    XSetErrorHandler(old);
    return done;
}

bool Desktop::close_message_box(const std::string &title, double seconds)
{
    auto box = find_window(title, seconds);
    if (!box)
        return false;
    // Give the box the keyboard, then press Return: its default button is OK.
    // Keep pressing until it goes, in case the first press came before the
    // toolkit was ready for keys.
    for (int attempt = 0; attempt < 50; attempt++) {
        Geometry g = geometry(*box);
        if (g.width == 0)
            return true; // it went between two tries
        move_pointer(g.x + g.width / 2, g.y + g.height / 2);
        activate(*box, 1.0);
        sleep_for(0.05);
        tap("Return");
        if (window_gone(title, 0.3))
            return true;
    }
    return false;
}

int quit_with_escape(Desktop &desktop, Process &program, Window window, double seconds)
{
    if (!desktop.pointer_in(window)) {
        Desktop::Geometry g = desktop.geometry(window);
        desktop.move_pointer(g.x + g.width - 10, g.y + g.height - 10);
    }
    if (desktop.window_manager())
        desktop.activate(window);
    desktop.key("Escape", true);
    auto status = program.wait(seconds);
    desktop.key("Escape", false);
    if (!status) {
        program.kill();
        return -1;
    }
    return *status;
}

std::string test_name(const char *words)
{
    std::string n;
    for (const char *c = words; *c; c++)
        n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return n;
}

bool hook_can_fail(const std::string &call)
{
#ifdef LESSONS_SANITIZE
    return call != "malloc" && call != "calloc";
#else
    (void)call;
    return true;
#endif
}

std::string created_display(const Process &program)
{
    auto displays = program.log("al_create_display");
    if (displays.size() != 1 || displays[0].find("-> ") == std::string::npos)
        return "";
    return displays[0].substr(displays[0].find("-> ") + 3);
}

std::unique_ptr<Process> started_with_key_held(const std::string &program, const char *keysym_name, double seconds)
{
    Desktop desktop;
    desktop.move_pointer(400, 300);
    desktop.key(keysym_name, true);
    auto p = std::make_unique<Process>(program);
    p->wait(seconds);
    desktop.key(keysym_name, false);
    return p;
}

// --- One program under test ----------------------------------------------

static int bits_set(const uint32_t *words, size_t n)
{
    int count = 0;
    for (size_t i = 0; i < n; i++)
        count += __builtin_popcount(words[i]);
    return count;
}

static int keys_down(const hook_seen &s)
{
    return bits_set(s.keys, sizeof s.keys / sizeof s.keys[0]);
}

static int buttons_down(const hook_seen &s)
{
    return bits_set(&s.buttons, 1);
}

Lesson::Lesson(const std::string &program, Options options, Start start)
{
    desktop.move_pointer(start.pointer_x, start.pointer_y);
    process_ = std::make_unique<Process>(program, std::move(options));
    window = wait_for_window(desktop, *process_, start.window.empty() ? program : start.window, start.seconds);
    if (start.loop && !process_->wait_seen([](const hook_seen &s) { return s.keyboard_reads > 0; }, start.seconds))
        throw std::runtime_error("the loop of " + program + " never ran; it wrote:\n" + process_->err());
}

bool Lesson::passes(uint64_t n, double seconds)
{
    return process_->wait_passes(n, seconds);
}

bool Lesson::point(int x, int y, double seconds)
{
    desktop.point_into(window, x, y);
    // A program that never reads the mouse has the pointer over its window
    // for the keyboard's sake only.
    if (process_->seen().mouse_reads == 0)
        return passes(2, seconds);
    return process_->wait_seen([&](const hook_seen &s) { return s.mouse_x == x && s.mouse_y == y; }, seconds) &&
           passes(2, seconds);
}

// Acts (presses or releases), then waits until the program's snapshot shows
// `wanted` keys or buttons down, counted by `count`: at least that many after
// a press, at most after a release.
static bool act_and_wait(const Process &p, const std::function<void()> &act, int (*count)(const hook_seen &),
                         int wanted, bool press, double seconds)
{
    act();
    return p.wait_seen([&](const hook_seen &s) { return press ? count(s) >= wanted : count(s) <= wanted; }, seconds);
}

bool Lesson::press(const std::vector<const char *> &keysym_names, double seconds)
{
    keys_before_ = keys_down(process_->seen());
    return act_and_wait(
        *process_, [&] { desktop.keys(keysym_names, true); }, keys_down,
        keys_before_ + static_cast<int>(keysym_names.size()), true, seconds);
}

bool Lesson::release(const std::vector<const char *> &keysym_names, double seconds)
{
    return act_and_wait(
        *process_, [&] { desktop.keys(keysym_names, false); }, keys_down, keys_before_, false, seconds);
}

bool Lesson::press_buttons(const std::vector<int> &x_buttons, double seconds)
{
    buttons_before_ = buttons_down(process_->seen());
    auto act = [&] {
        for (int b : x_buttons)
            desktop.button(b, true);
    };
    return act_and_wait(*process_, act, buttons_down, buttons_before_ + static_cast<int>(x_buttons.size()), true,
                        seconds);
}

bool Lesson::release_buttons(const std::vector<int> &x_buttons, double seconds)
{
    auto act = [&] {
        for (int b : x_buttons)
            desktop.button(b, false);
    };
    return act_and_wait(*process_, act, buttons_down, buttons_before_, false, seconds);
}

Image Lesson::capture_when(const std::function<bool(const Image &)> &ready, double seconds)
{
    auto start = std::chrono::steady_clock::now();
    Image img = desktop.capture(window);
    while (!ready(img) && since(start) < seconds) {
        sleep_for(0.01);
        img = desktop.capture(window);
    }
    return img;
}

// --- A private X server for each test program ----------------------------

namespace
{
// Each test program gets an X server of its own, so that test programs can
// run side by side (ctest -j) without sharing the pointer or the keyboard
// focus. LESSONS_TEST_DISPLAY=current keeps the display the test was started
// on instead (the Wayland tests run inside their compositor that way).
class PrivateServer : public testing::Environment
{
  public:
    void SetUp() override
    {
        const char *choice = std::getenv("LESSONS_TEST_DISPLAY");
        if (choice && std::string(choice) == "current")
            return;
        server_ = std::make_unique<Xvfb>();
        setenv("DISPLAY", server_->name().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("NO_AT_BRIDGE", "1", 1); // GTK would look for an accessibility bus
    }
    void TearDown() override
    {
        server_.reset();
    }

  private:
    std::unique_ptr<Xvfb> server_;
};

// The programs' standard error is compared exactly, so the tests give them
// one locale, whatever the machine's: GTK says "Locale not supported by C
// library" on standard error when the locale named is not generated (a
// minimal machine or container that inherits LANG=fr_FR.UTF-8), and with one
// that is, it may write its own words in that language. C.UTF-8 is built
// into the C library (LOCPATH, where else to look for locales, is not
// needed). LANG alone, the LC_ variables and LANGUAGE cleared, so that a test
// which checks a language sets LANG itself (Options::env) and wins.
class FixedLocale : public testing::Environment
{
  public:
    void SetUp() override
    {
        std::vector<std::string> names{"LANGUAGE", "LOCPATH"};
        for (char **e = environ; *e; e++)
            if (std::strncmp(*e, "LC_", 3) == 0)
                names.emplace_back(*e, std::strcspn(*e, "="));
        for (const auto &name : names)
            unsetenv(name.c_str());
        setenv("LANG", "C.UTF-8", 1);
    }
};

[[maybe_unused]] testing::Environment *const fixed_locale = testing::AddGlobalTestEnvironment(new FixedLocale);
[[maybe_unused]] testing::Environment *const private_server = testing::AddGlobalTestEnvironment(new PrivateServer);
} // namespace

} // namespace harness
