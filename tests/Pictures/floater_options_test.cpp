// The show-marquee and drop-with-mask options: toggles, and their checkbox value commands compiled from
// text, printed back, played and recorded again; damaged tokens refused.
#include <string>

#include "support/layer_script_support.h"
#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Pictures/floater_display_options.h"
#include "Pictures/layer_tree.h"

using namespace pictest;

namespace {

// The two options are globals that outlive a test, so they are zeroed both before and after each
// one. The script support starts once the canvas is current and stops before the canvas is
// disposed.
class FloaterOptions : public ::testing::Test, public layer_scripts {
  protected:
    void SetUp() override {
        ensure_library();
        set_alerts_silenced(true);
        c = make_canvas(32, 32);
        current_canvas = c;
        floater_show_marquee = 0;
        drop_with_mask = 0;
        start("floater_options");
    }
    void TearDown() override {
        stop();
        floater_show_marquee = 0;
        drop_with_mask = 0;
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(c);
        set_alerts_silenced(false);
    }
    canvas* c = nullptr;
};

TEST_F(FloaterOptions, TogglesInvertAndRecordTheNewValue) {
    int16_t recorded = -1;
    script_session* recorder = start_recorder(&recorded);
    ASSERT_NE(recorder, nullptr);
    toggle_show_selection_marquee();
    EXPECT_EQ(floater_show_marquee, 1);
    toggle_drop_with_mask();
    EXPECT_EQ(drop_with_mask, 1);
    toggle_drop_with_mask();
    EXPECT_EQ(drop_with_mask, 0);
    EXPECT_EQ(dispose_session(recorder), noErr);
    // Three tokens of 10 bytes lie back to back: opcode 6, then 65 for the marquee or 66 for the
    // drop option, a four-byte length of 10, and the value in two bytes. The values run 1, 1, 0,
    // so what is recorded is the state after the toggle, not the one before it.
    EXPECT_EQ(bytes_of(recorded), (Bytes{0, 6, 0,  65, 0, 0, 0, 10, 0,  1, 0, 6, 0,  66, 0,
                                         0, 0, 10, 0,  1, 0, 6, 0,  66, 0, 0, 0, 10, 0,  0}));
}

TEST_F(FloaterOptions, CheckboxCommandsCompilePrintPlayAndRecordAgain) {
    struct row {
        const char* text;
        Bytes token;
        uint8_t marquee, drop;
    } rows[] = {
        {"show_selection_marquee checked\n", {0, 6, 0, 65, 0, 0, 0, 10, 0, 1}, 1, 0},
        {"show_selection_marquee unchecked\n", {0, 6, 0, 65, 0, 0, 0, 10, 0, 0}, 0, 0},
        {"drop_with_mask checked\n", {0, 6, 0, 66, 0, 0, 0, 10, 0, 1}, 0, 1},
        {"drop_with_mask unchecked\n", {0, 6, 0, 66, 0, 0, 0, 10, 0, 0}, 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        const int16_t id = compile(r.text);
        ASSERT_GE(id, 0);
        EXPECT_EQ(bytes_of(id), r.token);
        EXPECT_EQ(printed(id), r.text);
        int16_t recorded = -1;
        script_session* recorder = start_recorder(&recorded);
        ASSERT_NE(recorder, nullptr);
        EXPECT_TRUE(play(id));
        EXPECT_EQ(dispose_session(recorder), noErr);
        EXPECT_EQ(bytes_of(recorded), r.token);
        // The options carry over from row to row: the second row has to clear the marquee, or the
        // third, which expects 0, would fail.
        EXPECT_EQ(floater_show_marquee, r.marquee);
        EXPECT_EQ(drop_with_mask, r.drop);
    }
    // A word other than the two states, or none at all, yields a negative id instead of a script.
    EXPECT_LT(compile("drop_with_mask maybe\n"), 0);
    EXPECT_LT(compile("show_selection_marquee\n"), 0);
}

TEST_F(FloaterOptions, DamagedValueTokensAreRefused) {
    // Only a length of 10 fits: 8 is a bare header, 9 cuts the value in half, 12 and 14 run past
    // it, and -10 has the right size with the wrong sign.
    for (int32_t length : {8, 9, 12, 14, -10}) {
        SCOPED_TRACE(length);
        script_token t{6, 65, length};
        EXPECT_FALSE(show_marquee_command(script_mode_execute, nullptr, &t, nullptr, 0));
        script_token d{6, 66, length};
        EXPECT_FALSE(drop_with_mask_command(script_mode_execute, nullptr, &d, nullptr, 0));
    }
    EXPECT_EQ(floater_show_marquee, 0);
    EXPECT_EQ(drop_with_mask, 0);
}

} // namespace
