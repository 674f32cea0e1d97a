// The layer attribute dialogs answered with typed keys as a user does: a new name and position applied as
// one undo step, undone and redone, and recorded; the note alone; OK dimmed without a name; names of 32
// characters and positions past 16 bits keeping the dialog open (in both dialogs); Cancel changing nothing.
#include <string>

#include "support/dialog_fixture.h"
#include "support/layer_script_support.h"
#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Pictures/layer_attribute_dialogs.h"
#include "Pictures/layer_conversion.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"

using namespace pictest;

namespace {

// Names are length-prefixed: byte 0 holds the count and the characters follow from byte 1 with no
// terminator, so "Layer 1" is stored as 7 and then seven characters. The length is not checked
// here; the caller passes a name that fits.
void set_name(picture* l, const std::string& name) {
    l->name[0] = static_cast<unsigned char>(name.size());
    std::copy(name.begin(), name.end(), l->name + 1);
}

// One Backspace empties the field only while its whole text is selected, as the name is when the
// dialog opens.
void clear_field() {
    dialog_input::press_key(VK_BACK, 8);
}

// Keys are queued before the dialog is called, and the dialog then takes them in order. A test
// must therefore finish its typing first; when the queue runs dry with the dialog still open, the
// call returns false.
struct AttributeDialogs : DialogFixture, layer_scripts {
    void SetUp() override {
        DialogFixture::SetUp();
        load_standard_dialog_filter();
        // A fatal failure inside a helper returns only from that helper; the wrapper makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(open_program_resources());
        ensure_library();
        // Starts with no undo records, so a null newest_undo_record() proves that the test itself
        // recorded nothing.
        reset_undo_pool_for_testing();
        set_alerts_silenced(true);
        c = make_canvas(64, 64);
        current_canvas = c;
        // The last two arguments are left and then top: the layer starts at left 30, top 20.
        L = make_layer(10, 10, 30, 20);
        set_name(L, "Layer 1");
        append(c, L);
        L->selected = 1;
        set_current_layer(c, L);
        start("attribute_dialogs");
    }
    void TearDown() override {
        stop();
        // Both globals are cleared before the canvas is disposed, so neither is left pointing at a
        // disposed picture.
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(c);
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
        DialogFixture::TearDown();
    }
    canvas* c = nullptr;
    picture* L = nullptr;
};

TEST_F(AttributeDialogs, NameAndTopAreAppliedAsOneUndoStepAndRecorded) {
    // The name is selected when the dialog opens; Tab goes on to the top field.
    dialog_input::type_text("Sky");
    dialog_input::press_tab();
    dialog_input::type_text("10");
    dialog_input::press_return();
    int16_t recorded = -1;
    script_session* recorder = start_recorder(&recorded);
    ASSERT_NE(recorder, nullptr);
    ASSERT_TRUE(layer_attributes_dialog(L));
    // The session is closed before its recording is printed.
    EXPECT_EQ(dispose_session(recorder), noErr);
    EXPECT_EQ(pstring_text(L->name), "Sky");
    EXPECT_EQ(L->bounds.top, 10);
    EXPECT_EQ(L->bounds.left, 30);
    // The token holds the move, not the new position: top 10 - 20 = -10, left 30 - 30 = 0.
    EXPECT_EQ(printed(recorded), "floating_name_and_options \"Sky\" top -10 left 0 algorithm 0\n");

    undo_record* step = newest_undo_record();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->kind, undo_kind_layer_name_options);
    EXPECT_EQ(step->command, kNameAndPositionUndoCommand);
    // A single undo must bring back both the name and the top; two separate steps would leave one
    // of them changed.
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(pstring_text(L->name), "Layer 1");
    EXPECT_EQ(L->bounds.top, 20);
    ASSERT_TRUE(perform_redo());
    EXPECT_EQ(pstring_text(L->name), "Sky");
    EXPECT_EQ(L->bounds.top, 10);
}

