// key_down_limited and mouse_button_down_limited on their own, fed with
// snapshots that the test fills itself.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#include "fatal_error.h"
#include "key_down_limited.h"
#include "mouse_button_down_limited.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

// The routine asks the library for the button count; this test stands in
// for the library there, with a count it can change.
static unsigned int test_button_count = 3;
extern "C" unsigned int al_get_mouse_num_buttons(void)
{
    return test_button_count;
}

// fatal_error's title, which the routines' code links against.
const char fatal_error_title[] = "Erreur";

namespace
{

ALLEGRO_KEYBOARD_STATE keys_down(std::vector<int> codes)
{
    ALLEGRO_KEYBOARD_STATE state;
    std::memset(&state, 0, sizeof state);
    for (int k : codes)
        state.__key_down__internal__[k / 32] |= 1u << (k % 32);
    return state;
}

ALLEGRO_MOUSE_STATE buttons_down(std::vector<int> buttons)
{
    ALLEGRO_MOUSE_STATE state;
    std::memset(&state, 0, sizeof state);
    for (int b : buttons)
        state.buttons |= 1 << (b - 1);
    return state;
}

// Every test starts from fresh counters: a pass that sees no key down ends
// every key's press, and the button table is made anew by the next call.
class Limiters : public testing::Test
{
  protected:
    void SetUp() override
    {
        ALLEGRO_KEYBOARD_STATE none = keys_down({});
        for (int k = 0; k < ALLEGRO_KEY_MAX; k++)
            key_down_limited(&none, k, 1);
        forget_button_table();
        test_button_count = 3;
    }
    void TearDown() override
    {
        forget_button_table();
    }
    static void forget_button_table()
    {
        std::free(button_repeat_counts);
        button_repeat_counts = nullptr;
    }
};

// One row: is the key down in this pass, and what must the routine answer?
struct Step {
    bool down;
    bool reported;
};

void play(int keycode, int limit, const std::vector<Step> &steps)
{
    for (size_t i = 0; i < steps.size(); i++) {
        ALLEGRO_KEYBOARD_STATE s = steps[i].down ? keys_down({keycode}) : keys_down({});
        EXPECT_EQ(key_down_limited(&s, keycode, limit), steps[i].reported)
            << "key " << keycode << ", limit " << limit << ", pass " << i + 1;
    }
}

TEST_F(Limiters, KeyReportsAPressUpToItsLimitThenWaitsForARelease)
{
    // Held five passes, up one pass, down again: the limit 2 example.
    play(ALLEGRO_KEY_RIGHT, 2,
         {{true, true}, {true, true}, {true, false}, {true, false}, {true, false}, {false, false}, {true, true}});
    // Limit 1: one report per press, however long the hold.
    play(ALLEGRO_KEY_UP, 1, {{true, true}, {true, false}, {true, false}, {false, false}, {true, true}, {true, false}});
    // Limit 0, and below: never.
    play(ALLEGRO_KEY_DOWN, 0, {{true, false}, {true, false}, {false, false}, {true, false}});
    play(ALLEGRO_KEY_LEFT, -1, {{true, false}, {false, false}, {true, false}});
}

TEST_F(Limiters, KeyOnePassSeenUpResetsTheCountAndKeysCountApart)
{
    // Ten reports for Left, with Up held alongside: each key its own counter.
    for (int pass = 0; pass < 12; pass++) {
        ALLEGRO_KEYBOARD_STATE s = keys_down({ALLEGRO_KEY_LEFT, ALLEGRO_KEY_PGUP});
        EXPECT_EQ(key_down_limited(&s, ALLEGRO_KEY_LEFT, 10), pass < 10) << "pass " << pass + 1;
        EXPECT_EQ(key_down_limited(&s, ALLEGRO_KEY_PGUP, 1), pass == 0) << "pass " << pass + 1;
    }
    ALLEGRO_KEYBOARD_STATE up = keys_down({});
    EXPECT_FALSE(key_down_limited(&up, ALLEGRO_KEY_LEFT, 10));
    ALLEGRO_KEYBOARD_STATE again = keys_down({ALLEGRO_KEY_LEFT});
    EXPECT_TRUE(key_down_limited(&again, ALLEGRO_KEY_LEFT, 10));
    // The highest key code has its own counter too.
    ALLEGRO_KEYBOARD_STATE last = keys_down({ALLEGRO_KEY_MAX - 1});
    EXPECT_TRUE(key_down_limited(&last, ALLEGRO_KEY_MAX - 1, 1));
    EXPECT_FALSE(key_down_limited(&last, ALLEGRO_KEY_MAX - 1, 1));
}

TEST_F(Limiters, ButtonMakesItsTableOnFirstUseAndReportsTwicePerPress)
{
    ASSERT_EQ(button_repeat_counts, nullptr);
    ALLEGRO_MOUSE_STATE left = buttons_down({1}), none = buttons_down({});
    EXPECT_TRUE(mouse_button_down_limited(&left, 1, 2));
    ASSERT_NE(button_repeat_counts, nullptr);
    EXPECT_TRUE(mouse_button_down_limited(&left, 1, 2));
    EXPECT_FALSE(mouse_button_down_limited(&left, 1, 2));
    EXPECT_FALSE(mouse_button_down_limited(&none, 1, 2)); // seen up: reset
    EXPECT_TRUE(mouse_button_down_limited(&left, 1, 2));

    // Buttons count apart.
    ALLEGRO_MOUSE_STATE both = buttons_down({1, 2});
    EXPECT_TRUE(mouse_button_down_limited(&both, 2, 2));
    EXPECT_TRUE(mouse_button_down_limited(&both, 1, 2)); // its second report
    EXPECT_TRUE(mouse_button_down_limited(&both, 2, 2));
    EXPECT_FALSE(mouse_button_down_limited(&both, 1, 2));
    EXPECT_FALSE(mouse_button_down_limited(&both, 2, 2));
}

TEST_F(Limiters, ButtonANumberAboveTheCountIsTheHighestButton)
{
    ALLEGRO_MOUSE_STATE middle = buttons_down({3}), none = buttons_down({});
    EXPECT_FALSE(mouse_button_down_limited(&none, 3, 2));
    EXPECT_TRUE(mouse_button_down_limited(&middle, 7, 2)); // counts on button 3
    EXPECT_TRUE(mouse_button_down_limited(&middle, 3, 2));
    EXPECT_FALSE(mouse_button_down_limited(&middle, 3, 2));
    EXPECT_FALSE(mouse_button_down_limited(&middle, 5, 2));
}

TEST_F(Limiters, ButtonACountThatGrowsLaterStaysInsideTheTable)
{
    // The first call makes a table for 3 buttons. Were the mouse to report
    // 10 later, button 8 would be entry 8 of a 4-entry table: the sanitizer
    // build reports any such write. It counts on the table's last entry
    // instead. The routine asks for the count only once, so the new count is
    // never seen.
    ALLEGRO_MOUSE_STATE none = buttons_down({}), middle = buttons_down({3});
    EXPECT_FALSE(mouse_button_down_limited(&none, 8, 2));
    test_button_count = 10;
    EXPECT_TRUE(mouse_button_down_limited(&middle, 8, 2));
    EXPECT_TRUE(mouse_button_down_limited(&middle, 10, 2));
    EXPECT_FALSE(mouse_button_down_limited(&middle, 3, 2));
}

TEST_F(Limiters, ButtonANumberBelowOneIsButtonOne)
{
    // Button 0 or -1 would shift by a negative amount in the library and
    // read the table before its start (the sanitizer build reports both).
    ALLEGRO_MOUSE_STATE left = buttons_down({1}), none = buttons_down({});
    EXPECT_FALSE(mouse_button_down_limited(&none, 0, 2));
    EXPECT_TRUE(mouse_button_down_limited(&left, 0, 2)); // counts on button 1
    EXPECT_TRUE(mouse_button_down_limited(&left, -1, 2));
    EXPECT_FALSE(mouse_button_down_limited(&left, 1, 2));
}

TEST_F(Limiters, ButtonAMouseWithoutButtonsReportsNone)
{
    test_button_count = 0;
    ALLEGRO_MOUSE_STATE all = buttons_down({1, 2, 3});
    for (int button : {-1, 0, 1, 2})
        EXPECT_FALSE(mouse_button_down_limited(&all, button, 2)) << "button " << button;
}

} // namespace
