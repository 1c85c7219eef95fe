// Every program of programs/programs.list, a learner's own included, tried
// from its line alone: it starts, its window shows, and it ends with status 0,
// on Escape or, without a loop ("no-loop" among its gallery's steps), by
// itself; with no sanitizer report in the sanitizer build. The lessons' own
// tests go further; this one holds for any program added as the README says.
//
// One ctest per program (program_<name>) runs the case of that name.
#include "harness.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace harness;

namespace
{

// What a program's line says about starting it and ending it.
struct Listed {
    std::string name;
    bool data = false;  // it reads data files, which the build puts beside it
    std::string window; // its window's name: its title if the steps set one
    bool loop = true;   // it has a loop, which Escape ends
};

std::ostream &operator<<(std::ostream &out, const Listed &p)
{
    return out << p.name;
}

std::string trimmed(const std::string &text)
{
    size_t begin = text.find_first_not_of(' '), end = text.find_last_not_of(' ');
    return begin == std::string::npos ? "" : text.substr(begin, end - begin + 1);
}

// The fields of one line, separated by "|".
std::vector<std::string> fields_of(const std::string &line)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, '|');)
        fields.push_back(trimmed(field));
    return fields;
}

// The list as the build reads it: a program per line that starts with a
// lower-case letter. Fields: name, kind, addons, data, ..., the gallery's
// steps ninth, separated by ", " ("title TEXT", "no-loop", ...).
std::vector<Listed> listed_programs()
{
    std::vector<Listed> programs;
    std::stringstream list(read_file(PROGRAM_LIST));
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] < 'a' || line[0] > 'z')
            continue;
        auto fields = fields_of(line);
        if (fields.size() < 9)
            throw std::runtime_error("programs.list: a line with fewer than 9 fields: " + line);
        Listed p{fields[0], !fields[3].empty(), fields[0]};
        std::string steps = fields[8] + ", ";
        for (size_t at = 0, next; (next = steps.find(", ", at)) != std::string::npos; at = next + 2) {
            std::string step = steps.substr(at, next - at);
            if (step == "no-loop")
                p.loop = false;
            else if (step.rfind("title ", 0) == 0)
                p.window = step.substr(6);
        }
        programs.push_back(p);
    }
    return programs;
}

class ListedProgram : public testing::TestWithParam<Listed>
{
};

TEST_P(ListedProgram, StartsShowsItsWindowAndEndsWithStatus0)
{
    const Listed &listed = GetParam();
    // A program that reads data is started where the build put it.
    Options options;
    if (listed.data)
        options.cwd = PROGRAM_DIR;
    Lesson run(listed.name, options, {.window = listed.window, .loop = listed.loop});
    auto g = run.desktop.geometry(run.window);
    EXPECT_GT(g.width, 0);
    EXPECT_GT(g.height, 0);

    int status;
    if (listed.loop) {
        status = run.quit();
    } else {
        // Nothing pressed: it ends by itself.
        status = run.p().wait(60).value_or(-1);
    }
    EXPECT_EQ(status, 0) << (listed.loop ? "after Escape" : "by itself") << "; it wrote:\n" << run.p().err();
    EXPECT_EQ(run.p().sanitizer_report(), "");
}

INSTANTIATE_TEST_SUITE_P(Programs, ListedProgram, testing::ValuesIn(listed_programs()),
                         [](const testing::TestParamInfo<Listed> &row) { return test_name(row.param.name.c_str()); });

} // namespace