TEST_F(AttributeDialogs, TheNoteAloneLeavesTheLayerInPlaceAndIsUndone) {
    ensure_layer_note(L);
    ASSERT_NE(L->note, nullptr);
    // The note has the same form as the name: its length, then its characters.
    L->note[0] = 3;
    std::copy_n("old", 3, L->note + 1);
    // From the name, three tabs reach the note, where the typing replaces "old" rather than adding
    // to it.
    for (int i = 0; i < 3; ++i)
        dialog_input::press_tab();
    dialog_input::type_text("new note");
    dialog_input::press_return();
    int16_t recorded = -1;
    script_session* recorder = start_recorder(&recorded);
    ASSERT_TRUE(layer_attributes_dialog(L));
    EXPECT_EQ(dispose_session(recorder), noErr);
    EXPECT_EQ(pstring_text(L->note), "new note");
    EXPECT_EQ(L->bounds.top, 20);
    // A change of note still records the token, with the unchanged name and a move of 0; the
    // note's text does not appear in it.
    EXPECT_EQ(printed(recorded), "floating_name_and_options \"Layer 1\" top 0 left 0 algorithm 0\n");
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(pstring_text(L->note), "old");
}

TEST_F(AttributeDialogs, WithoutANameOKDoesNothing) {
    clear_field();
    dialog_input::press_return();
    EXPECT_FALSE(layer_attributes_dialog(L)); // the input ran out with the dialog still open
    EXPECT_EQ(pstring_text(L->name), "Layer 1");
    EXPECT_EQ(newest_undo_record(), nullptr);
}

TEST_F(AttributeDialogs, BadNamesAndPositionsKeepEitherDialogOpen) {
    // Each row has one bad entry beside a good one, so only that entry can keep the dialog open.
    // 40000 is past 32767, the largest signed 16-bit value.
    struct row {
        const char* what;
        std::string name;
        const char* top;
    } rows[] = {
        {"a name of 32 characters", std::string(32, 'n'), "20"},
        {"a top past 16 bits", "Sky", "40000"},
        {"a top that is no number", "Sky", "1x"},
    };
    for (bool water : {false, true}) {
        for (const row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (water ? " (watercolour)" : ""));
            // The count keeps running across all the cases, so each one compares with its own
            // starting value.
            const uint32_t beeps = beep_count();
            dialog_input::type_text(r.name);
            dialog_input::press_tab();
            dialog_input::type_text(r.top);
            dialog_input::press_return();
            layer_attributes_entry entry;
            EXPECT_FALSE(water ? run_water_color_layer_dialog(L, &entry)
                               : run_layer_attributes_dialog(L, &entry));
            EXPECT_GT(beep_count(), beeps); // the message was shown
            EXPECT_EQ(pstring_text(L->name), "Layer 1");
        }
    }
    // 31 characters are taken.
    dialog_input::type_text(std::string(31, 'n'));
    dialog_input::press_return();
    ASSERT_TRUE(layer_attributes_dialog(L));
    EXPECT_EQ(pstring_text(L->name), std::string(31, 'n'));
}

TEST_F(AttributeDialogs, CancelChangesNothing) {
    // An edit is typed first, so that Cancel has something to discard.
    dialog_input::type_text("Sky");
    dialog_input::press_escape();
    EXPECT_FALSE(layer_attributes_dialog(L));
    EXPECT_EQ(pstring_text(L->name), "Layer 1");
    EXPECT_EQ(newest_undo_record(), nullptr);
}

TEST_F(AttributeDialogs, TheConversionQuestionIsAnsweredOrNoLongerAsked) {
    // The flag is global: it is set here so that the question is asked, and set back to false
    // after use.
    pixel_conversion_do_not_ask = false;
    dialog_input::press_escape();
    EXPECT_FALSE(confirm_pixel_conversion(L));
    dialog_input::press_return();
    EXPECT_TRUE(confirm_pixel_conversion(L));
    EXPECT_TRUE(confirm_pixel_conversion(nullptr)); // nothing to convert: no question
    // Once "do not ask again" is ticked the answer is yes with no dialog (no input is waiting).
    pixel_conversion_do_not_ask = true;
    EXPECT_TRUE(confirm_pixel_conversion(L));
    pixel_conversion_do_not_ask = false;
    // A group of plain pixel layers collapses without the question.
    picture* G = make_group(true);
    picture* K = make_layer(6, 6, 2, 2);
    append(c, G);
    append(G, K);
    G->selected = 1;
    set_current_layer(c, G);
    // The flag is false again and no key is waiting, so a question here would find no answer.
    collapse_current_group();
    // The list is circular, so the head's prev is the topmost child. G was appended last, and its
    // collapsed result takes that place as a new pixel layer.
    EXPECT_EQ(as_picture(as_layer(c->children.prev))->kind, picture_kind_pixel);
    EXPECT_NE(as_picture(as_layer(c->children.prev)), G);
}

} // namespace
