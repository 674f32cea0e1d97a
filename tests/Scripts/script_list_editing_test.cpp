// Text values edited in place in the listed library script: the command's token grows or shrinks with the
// stored text and the commands after it move.
#include "script_list_fixture.h"

#include "Scripts/param_descriptions.h"
#include "Scripts/script_list_editing.h"
#include "Platform/DAR32_14/dar_controls.h"

namespace {

using namespace script_list_test;

// An opened artist name command holding text, padded to an even size.
Bytes artist(const std::string& text) {
    Bytes payload{uint8_t(text.size())};
    payload.insert(payload.end(), text.begin(), text.end());
    if (payload.size() % 2) payload.push_back(0);
    Bytes out = header(13, 0x8000, int32_t(8 + payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

using ScriptListEditing = ScriptListLibraryTest;

TEST_F(ScriptListEditing, ATextEditResizesItsToken) {
    const Bytes before = header(132, 0, 8);
    const Bytes after = join({header(54, 0, 16), {0, 1, 0, 2, 0, 3, 0, 4}});
    struct row {
        std::string from;
        std::string to;
    } rows[] = {{"abc", "abcd"}, {"abcd", "ab"}, {"ab", "xy"}, {"", std::string(255, 'z')}, {"abc", ""}};
    for (const row& r : rows) {
        const std::string& to = r.to;
        SCOPED_TRACE(r.from + " to " + to);
        listed_script = store(join({before, artist(r.from), after}));
        // Rows: the command before, the artist name, its text, the command after.
        ASSERT_EQ(total_script_list_rows(), 4);
        ASSERT_TRUE(edit_text_row(2, P(to.c_str())));
        EXPECT_EQ(stored(listed_script), join({before, artist(to), after}));
        EXPECT_EQ(total_script_list_rows(), 4);
    }
}

TEST_F(ScriptListEditing, ColoursTakeThreePartsOf0To255) {
    std::string shown_red, shown_green, shown_blue;
    dialog_answers::when_shown(313, [&](WindowPtr dialog) {
        shown_red = dialog_text(dialog, 3);
        shown_green = dialog_text(dialog, 4);
        shown_blue = dialog_text(dialog, 5);
        // Red is selected for typing; a part outside 0..255 keeps the dialog open with it selected again.
        type_each_and_return({"256", "-1"});
        dialog_input::type_text("18");
        dialog_input::press_tab();
        dialog_input::press_tab();
        dialog_input::type_text(" 86 ");
        dialog_input::press_return();
    });
    int32_t v = 0x00AB3477;
    EXPECT_TRUE(edit_color_value(P("Color"), &v));
    EXPECT_EQ(v, 0x123456);
    EXPECT_EQ(shown_red, "171");
    EXPECT_EQ(shown_green, "52");
    EXPECT_EQ(shown_blue, "119");
    dialog_answers::when_shown(313, [](WindowPtr) { dialog_input::press_escape(); });
    EXPECT_FALSE(edit_color_value(P("Color"), &v));
    EXPECT_EQ(v, 0x123456);
}

// A double-clicked text row shows its text in dialog 314; the confirmed text lengthens the token.
TEST_F(ScriptListEditing, TheTextDialogEditsATextRow) {
    const Bytes tail = header(132, 0, 8);
    listed_script = store(join({artist("abc"), tail}));
    std::string shown;
    dialog_answers::when_shown(314, [&](WindowPtr dialog) {
        shown = dialog_text(dialog, 3);
        type_each_and_return({"abcd"});
    });
    ASSERT_TRUE(edit_value_row(1));
    EXPECT_EQ(shown, "abc");
    EXPECT_EQ(stored(listed_script), join({artist("abcd"), tail}));
    dialog_answers::when_shown(314, [](WindowPtr) {
        dialog_input::type_text("other");
        dialog_input::press_escape();
    });
    EXPECT_FALSE(edit_value_row(1));
    EXPECT_EQ(stored(listed_script), join({artist("abcd"), tail}));
}

// Only text parameter rows are edited this way; command rows and rows past the end are refused.
TEST_F(ScriptListEditing, OtherRowsAreNotTextRows) {
    const Bytes script = join({header(132, 0, 8), artist("abc")});
    listed_script = store(script);
    for (int32_t row : {0, 1, 3, -1}) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(edit_text_row(row, P("new")));
    }
    EXPECT_EQ(stored(listed_script), script);
}

std::vector<param_description> g_rows;

// The user types each text over the value field of the next dialog of that id, then presses Return.
void answer_with(int16_t dialog_id, std::vector<std::string> texts) {
    dialog_answers::when_shown(dialog_id, [texts](WindowPtr) { type_each_and_return(texts); });
}

bool collect(const param_description* row, int16_t) {
    g_rows.push_back(*row);
    return true;
}

// A whole-number value edited through the dialog with limits: a number outside them keeps the dialog open,
// the accepted one replaces exactly the value's bytes in the file; Cancel changes nothing.
TEST_F(ScriptListEditing, AValueEditedThroughTheDialogChangesOnlyItsBytes) {
    const Bytes script = join({header(132, 0, 8),
                               header(54, 0x8000, 16),
                               {0, 1, 0, 2, 0, 3, 0, 4},
                               header(105, 0x8000, 16),
                               {0, 0, 0, 5, 0, 0, 0, 6}});
    listed_script = store(script);
    g_rows.clear();
    ASSERT_EQ(walk_listed_script(collect, false), 9);
    int32_t edited = 0;
    int32_t row_number = -1;
    for (size_t i = 0; i < g_rows.size() && row_number < 0; ++i) {
        const param_description& r = g_rows[i];
        if (r.kind == param_kind_short_range && r.ref < r.ref2) {
            row_number = int32_t(i);
            edited = r.ref2;
        } else if (r.kind == param_kind_long_pair2 && r.low < r.high) {
            row_number = int32_t(i);
            edited = r.high;
        }
    }
    ASSERT_GE(row_number, 0) << "no value row with limits";
    const param_description row = g_rows[size_t(row_number)];
    const int64_t too_large = int64_t(edited) + 1;

    answer_with(312, {std::to_string(too_large), "x", " " + std::to_string(edited) + " "});
    ASSERT_TRUE(edit_value_row(row_number));
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    Bytes expected = script;
    for (int32_t i = 0; i < row.length; ++i)
        expected[size_t(row.position + i)] = uint8_t(uint32_t(edited) >> (8 * (row.length - 1 - i)));
    EXPECT_EQ(stored(listed_script), expected);

    dialog_answers::when_shown(312, [](WindowPtr) {
        dialog_input::type_text("0");
        dialog_input::press_escape();
    });
    EXPECT_FALSE(edit_value_row(row_number));
    EXPECT_EQ(stored(listed_script), expected);
    // Command rows have no editor and open no dialog.
    count_shown_dialogs();
    EXPECT_FALSE(edit_value_row(0));
    EXPECT_FALSE(edit_value_row(1));
    EXPECT_EQ(dialogs_shown(), 0);
}

// Check boxes store 1 or 0; without limits the short editor takes any 16-bit number, but nothing larger.
TEST_F(ScriptListEditing, CheckBoxesAndUnlimitedNumbers) {
    enum press { box, ok, cancel };
    struct row {
        int16_t before;
        std::vector<press> presses;
        bool accepted;
        int16_t after;
    } rows[] = {
        {0, {box, ok}, true, 1},
        {7, {box, ok}, true, 0},
        {1, {box, box, ok}, true, 1},
        {1, {box, cancel}, false, 1},
    };
    for (const row& r : rows) {
        bool shown_ticked = false;
        dialog_answers::when_shown(310, [&](WindowPtr dialog) {
            shown_ticked = get_control_value(dialog_item_control(dialog, 3)) != 0;
            if (r.before == 7) {
                settle_dialog(dialog);
                EXPECT_FALSE(dialog_input::write_window_png(dialog, "script_checkbox_dialog.png").empty());
            }
            for (press p : r.presses) {
                if (p == box) dialog_input::click_item(dialog, 3);
                if (p == ok) dialog_input::click_item(dialog, 1);
                if (p == cancel) dialog_input::click_item(dialog, 2);
            }
        });
        int16_t v = r.before;
        EXPECT_EQ(edit_checkbox_value(P("Antialias"), &v), r.accepted);
        EXPECT_EQ(v, r.after);
        EXPECT_EQ(shown_ticked, r.before != 0);
    }
    answer_with(311, {"40000", "-32768"});
    int16_t v = 5;
    EXPECT_TRUE(edit_short_value(P("Count"), &v, 0, 0));
    EXPECT_EQ(v, -32768);
    answer_with(312, {"11", "10"});
    int32_t l = 0;
    EXPECT_TRUE(edit_long_value(P("Angle"), &l, -10, 10));
    EXPECT_EQ(l, 10);
}

// 16.16 and 2.30 values are typed as reals and stored rounded; outside the limits, or not a number, the
// dialog stays; without limits any number that fits is taken. Negative values round to the nearest step
// too, so that exact ones are stored exactly.
TEST_F(ScriptListEditing, ScaledValuesAreTypedAsReals) {
    struct row {
        bool fraction;
        int32_t low, high;
        std::vector<std::string> typed;
        int32_t stored;
        int16_t dialog;
    } rows[] = {
        {false, 0, 10 << 16, {"1.5"}, 0x18000, 312},
        {false, 0, 10 << 16, {"10.5", "abc", "2 x", "10"}, 10 << 16, 312},
        {false, 0, 0, {"-3.25"}, -0x34000, 311},
        {false, 0, 0, {"-0.00001"}, -1, 311},
        {false, 0, 0, {"40000", "1e10", "0.0000076"}, 0, 311},
        {true, 0, 1 << 30, {"1.5", "0.25"}, 1 << 28, 312},
        {true, 0, 0, {"-1"}, -(1 << 30), 311},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.typed.back());
        answer_with(r.dialog, r.typed);
        int32_t v = 12345;
        EXPECT_TRUE(r.fraction ? edit_fraction_value(P("Amount"), &v, r.low, r.high)
                               : edit_fixed_value(P("Amount"), &v, r.low, r.high));
        EXPECT_EQ(v, r.stored);
        EXPECT_EQ(dialog_answers::unanswered(), 0u);
    }
}

// The number editors show the value selected for typing under the parameter's name, the limits under
// the field when there are some; pictures of both are written for a person to look at.
TEST_F(ScriptListEditing, NumberEditorsShowTheValueUnderItsName) {
    struct row {
        int16_t dialog;
        int16_t low, high;
        const char* picture;
    } rows[] = {{311, 0, 0, "script_number_dialog.png"}, {312, -50, 150, "script_range_dialog.png"}};
    for (const row& r : rows) {
        std::string value, name, picture;
        dialog_answers::when_shown(r.dialog, [&](WindowPtr dialog) {
            value = dialog_text(dialog, 3);
            name = dialog_text(dialog, 4);
            settle_dialog(dialog);
            picture = dialog_input::write_window_png(dialog, r.picture);
            // The whole value is selected: typing replaces it.
            type_each_and_return({"7"});
        });
        int16_t v = 42;
        EXPECT_TRUE(edit_short_value(P("Grain size"), &v, r.low, r.high));
        EXPECT_EQ(value, "42");
        EXPECT_EQ(name, "Grain size");
        EXPECT_FALSE(picture.empty());
        EXPECT_EQ(v, 7);
    }
}

// A command of two real parameters: a float of 0 to 2, then an extended real of -1 to 1.
constexpr int16_t kRealsOpcode = 206;
bool reals_handler(int16_t mode, script_session* session, script_token*, void*, int32_t) {
    if (mode == script_mode_register) {
        register_script_name("reals", reals_handler);
        register_script_opcode(kRealsOpcode, reals_handler, 0);
        return true;
    }
    if (mode != script_mode_describe) return false;
    describe_float_range_param(1, session_get_position(session), 0.0, 2.0);
    float f = 0;
    if (session_get_bytes(session, &f, 4, script_data_float) != session_read_ok) return false;
    describe_double_range_param(2, session_get_position(session), -1.0, 1.0);
    double d = 0;
    return session_get_bytes(session, &d, sizeof d, script_data_extended) == session_read_ok;
}

// Floats and extended reals are edited as real numbers within their limits and stored in their own forms.
TEST_F(ScriptListEditing, FloatsAndExtendedRealsAreEditedWithinTheirLimits) {
    withdraw_program_commands({kRealsOpcode}, {}, {"reals"});
    reals_handler(script_mode_register, nullptr, nullptr, nullptr, 0);
    uint8_t extended[kExtendedRealSize];
    double_to_extended(0.25, extended);
    Bytes token = header(kRealsOpcode, 0x8000, 8 + 4 + kExtendedRealSize);
    const Bytes one_and_a_half{0x3F, 0xC0, 0, 0}; // 1.5 as a big-endian float
    token.insert(token.end(), one_and_a_half.begin(), one_and_a_half.end());
    token.insert(token.end(), extended, extended + kExtendedRealSize);
    listed_script = store(token);
    // Row 1 is the float: 2.5 lies beyond its limit and beeps; 0.75 is taken.
    answer_with(312, {"2.5", "0.75"});
    EXPECT_TRUE(edit_value_row(1));
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    // Row 2 is the extended real: -0.5 is taken.
    answer_with(312, {"-0.5"});
    EXPECT_TRUE(edit_value_row(2));
    const Bytes after = stored(listed_script);
    ASSERT_EQ(after.size(), token.size());
    EXPECT_EQ(Bytes(after.begin() + 8, after.begin() + 12), (Bytes{0x3F, 0x40, 0, 0}));
    double d = 0;
    extended_to_double(after.data() + 12, &d);
    EXPECT_EQ(d, -0.5);
    // Cancel leaves the value.
    dialog_answers::when_shown(312, [](WindowPtr) { dialog_input::press_escape(); });
    EXPECT_FALSE(edit_value_row(2));
    EXPECT_EQ(stored(listed_script), after);
}

} // namespace
