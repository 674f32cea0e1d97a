// Liquid ink layers: their attributes dialog answered as a user does (typed fields, a press on a slider's
// arrow), applied as one undo step with both tokens recorded, its range checks keeping it open, Cancel; and
// the "liquid_ink_options" command compiled, printed, played and refused when damaged.
#include <cmath>
#include <limits>
#include <string>

#include "support/dialog_fixture.h"
#include "support/layer_script_support.h"
#include "pictures_test_support.h"
#include "support/dialog_answers.h"

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Controls/dialog_items.h"
#include "CommandRegistry/guid_commands.h"
#include "Pictures/layer_command_services.h"
#include "Pictures/layer_copies.h"
#include "Pictures/layer_tree.h"
#include "Pictures/liquid_ink_options.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "WetMedia/liquid_ink_layer.h"
#include "Platform/DAR32_14/dar_pstring.h"

using namespace pictest;

namespace {

// Each test gets a 64 by 64 canvas whose one child is a liquid ink layer named "Ink 1", selected
// and current, and an empty undo pool. Dialog tests queue keys or register an answer first and
// then open the dialog, which takes that input while it runs. Script tests go through compile,
// printed and play, and read the outcome from ink(). TearDown undoes the setup with the dialog
// base last, since the base was set up first.
struct LiquidInk : DialogFixture, layer_scripts {
    void SetUp() override {
        DialogFixture::SetUp();
        load_standard_dialog_filter();
        ASSERT_NO_FATAL_FAILURE(open_program_resources());
        ensure_library();
        reset_undo_pool_for_testing();
        set_alerts_silenced(true);
        c = make_canvas(64, 64);
        current_canvas = c;
        // Top 20, left 10, bottom 40, right 30: an area of 20 by 20 pixels.
        const Rect over{20, 10, 40, 30};
        L = new_liquid_ink_layer(c, &over);
        ASSERT_NE(L, nullptr);
        // Ink over the layer's whole area, so that its bounds stay where they are when the dialog opens.
        paint(slot_database(L->image_plane), L->width, L->height, [this](int x, int y) {
            // The plane may be larger than the area asked for, so the ink is placed from content_h
            // and content_v and covers 20 pixels each way. A top byte of 0 is full paint and 0xff
            // is none.
            const bool inside =
                x >= L->content_h && x < L->content_h + 20 && y >= L->content_v && y < L->content_v + 20;
            return inside ? 0x00203040u : 0xff000000u;
        });
        // Names are Pascal strings: the first byte is the length, and the characters follow with
        // no terminator.
        L->name[0] = 5;
        std::copy_n("Ink 1", 5, L->name + 1);
        append(c, L);
        L->selected = 1;
        set_current_layer(c, L);
        start("liquid_ink");
    }
    void TearDown() override {
        dialog_answers::clear();
        stop();
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(c);
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
        DialogFixture::TearDown();
    }
    // Gives null when L isn't a real liquid ink layer. The settings are read through it afresh
    // each time, so a test sees the value as it is now.
    liquid_ink_layer* ink() { return as_liquid_ink_layer(L); }
    canvas* c = nullptr;
    picture* L = nullptr;
};

TEST_F(LiquidInk, ANewLayerHasItsPlanesAndTheDefaultSettings) {
    ASSERT_NE(ink(), nullptr);
    EXPECT_EQ(L->kind, picture_kind_liquid_ink);
    EXPECT_TRUE(database_is_valid(L->wet_plane));
    EXPECT_TRUE(database_is_valid(L->extra_plane));
    EXPECT_FLOAT_EQ(ink()->threshold, kLiquidInkDefaultThreshold);
    EXPECT_FLOAT_EQ(ink()->amount, kLiquidInkDefaultAmount);
    EXPECT_EQ(L->bounds.top, 20);
    EXPECT_EQ(L->bounds.left, 10);
    EXPECT_EQ(as_liquid_ink_layer(c), nullptr); // another kind is no liquid ink layer
    // A plain picture marked with the kind (as a file or a copy may make one) has no settings to read: no
    // dialog opens for it and a played command leaves it alone.
    picture* plain = make_layer(8, 8, 0, 0, picture_kind_liquid_ink);
    append(c, plain);
    EXPECT_EQ(as_liquid_ink_layer(plain), nullptr);
    EXPECT_FALSE(liquid_ink_attributes_dialog(plain));
    // Nothing is compared here: the call has to return without touching settings that this picture
    // doesn't have. The null result above shows that the kind value alone doesn't make a liquid
    // ink layer.
    set_liquid_ink_settings(plain, 1.0f, 1.0f);
}

TEST_F(LiquidInk, ACopyIsALiquidInkLayerWithTheSameSettingsAndPlanes) {
    set_liquid_ink_settings(L, 1.5f, 4.0f);
    // One surface entry is changed by hand, so that the comparison below covers a value set after
    // the layer was made.
    ink()->surface.further[0] = 77;
    picture* copy = copy_layer(nullptr, L, nullptr);
    ASSERT_NE(copy, nullptr);
    liquid_ink_layer* copied = as_liquid_ink_layer(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_FLOAT_EQ(copied->threshold, 1.5f);
    EXPECT_FLOAT_EQ(copied->amount, 4.0f);
    EXPECT_TRUE(copied->surface == ink()->surface);
    EXPECT_TRUE(database_is_valid(copy->wet_plane));
    EXPECT_TRUE(database_is_valid(copy->extra_plane));
    // Three pixels in from the content's corner is well inside the 20 by 20 ink. The mask drops
    // the coverage byte, so only the colour is compared.
    EXPECT_EQ(pixel_at(slot_database(copy->image_plane), copy->content_h + 3, copy->content_v + 3) &
                  0x00FFFFFFu,
              0x00203040u);
    // The copy was never put in the canvas, so disposing the canvas wouldn't reach it and the test
    // has to dispose it.
    dispose_layer(copy);
}

TEST_F(LiquidInk, TheMenuCommandAddsALayerOverTheDocumentAsOneUndoStep) {
    int16_t recorded = -1;
    script_session* recorder = start_recorder(&recorded);
    ASSERT_NE(recorder, nullptr);
    run_command_by_guid(kGuidWetLayersNewLiquidInkLayer, nullptr); // New Liquid Ink Layer
    EXPECT_EQ(dispose_session(recorder), noErr);
    picture* added = c->current_layer;
    ASSERT_NE(added, L);
    ASSERT_NE(as_liquid_ink_layer(added), nullptr);
    // The children form a ring around the list head, and the head's prev is the top-most layer.
    EXPECT_EQ(as_picture(as_layer(c->children.prev)), added) << "above the current layer, on top";
    EXPECT_TRUE(added->selected);
    // The new layer reaches past the 64 by 64 document by the margin on the sides checked here, so
    // its top is negative and its bottom and right are 64 plus the margin.
    EXPECT_EQ(added->bounds.top, -kLiquidInkMargin) << "the document with margins for strokes past its edge";
    EXPECT_EQ(added->bounds.bottom, 64 + kLiquidInkMargin);
    EXPECT_EQ(added->bounds.right, 64 + kLiquidInkMargin);
    EXPECT_FALSE(pstring_text(added->name).empty());
    EXPECT_EQ(printed(recorded), "create_new_liquid_ink_layer\n");
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(as_picture(as_layer(c->children.prev)), L) << "undo takes it out again";
    // The recorded line played adds one again.
    ASSERT_TRUE(play(recorded));
    EXPECT_NE(as_liquid_ink_layer(as_picture(as_layer(c->children.prev))), nullptr);
    // L is a liquid ink layer as well, so the check before this one would also pass if nothing had
    // been added. Only the two together show that a new layer is on top.
    EXPECT_NE(as_picture(as_layer(c->children.prev)), L);
}

TEST_F(LiquidInk, UnchangedValuesStillRecordBothTokensAndTheMethodBecomesTheDefault) {
    L->composite_method = 3;
    // The key is queued before the dialog opens, and the dialog then finds it waiting. Without it
    // there would be nothing to accept the dialog with.
    dialog_input::press_return();
    int16_t recorded = -1;
    script_session* recorder = start_recorder(&recorded);
    ASSERT_NE(recorder, nullptr);
    liquid_ink_layer_options(L); // the road of the menu command and the document window's keys
    EXPECT_EQ(dispose_session(recorder), noErr);
    // The layer stands at top 20, left 10, yet an untouched dialog records top 0, left 0, so the
    // position is written as a change and not as a place.
    EXPECT_EQ(printed(recorded), "floating_name_and_options \"Ink 1\" top 0 left 0 algorithm 0\n"
                                 "liquid_ink_options threshold 0.00000 amount 0.00000\n");
    // The method was set to 3 beforehand, so a 0 here must come from accepting the dialog, as does
    // the "algorithm 0" it recorded.
    EXPECT_EQ(L->composite_method, 0);
    undo_record* step = newest_undo_record();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->command, kNameAndPositionUndoCommand);
}

TEST_F(LiquidInk, ASliderArrowAndTypedFieldsAreAppliedAndTheStepUndone) {
    dialog_answers::when_shown(kLiquidInkLayerDialog, [](WindowPtr dialog) {
        // The window has to be drawn before it is saved, or the picture would lack the items still
        // waiting for an update.
        dialog_input::draw_pending_updates();
        EXPECT_FALSE(dialog_input::write_window_png(dialog, "liquid_ink_dialog.png").empty());
        // The amount slider's right arrow, at the right end of its box less the value text.
        const Rect box = dialog_item_box(dialog, 8);
        // A Pascal string of length 5 in two literals: a hex escape takes every hex digit after
        // it, so "\x0599.00" in one piece would swallow the two nines.
        static const unsigned char kWidest[] = "\x05"
                                               "99.00";
        const int16_t value_width = measure_text_in_font(kWidest, 4, 9);
        // Point takes the vertical coordinate first. The value text fills the right end of the
        // slider's box, so the press lands 4 pixels to the left of the widest text expected there.
        dialog_input::click_at(
            dialog, Point{int16_t((box.top + box.bottom) / 2), int16_t(box.right - value_width - 4)});
        // Typing replaces the field's old text: the name is later expected to be exactly "Wash".
        // The tab then moves on to the top field.
        dialog_input::type_text("Wash");
        dialog_input::press_tab();
        dialog_input::type_text("15");
        dialog_input::press_return();
    });
    ASSERT_TRUE(liquid_ink_attributes_dialog(L));
    // Shows that the registered answer was really used, so the checks below aren't looking at a
    // dialog that never appeared.
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_EQ(pstring_text(L->name), "Wash");
    EXPECT_EQ(L->bounds.top, 15);
    EXPECT_GT(ink()->amount, kLiquidInkDefaultAmount) << "the arrow raised the amount";
    // Bounds the raise to about one step of 0.1, with a little room for rounding, so an arrow that
    // went on stepping would be noticed.
    EXPECT_LE(ink()->amount, kLiquidInkDefaultAmount + 0.11f);
    EXPECT_FLOAT_EQ(ink()->threshold, kLiquidInkDefaultThreshold);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(pstring_text(L->name), "Ink 1");
    EXPECT_EQ(L->bounds.top, 20);
}

TEST_F(LiquidInk, BadNamesAndPositionsKeepTheDialogOpenAndCancelChangesNothing) {
    struct row {
        const char* what;
        std::string name;
        const char* top;
    } rows[] = {
        {"a name of 32 characters", std::string(32, 'n'), "20"},
        {"a top past 16 bits", "Sky", "40000"},
        {"a top below 16 bits", "Sky", "-40000"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Read again for each row, because the count runs on and an earlier row's beep would
        // otherwise satisfy the check.
        const uint32_t beeps = beep_count();
        dialog_input::type_text(r.name);
        dialog_input::press_tab();
        dialog_input::type_text(r.top);
        dialog_input::press_return();
        EXPECT_FALSE(liquid_ink_attributes_dialog(L)); // the input ran out with the dialog still open
        EXPECT_GT(beep_count(), beeps);
        EXPECT_EQ(pstring_text(L->name), "Ink 1");
        EXPECT_EQ(L->bounds.top, 20);
    }
    // This name is acceptable, so it is Escape and not a range check that keeps it from being
    // applied.
    dialog_input::type_text("Sky");
    dialog_input::press_escape();
    EXPECT_FALSE(liquid_ink_attributes_dialog(L));
    EXPECT_EQ(pstring_text(L->name), "Ink 1");
    // The pool was empty at the start, so neither the refused entries nor the cancelled dialog
    // left a step behind.
    EXPECT_EQ(newest_undo_record(), nullptr);
}

TEST_F(LiquidInk, TheScriptCommandIsCompiledPrintedAndPlayedOnLiquidInkLayersOnly) {
    const int16_t id = compile("liquid_ink_options threshold 1.25 amount 3.5\n");
    ASSERT_GE(id, 0);
    // Printing gives five decimals. 1.25 and 3.5 are exact in binary, so no rounding shows in the
    // text.
    EXPECT_EQ(printed(id), "liquid_ink_options threshold 1.25000 amount 3.50000\n");
    ASSERT_TRUE(play(id));
    EXPECT_FLOAT_EQ(ink()->threshold, 1.25f);
    EXPECT_FLOAT_EQ(ink()->amount, 3.5f);
    // Another current layer kind keeps nothing; the ink layer stays as it was.
    picture* P = make_layer(8, 8, 0, 0);
    append(c, P);
    set_current_layer(c, P);
    const int16_t other = compile("liquid_ink_options threshold 0 amount 0\n");
    // Playing still succeeds with a plain layer current. The zeros go nowhere, and the ink layer
    // keeps the 3.5 from the run before.
    ASSERT_TRUE(play(other));
    EXPECT_FLOAT_EQ(ink()->amount, 3.5f);
    // Values are held to their ranges when compiled; a missing or misplaced keyword does not compile.
    struct row {
        const char* line;
        const char* printed; // null: refused
    } rows[] = {
        {"liquid_ink_options threshold 2.5 amount 11\n",
         "liquid_ink_options threshold 2.00000 amount 10.00000\n"},
        {"liquid_ink_options threshold -1 amount -1\n",
         "liquid_ink_options threshold -0.50000 amount 0.00000\n"},
        {"liquid_ink_options threshold 1\n", nullptr},
        {"liquid_ink_options amount 1 threshold 1\n", nullptr},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.line);
        const int16_t compiled = compile(r.line);
        if (r.printed == nullptr) {
            EXPECT_LT(compiled, 0);
        } else {
            ASSERT_GE(compiled, 0);
            EXPECT_EQ(printed(compiled), r.printed);
        }
    }
}

TEST_F(LiquidInk, DamagedTokensAreRefusedOrKeptWithinTheRanges) {
    // The size leaves 4 bytes after the header, room for one float where the command has two
    // settings, and the call has to return false.
    script_token header{static_cast<uint16_t>(kLiquidInkOptionsCommand), 0, kScriptTokenHeaderSize + 4};
    EXPECT_FALSE(liquid_ink_options_command(script_mode_execute, nullptr, &header, nullptr, 0));
    struct row {
        float threshold, amount;
        float kept_threshold, kept_amount;
    } rows[] = {
        {5.0f, -3.0f, kLiquidInkMostThreshold, kLiquidInkLeastAmount},
        {-9.0f, 99.0f, kLiquidInkLeastThreshold, kLiquidInkMostAmount},
        {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
         kLiquidInkDefaultThreshold, kLiquidInkDefaultAmount},
    };
    for (const row& r : rows) {
        set_liquid_ink_settings(L, r.threshold, r.amount);
        EXPECT_FLOAT_EQ(ink()->threshold, r.kept_threshold);
        EXPECT_FLOAT_EQ(ink()->amount, r.kept_amount);
    }
}

} // namespace
