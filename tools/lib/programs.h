// The programs of programs/programs.list and their checked start-up steps
// (programs/startup.list), for the C++ tests, the gallery and the
// benchmark. The rows are the list's reader's: cmake/ProgramList.cmake
// writes them, as the build read the lists, into programs.def in the
// build's generated folder, one PROGRAM(...) or STEP(...) a line; this
// header holds the code that reads them.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#ifndef PROGRAMS_H
#define PROGRAMS_H

#include <ostream>
#include <string_view>

namespace programs
{

// One checked step of a program's start-up (programs/startup.list).
struct Step {
    std::string_view program;
    std::string_view call; // as main.cpp writes it; "-" for a check of its own
    std::string_view text; // what it passes to fatal_error
    bool owned;            // the program's window owns the box
};

// One program of programs/programs.list.
struct Program {
    std::string_view name, kind;
    bool data;                    // it reads data files, which the build puts beside it
    std::string_view window;      // its window's name: its title, or its own name
    bool loop;                    // it has a loop, which Escape ends
    bool paced;                   // its loop rests each pass (it calls al_rest())
    std::string_view error_title; // the title of its error box
    std::string_view gallery;     // the gallery's steps
};

// Each table takes the rows of its kind and passes over the others.
inline constexpr Program list[] = {
#define PROGRAM(name, kind, data, window, loop, paced, error_title, gallery)                                           \
    {name, kind, data, window, loop, paced, error_title, gallery},
#define STEP(program, call, text, owned)
#include "programs.def"
#undef PROGRAM
#undef STEP
};

inline constexpr Step steps[] = {
#define PROGRAM(name, kind, data, window, loop, paced, error_title, gallery)
#define STEP(program, call, text, owned) {program, call, text, owned},
#include "programs.def"
#undef PROGRAM
#undef STEP
};

// The program of that name, or none.
inline constexpr const Program *find(std::string_view name)
{
    for (const Program &p : list)
        if (p.name == name)
            return &p;
    return nullptr;
}

// That program's step that checks that call (as startup.list names it), or none.
inline constexpr const Step *find_step(std::string_view program, std::string_view call)
{
    for (const Step &s : steps)
        if (s.program == program && s.call == call)
            return &s;
    return nullptr;
}

// A test's case is named by its program (and its step).
inline std::ostream &operator<<(std::ostream &out, const Program &p)
{
    return out << p.name;
}
inline std::ostream &operator<<(std::ostream &out, const Step &s)
{
    return out << s.program << " / " << s.call;
}

} // namespace programs

#endif
