// The harness (harness.h), one program under test: a lesson started,
// driven and watched pass by pass.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.

#include "harness.h"
#include "harness_internal.h"

#include <functional>
#include <stdexcept>

namespace harness
{

// --- One program under test ----------------------------------------------

static int bits_set(const uint32_t *words, size_t n)
{
    int count = 0;
    for (size_t i = 0; i < n; i++)
        count += __builtin_popcount(words[i]);
    return count;
}

static int keys_down(const hook_seen &s)
{
    return bits_set(s.keys, sizeof s.keys / sizeof s.keys[0]);
}

static int buttons_down(const hook_seen &s)
{
    return bits_set(&s.buttons, 1);
}

Lesson::Lesson(const std::string &program, Options options, Start start)
{
    desktop.move_pointer(start.pointer_x, start.pointer_y);
    process_ = std::make_unique<Process>(program, std::move(options));
    window = wait_for_window(desktop, *process_, start.window.empty() ? program : start.window, start.seconds);
    if (start.loop && !process_->wait_seen([](const hook_seen &s) { return s.keyboard_reads > 0; }, start.seconds))
        throw std::runtime_error("the loop of " + program + " never ran; it wrote:\n" + process_->err());
}

bool Lesson::passes(uint64_t n, double seconds)
{
    return process_->wait_passes(n, seconds);
}

bool Lesson::point(int x, int y, double seconds)
{
    desktop.point_into(window, x, y);
    // A program that never reads the mouse has the pointer over its window
    // for the keyboard's sake only.
    if (process_->seen().mouse_reads == 0)
        return passes(2, seconds);
    return process_->wait_seen([&](const hook_seen &s) { return s.mouse_x == x && s.mouse_y == y; }, seconds) &&
           passes(2, seconds);
}

// Acts (presses or releases), then waits until the program's snapshot shows
// `wanted` keys or buttons down, counted by `count`: at least that many after
// a press, at most after a release.
static bool act_and_wait(const Process &p, const std::function<void()> &act, int (*count)(const hook_seen &),
                         int wanted, bool press, double seconds)
{
    act();
    return p.wait_seen([&](const hook_seen &s) { return press ? count(s) >= wanted : count(s) <= wanted; }, seconds);
}

bool Lesson::press(const std::vector<const char *> &keysym_names, double seconds)
{
    keys_before_ = keys_down(process_->seen());
    return act_and_wait(
        *process_, [&] { desktop.keys(keysym_names, true); }, keys_down,
        keys_before_ + static_cast<int>(keysym_names.size()), true, seconds);
}

bool Lesson::release(const std::vector<const char *> &keysym_names, double seconds)
{
    return act_and_wait(
        *process_, [&] { desktop.keys(keysym_names, false); }, keys_down, keys_before_, false, seconds);
}

bool Lesson::press_buttons(const std::vector<int> &x_buttons, double seconds)
{
    buttons_before_ = buttons_down(process_->seen());
    auto act = [&] {
        for (int b : x_buttons)
            desktop.button(b, true);
    };
    return act_and_wait(*process_, act, buttons_down, buttons_before_ + static_cast<int>(x_buttons.size()), true,
                        seconds);
}

bool Lesson::release_buttons(const std::vector<int> &x_buttons, double seconds)
{
    auto act = [&] {
        for (int b : x_buttons)
            desktop.button(b, false);
    };
    return act_and_wait(*process_, act, buttons_down, buttons_before_, false, seconds);
}

Image Lesson::capture_when(const std::function<bool(const Image &)> &ready, double seconds)
{
    auto start = std::chrono::steady_clock::now();
    Image img = desktop.capture(window);
    while (!ready(img) && since(start) < seconds) {
        sleep_for(0.01);
        img = desktop.capture(window);
    }
    return img;
}

} // namespace harness
