// The harness (harness.h), what every test program gets from it: an X
// server of its own and one locale for its programs.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.

#include "harness.h"
#include "harness_internal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

extern char **environ;

namespace harness
{

// --- A private X server for each test program ----------------------------

namespace
{
// Each test program gets an X server of its own, so that test programs can
// run side by side (ctest -j) without sharing the pointer or the keyboard
// focus. LESSONS_TEST_DISPLAY=current keeps the display the test was started
// on instead (the Wayland tests run inside their compositor that way).
class PrivateServer : public testing::Environment
{
  public:
    void SetUp() override
    {
        const char *choice = std::getenv("LESSONS_TEST_DISPLAY");
        if (choice && std::string(choice) == "current")
            return;
        server_ = std::make_unique<Xvfb>();
        setenv("DISPLAY", server_->name().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("NO_AT_BRIDGE", "1", 1); // GTK would look for an accessibility bus
    }
    void TearDown() override
    {
        server_.reset();
    }

  private:
    std::unique_ptr<Xvfb> server_;
};

// The programs' standard error is compared exactly, so the tests give them
// one locale, whatever the machine's: GTK says "Locale not supported by C
// library" on standard error when the locale named is not generated (a
// minimal machine or container that inherits LANG=fr_FR.UTF-8), and with one
// that is, it may write its own words in that language. C.UTF-8 is built
// into the C library (LOCPATH, where else to look for locales, is not
// needed). LANG alone, the LC_ variables and LANGUAGE cleared, so that a test
// which checks a language sets LANG itself (Options::env) and wins.
class FixedLocale : public testing::Environment
{
  public:
    void SetUp() override
    {
        std::vector<std::string> names{"LANGUAGE", "LOCPATH"};
        for (char **e = environ; *e; e++)
            if (std::strncmp(*e, "LC_", 3) == 0)
                names.emplace_back(*e, std::strcspn(*e, "="));
        for (const auto &name : names)
            unsetenv(name.c_str());
        setenv("LANG", "C.UTF-8", 1);
    }
};

[[maybe_unused]] testing::Environment *const fixed_locale = testing::AddGlobalTestEnvironment(new FixedLocale);
[[maybe_unused]] testing::Environment *const private_server = testing::AddGlobalTestEnvironment(new PrivateServer);
} // namespace

} // namespace harness
