// The harness (harness.h), its processes: a program started under the
// hook, what it wrote, its end, and what it was seen to read.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.

#include "harness.h"
#include "harness_internal.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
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

} // namespace harness
