// A learner's own sprite sheet, put where sprite_bounce reads it, survives
// every later build byte for byte, even when it is older than the drawn
// sheet (copied with its old time stamp), and even after the whole folder
// has been moved; sprite_bounce then shows it. Worked in a scratch copy of
// the tree in a folder named as a learner's may be, through tools/run.sh as
// a learner would. Started with --without-sheet, sprite_bounce shows its
// error box and the learner's sheet stays. And run.sh's word when no desktop
// can be reached, in English and in French; and, with a named pipe or a
// folder where the sheet goes, the build's one line and the program's box.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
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

// The locale settings that ask for the commands' English, or their French.
Options in_language(Options options, bool french)
{
    options.env.push_back(french ? "LANG=fr_FR.UTF-8" : "LANG=C.UTF-8");
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        options.unset.push_back(name);
    return options;
}

// tools/run.sh sprite_bounce in `tree`: it builds, then starts the program.
// Waits for its window (the build comes first: minutes on a slow machine),
// and for a picture that satisfies `shows`; then ends it. The exit status;
// what run.sh wrote on standard error in `said`, when given.
int run_sprite_bounce(const std::string &tree, const std::function<bool(const Image &)> &shows, std::string &err,
                      bool french = false, std::string *said = nullptr)
{
    Desktop desktop;
    Process p(tree + "/tools/run.sh", in_language({.args = {"sprite_bounce"}, .hook = false}, french));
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
    if (said)
        *said = p.err();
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
    ASSERT_EQ(shell("touch " + shell_quoted(tree + "/data/make_sprite_sheet.cpp")), 0);
    ASSERT_EQ(shell("cmake --build " + shell_quoted(tree + "/build/run") + " >/dev/null"), 0);
    EXPECT_EQ(read_file(sheet), mine) << "a rebuild wrote over the learner's sheet";

    // The folder moved: run.sh says so (here in French), configures afresh,
    // builds, and the program shows the learner's sheet.
    ASSERT_EQ(std::rename(tree.c_str(), moved.c_str()), 0);
    auto green = [](const Image &img) { return img.count({figure.r, figure.g, figure.b}) > 100; };
    std::string said;
    EXPECT_EQ(run_sprite_bounce(moved, green, err, true, &said), 0) << err;
    EXPECT_NE(said.find(moved + "/build/run avait été configuré pour " + tree +
                        "\u202f; il est configuré à nouveau pour " + moved + "."),
              std::string::npos)
        << said;
    EXPECT_EQ(read_file(moved + "/build/run/bin/all_sprites.bmp"), mine) << "run.sh wrote over the learner's sheet";

    // Started without its sheet, as the README's table says: the error box
    // that names the failed step, status 1, and the learner's sheet still
    // there, byte for byte.
    {
        Desktop desktop;
        Process p(moved + "/tools/run.sh",
                  in_language({.args = {"--without-sheet", "sprite_bounce"}, .hook = false}, false));
        // (Built already: the box comes at once, unless run.sh ends first.)
        bool closed = false;
        for (int second = 0; second < 120 && !closed && p.running(); second++)
            closed = desktop.close_message_box("ERREUR", 1.0);
        EXPECT_TRUE(closed) << "no error box; run.sh wrote:\n" << p.err();
        EXPECT_EQ(p.wait(60), 1) << p.err();
        EXPECT_NE(p.err().find("\nERREUR: al_load_bitmap()\n"), std::string::npos) << p.err();
        EXPECT_EQ(read_file(moved + "/build/run/bin/all_sprites.bmp"), mine)
            << "--without-sheet moved or changed the learner's sheet";
    }

    // With no desktop to reach (none named, or none running on the display
    // named), run.sh says so after the program's own line, and where to
    // read on, in the learner's language.
    struct NoDesktop {
        const char *display;
        bool french;
        std::string says;
    };
    const std::string nb = "\u202f"; // French puts a narrow no-break space before ":" ";" and inside « »
    const NoDesktop cases[] = {
        {"", false,
         "No desktop could be reached (DISPLAY is not set): start the program from a terminal of your desktop; see "
         "\"When something fails\" in README.md.\n"},
        {":97", false,
         "No desktop could be reached (no X server runs on display :97): start the program from a terminal of your "
         "desktop; see \"When something fails\" in README.md.\n"},
        {"", true,
         "Aucun bureau n'est joignable (DISPLAY est vide)" + nb +
             ": lancez le programme depuis un terminal de votre "
             "bureau" +
             nb + "; voir «" + nb + "Quand quelque chose échoue" + nb + "» dans README.fr.md.\n"},
        {":97", true,
         "Aucun bureau n'est joignable (aucun serveur X ne tourne sur l'affichage :97)" + nb +
             ": lancez le programme "
             "depuis un terminal de votre bureau" +
             nb + "; voir «" + nb + "Quand quelque chose échoue" + nb + "» dans README.fr.md.\n"},
    };
    for (const NoDesktop &c : cases) {
        Options options = in_language({.args = {"skeleton"}, .hook = false}, c.french);
        if (*c.display)
            options.env.push_back(std::string("DISPLAY=") + c.display);
        else
            options.unset.insert(options.unset.end(), {"DISPLAY", "WAYLAND_DISPLAY"});
        Process p(moved + "/tools/run.sh", options);
        ASSERT_EQ(p.wait(900), 1) << p.err();
        // (GTK may warn between the two, of a locale this machine lacks.)
        size_t program_line = p.err().find("ERREUR: al_create_display()\n");
        ASSERT_NE(program_line, std::string::npos) << p.err();
        EXPECT_NE(p.err().find("\n" + c.says, program_line), std::string::npos) << p.err();
    }

    // Something that is no file where the sheet goes: the build says so in
    // one line, in the learner's language, and leaves it there; the program
    // shows its box at once instead of waiting on a pipe.
    struct NoFile {
        const char *what;
        const char *make, *still_there; // shell commands, the path their argument
        bool french;
        std::string says;
    };
    const NoFile no_files[] = {
        {"pipe", "mkfifo", "test -p", true,
         " n'est pas un fichier ordinaire (un dossier, un tube" + nb + "?) et aucun programme ne peut le lire" + nb +
             ": effacez-le pour retrouver la version dessinée de all_sprites.bmp\n"},
        {"folder", "mkdir", "test -d", false,
         " is no ordinary file (a folder, a pipe?) and no program can read it: delete it to get the drawn "
         "all_sprites.bmp back\n"},
    };
    const std::string placed = moved + "/build/run/bin/all_sprites.bmp";
    for (const NoFile &c : no_files) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(shell("rm -rf " + shell_quoted(placed)), 0);
        ASSERT_EQ(shell(std::string(c.make) + " " + shell_quoted(placed)), 0);
        Desktop desktop;
        Process p(moved + "/tools/run.sh", in_language({.args = {"sprite_bounce"}, .hook = false}, c.french));
        bool closed = false;
        for (int second = 0; second < 300 && !closed && p.running(); second++)
            closed = desktop.close_message_box("ERREUR", 1.0);
        EXPECT_TRUE(closed) << "no error box; run.sh wrote:\n" << p.out() << p.err();
        EXPECT_EQ(p.wait(60), 1) << p.err();
        EXPECT_NE(("\n" + p.err()).find("\nERREUR: al_load_bitmap()\n"), std::string::npos) << p.err();
        std::string build = p.out() + p.err();
        EXPECT_NE(build.find("-- " + placed + c.says), std::string::npos) << build;
        EXPECT_EQ(shell(std::string(c.still_there) + " " + shell_quoted(placed)), 0)
            << "the build did not leave the " << c.what;
    }
}

} // namespace
