// Every program of programs/programs.list, a learner's own included, tried
// from its line alone: it starts, its window shows, and it ends with status 0,
// on Escape or, when main has no loop (as its code says), by
// itself; with no sanitizer report in the sanitizer build. The lessons' own
// tests go further; this one holds for any program added as the README says.
//
// One ctest per program (program_<name>) runs the case of that name.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include "harness.h"
#include "programs.h"

#include <gtest/gtest.h>

using namespace harness;

namespace
{

// A program's line, as the build read it.
using Listed = programs::Program;

class ListedProgram : public testing::TestWithParam<Listed>
{
};

TEST_P(ListedProgram, StartsShowsItsWindowAndEndsWithStatus0)
{
    const Listed &listed = GetParam();
    // A program that reads data is started where the build put it.
    Options options;
    if (listed.data)
        options.cwd = program_dir();
    Lesson run(std::string(listed.name), options, {.window = std::string(listed.window), .loop = listed.loop});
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

INSTANTIATE_TEST_SUITE_P(Programs, ListedProgram, testing::ValuesIn(programs::list),
                         [](const testing::TestParamInfo<Listed> &row) {
                             return test_name(std::string(row.param.name).c_str());
                         });

} // namespace
