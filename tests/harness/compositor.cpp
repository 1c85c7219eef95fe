// The harness (harness.h), a private GNOME compositor (mutter and its
// Xwayland), for the Wayland tests.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.

#include "harness.h"
#include "harness_internal.h"

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace harness
{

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

} // namespace harness
