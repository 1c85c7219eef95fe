// A library that bench/loop.sh preloads (LD_PRELOAD) into every process it
// times. In the program it measures (hello_window as tools/run.sh starts
// it, a.out as the bare g++ line starts it) it writes the moment the
// program starts, in seconds since 1970, into the file that
// LESSONS_BENCH_STARTED names, and ends the program at once: its libraries
// are loaded and set up (a preloaded library's set-up runs after theirs),
// its main() has not run yet. The five seconds hello_window shows its
// window are the program's own, the same on both sides, and left out.
// Every other process (the compiler, CMake, Ninja, the shell) goes on
// untouched.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

__attribute__((constructor)) static void program_started()
{
    const char *name = program_invocation_short_name;
    if (std::strcmp(name, "hello_window") != 0 && std::strcmp(name, "a.out") != 0)
        return;
    const char *file = std::getenv("LESSONS_BENCH_STARTED");
    if (file == nullptr)
        return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (FILE *out = std::fopen(file, "w")) {
        std::fprintf(out, "%lld.%06ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec / 1000);
        std::fclose(out);
    }
    _exit(0);
}
