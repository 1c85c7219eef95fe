// The harness (harness.h), its files: each program's folder, removed
// however the test ends, and small readers and writers of files.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.

#include "harness.h"
#include "harness_internal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace harness
{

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
    // In /tmp, or in the folder LESSONS_TEST_TMPDIR names: the interrupt
    // test's own, so that it tells the folders of the runs it cuts short
    // from those of the tests that run beside it.
    const char *within = std::getenv("LESSONS_TEST_TMPDIR");
    std::string name = std::string(within && *within ? within : "/tmp") + "/lesson-test-XXXXXX";
    if (!mkdtemp(name.data()))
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

// A variable's value, or the build's own when it is unset or empty.
static std::string named_or(const char *variable, const char *built)
{
    const char *named = std::getenv(variable);
    return named && *named ? named : built;
}

std::string program_dir()
{
    return named_or("LESSONS_PROGRAM_DIR", PROGRAM_DIR);
}

std::string program_path(const std::string &name)
{
    return program_dir() + "/" + name;
}

std::string hook_path()
{
    return named_or("LESSONS_HOOK_LIBRARY", HOOK_LIBRARY);
}

} // namespace harness
