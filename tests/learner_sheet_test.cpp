// A learner's own sprite sheet, put where sprite_bounce reads it, survives
// every later build byte for byte, even when it is older than the drawn
// sheet (copied with its old time stamp), and even after the whole folder
// has been moved; sprite_bounce then shows it. Worked in a scratch copy of
// the tree in a folder named as a learner's may be, through tools/run.sh as
// a learner would; and run.sh's word when no desktop can be reached.
#include "bmp.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utime.h>

using namespace harness;

namespace
{

const bmp_rgb figure = {20, 220, 60};

// A sheet no build would draw: blue cells, each with a green square.
std::string learner_sheet()
{
    bmp_picture pic(512, 256, {0, 0, 200});
    for (int cell = 0; cell < 32; cell++)
        for (int y = 20; y < 44; y++)
            for (int x = 20; x < 44; x++)
                pic.at((cell % 8) * 64 + x, (cell / 8) * 64 + y) = figure;
    return bmp_encode(pic);
}

int shell(const std::string &command)
{
    return std::system(command.c_str());
}

// tools/run.sh sprite_bounce in `tree`: it builds, then starts the program.
// Waits for its window (the build comes first: minutes on a slow machine),
// and for a picture that satisfies `shows`; then ends it. The exit status.
int run_sprite_bounce(const std::string &tree, const std::function<bool(const Image &)> &shows, std::string &err)
{
    Desktop desktop;
    Process p(tree + "/tools/run.sh", {.args = {"sprite_bounce"}, .hook = false});
    auto window = desktop.find_window("sprite_bounce", 900);
    if (!window) {
        err = "no window; run.sh wrote:\n" + p.err();
        return -1;
    }
    auto start = std::chrono::steady_clock::now();
    bool seen = false;
    while (!seen && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
        seen = shows(desktop.capture(*window));
        sleep_for(0.02);
    }
    if (!seen)
        err = "the window never showed the expected sheet";
    int status = quit_with_escape(desktop, p, *window);
    return seen ? status : -2;
}

TEST(LearnerSheet, SurvivesRebuildsAndAMovedFolderAndIsShown)
{
    TempDir scratch;
    std::string tree = scratch.file("Cours d'info $1 `id` été"), moved = scratch.file("moved");
    ASSERT_EQ(shell("mkdir " + shell_quoted(tree) + " && tar -C " + shell_quoted(SOURCE_DIR) +
                    " --exclude=./build --exclude=./.git -cf - . | tar -C " + shell_quoted(tree) + " -xf -"),
              0);

    // The first run draws the project's sheet.
    std::string err;
    auto coin = [](const Image &img) { return img.count({0, 0, 0}) < img.width * img.height - 100; };
    ASSERT_EQ(run_sprite_bounce(tree, coin, err), 0) << err;
    std::string sheet = tree + "/build/run/bin/all_sprites.bmp";
    ASSERT_TRUE(bmp_decode(read_file(sheet))) << "no drawn sheet after the first run";

    // The learner's sheet, with a time stamp older than anything the build
    // has made; then the sheet tool changes, so the drawn sheet is made anew.
    std::string mine = learner_sheet();
    write_file(sheet, mine);
    struct utimbuf old_times = {978307200, 978307200}; // 2001
    ASSERT_EQ(utime(sheet.c_str(), &old_times), 0);
    ASSERT_EQ(shell("touch " + shell_quoted(tree + "/tools/make_sprite_sheet.cpp")), 0);
    ASSERT_EQ(shell("cmake --build " + shell_quoted(tree + "/build/run") + " >/dev/null"), 0);
    EXPECT_EQ(read_file(sheet), mine) << "a rebuild wrote over the learner's sheet";

    // The folder moved: run.sh configures afresh, builds, and the program
    // shows the learner's sheet.
    ASSERT_EQ(std::rename(tree.c_str(), moved.c_str()), 0);
    auto green = [](const Image &img) { return img.count({figure.r, figure.g, figure.b}) > 100; };
    EXPECT_EQ(run_sprite_bounce(moved, green, err), 0) << err;
    EXPECT_EQ(read_file(moved + "/build/run/bin/all_sprites.bmp"), mine) << "run.sh wrote over the learner's sheet";

    // With no desktop to reach (none named, or none running on the display
    // named), run.sh says so after the program's own line, and where to
    // read on.
    for (const char *display : {"", ":97"}) {
        Options options{.args = {"skeleton"}, .hook = false};
        if (*display)
            options.env = {std::string("DISPLAY=") + display};
        else
            options.unset = {"DISPLAY", "WAYLAND_DISPLAY"};
        Process p(moved + "/tools/run.sh", options);
        ASSERT_EQ(p.wait(900), 1) << p.err();
        std::string reason = *display ? std::string("no X server runs on display ") + display : "DISPLAY is not set";
        EXPECT_NE(p.err().find("ERREUR: al_create_display()\nNo desktop could be reached (" + reason +
                               "): start the program from a terminal of your desktop; see \"When something "
                               "fails\" in README.md.\n"),
                  std::string::npos)
            << p.err();
    }
}

} // namespace
