// What the harness's own files (tests/harness/*.cpp) share, and no test
// needs.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#ifndef HARNESS_INTERNAL_H
#define HARNESS_INTERNAL_H

#include <chrono>

namespace harness
{

// The seconds gone since t, for the loops that wait for a condition until
// a time limit.
inline double since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

} // namespace harness

#endif
