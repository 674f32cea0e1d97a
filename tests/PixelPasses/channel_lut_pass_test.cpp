// The channel tables written into a document: every pixel of the canvas, a layer, its transparency and a
// stored mask against a per-pixel reference, with and without a selection of any shape; the top byte kept
// where only colours change; a silent pass opening no step; a stop taking every row back; brightness and
// contrast played, printed, previewed and cancelled.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Base/user_abort.h"
#include "Color/channel_luts.h"
#include "Color/colour_startup.h"
#include "Color/tone_curves.h"
#include "Controls/dialog_items.h"
#include "PixelPasses/brightness_contrast.h"
#include "PixelPasses/channel_lut_pass.h"
#include "Selections/canvas_selection.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"
#include "support/between_inputs.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/painted_document.h"
#include "tone_fixture.h"

namespace channel_lut_pass_test {

using tone_fixture::pixels_of;

// Rect takes top, left, bottom, right, as kAll shows, so these two sizes give 40 rows of 48
// columns. The loops and row buffers below rely on them matching the document.
constexpr int16_t kHeight = 40, kWidth = 48; // the tone document's
constexpr Rect kAll{0, 0, kHeight, kWidth};
// Top 5, left 6, bottom 30, right 40: a layer of 25 rows by 34 columns, placed off the canvas
// corner so that mixing up layer and canvas coordinates shows in the result.
constexpr Rect kLayerRect{5, 6, 30, 40};

enum class target_kind { canvas, layer, transparency, mask };

// One run of the parameterised test. A command of 0 is the silent pass, expected to add no undo
// step; a nonzero command is expected to add exactly one.
struct lut_case {
    const char* name;
    target_kind kind;
    bool selection; // a diagonal selection, else none
    int16_t command;
};

// Fills the global tables with four different mappings, so a value sent through the wrong table
// gives a wrong pixel. Blue wraps at 256: entry 40 becomes 280 & 0xFF = 24.
void strange_tables() {
    for (int i = 0; i < 256; ++i) {
        channel_luts.red[i] = uint8_t(255 - i);
        channel_luts.green[i] = uint8_t(i / 2);
        channel_luts.blue[i] = uint8_t((i * 7) & 0xFF);
        channel_luts.top[i] = uint8_t(i ^ 0x5A);
    }
    // The tables are written directly here, so the flag has to be cleared by hand to agree with
    // their contents.
    channel_luts.identity = false;
}

// The reference for a colour change: the top byte is copied and each colour goes through its own
// table. With strange_tables, 0xFF102030 becomes 0xFFEF1050: 0x10 reversed is 0xEF, 0x20 halved is
// 0x10, and 0x30 x 7 = 336 wraps to 0x50.
uint32_t mapped_colour(uint32_t p) {
    return (p & 0xFF000000u) | uint32_t(channel_luts.red[(p >> 16) & 0xFF]) << 16 |
           uint32_t(channel_luts.green[(p >> 8) & 0xFF]) << 8 | channel_luts.blue[p & 0xFF];
}

// In canvas coordinates. Row 0 selects columns 0 to 2 and row 39 columns 0 to 41, so each row has
// a different selected width and the columns from 42 on stay outside in every row.
bool selected_at(int x, int y) {
    return x < y + 3;
}

// Reads the plane row by row into one flat list, so the value at (x, y) sits at index y * kWidth +
// x. Each value arrives in the low byte of its 32-bit cell.
std::vector<uint8_t> mask_values(const mask_channel* m) {
    std::vector<uint8_t> out;
    std::vector<uint32_t> row(static_cast<size_t>(kWidth));
    for (int16_t y = 0; y < kHeight; ++y) {
        slot_database(m->plane)->pb_get_mask(y, 0, kWidth, row.data(), 0, false);
        for (uint32_t v : row)
            out.push_back(uint8_t(v & 0xFF));
    }
    return out;
}

class ChannelLutPass : public tone_fixture::ToneDocument, public testing::WithParamInterface<lut_case> {
  protected:
    // The tables and the abort latch are global and would leak into the next test. The document
    // must also stop pointing at transparency_, a member of this fixture, before the base class
    // tears the document down.
    void TearDown() override {
        reset_channel_luts();
        set_user_abort_latched(false);
        if (c_->current_channel == &transparency_) c_->current_channel = nullptr;
        ToneDocument::TearDown();
    }
    channel_entry transparency_{};
    // Makes a canvas mask with a channel entry and a known pattern. It uses EXPECT and a null
    // return because gtest's ASSERT macros cannot leave a function that returns a value.
    mask_channel* add_mask() {
        mask_channel* m = new_mask_channel(c_, c_, nullptr);
        EXPECT_NE(m, nullptr);
        if (m == nullptr) return nullptr;
        EXPECT_NE(new_channel_entry(c_, c_, channel_canvas_mask, m->name, m), nullptr);
        std::vector<uint32_t> row(static_cast<size_t>(kWidth));
        for (int16_t y = 0; y < kHeight; ++y) {
            // The pattern wraps at 256: the last pixel, x 47 and y 39, gives 235 + 117 = 352,
            // stored as 96. Values are handed over in the top byte here, while mask_values reads
            // them back from the low byte.
            for (int x = 0; x < kWidth; ++x)
                row[size_t(x)] = uint32_t((x * 5 + y * 3) & 0xFF) << 24;
            slot_database(m->plane)->pb_put_mask(y, 0, kWidth, row.data(), 3, false);
        }
        return m;
    }
};

// Sets up one kind of target, takes copies, runs the pass once, then compares each pixel with a
// value worked out here from the copies and the tables. The tables must therefore stay loaded
// until the comparison is over.
TEST_P(ChannelLutPass, EveryPixelAsItsReferenceAndUndoGivesAllBack) {
    const lut_case& k = GetParam();
    picture* layer = nullptr;
    if (k.kind == target_kind::layer || k.kind == target_kind::transparency)
        layer = add_layer(kLayerRect, [](int x, int y) {
            // The top byte varies from pixel to pixel, so both a changed transparency and one
            // wrongly kept are seen. The red and green terms stay within 0 to 255 at this layer
            // size, so no term spills into its neighbour; the other two are masked.
            return uint32_t((x * 9 + y) & 0xFF) << 24 | uint32_t(20 + x * 4) << 16 |
                   uint32_t(200 - y * 3) << 8 | uint32_t(x * y & 0xFF);
        });
    mask_channel* mask = k.kind == target_kind::mask ? add_mask() : nullptr;
    // The selection is given in canvas coordinates even when the target is a layer; in_selection
    // below does the conversion.
    if (k.selection) painted_document::select_where(c_, selected_at);
    if (k.kind == target_kind::transparency) {
        // No list makes a transparency entry; the pass takes one all the same.
        transparency_.kind = channel_transparency;
        c_->current_channel = &transparency_;
    } else if (mask != nullptr) {
        // A mask has a real entry in the document, so it is made current through the normal call
        // instead of by writing the pointer.
        set_current_channel(c_, find_channel_entry_of_mask(mask));
    }
    // Without a layer the target is the canvas itself. That holds for the mask cases too, where
    // the canvas pixels are read to show that they do not change.
    picture* target = layer != nullptr ? layer : static_cast<picture*>(c_);
    // In the target's own coordinates, starting at 0, 0, not at the layer's place on the canvas.
    const Rect own{0, 0, target->height, target->width};
    // Every expected value comes from these copies, so they have to be taken before the pass runs.
    const std::vector<uint32_t> canvas_before = pixels_of(c_, kAll), before = pixels_of(target, own);
    const std::vector<uint8_t> mask_before = mask != nullptr ? mask_values(mask) : std::vector<uint8_t>{};
    const size_t steps = undo_step_count(c_);
    strange_tables();
    apply_channel_luts(k.command);
    EXPECT_FALSE(user_abort_latched());
    // Commands 67 and 220 must each add one step; command 0 must leave the count alone.
    EXPECT_EQ(undo_step_count(c_), steps + (k.command != 0 ? 1 : 0));

    const std::vector<uint32_t> after = pixels_of(target, own);
    // Offsets from layer to canvas coordinates; both are 0 when the target is the canvas or a
    // mask.
    const int16_t ov = layer != nullptr ? layer->origin_v : int16_t(0),
                  oh = layer != nullptr ? layer->origin_h : int16_t(0);
    // A layer changes only within its operation area and where it lies over the canvas.
    (void)compute_operation_area(c_, false);
    // op_rect_layer is compared with the layer's own x and y below, so it is read as a rectangle
    // in layer coordinates, after the call above has computed it.
    const Rect area = layer != nullptr ? c_->op_rect_layer : kAll;
    // Tells whether the pass may touch a target pixel. The area is tested in layer coordinates,
    // the canvas bounds and the selection in canvas coordinates. With an origin 6 across and 5
    // down, layer pixel (1, 0) lies at canvas (7, 5) and is selected, as 7 < 5 + 3; pixel (2, 0)
    // lies at (8, 5) and is not.
    auto in_selection = [&](int x, int y) {
        const int cx = x + oh, cy = y + ov;
        return x >= area.left && x < area.right && y >= area.top && y < area.bottom && cx >= 0 && cy >= 0 &&
               cx < kWidth && cy < kHeight && (!k.selection || selected_at(cx, cy));
    };
    // A mask has a single value per pixel, and it is expected to go through the blue table. At
    // (10, 2) the pattern holds 56, which becomes 392 & 0xFF = 136.
    if (mask != nullptr) {
        EXPECT_EQ(after, before) << "the pixels stay";
        const std::vector<uint8_t> values = mask_values(mask);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const size_t i = size_t(y * kWidth + x);
                const uint8_t want = in_selection(x, y) ? channel_luts.blue[mask_before[i]] : mask_before[i];
                // ASSERT stops at the first wrong value, so a broken pass reports one position
                // instead of up to 1920.
                ASSERT_EQ(values[i], want) << x << "," << y << " through the blue table";
            }
    } else {
        for (int y = 0; y < target->height; ++y)
            for (int x = 0; x < target->width; ++x) {
                const size_t i = size_t(y * target->width + x);
                const uint32_t was = before[i];
                uint32_t want = was;
                if (in_selection(x, y)) {
                    // Transparency is the reverse of the colour case: the three colour bytes stay
                    // and the top byte alone is mapped, for example 0x12 to 0x12 ^ 0x5A = 0x48.
                    want = k.kind == target_kind::transparency
                               ? (was & 0x00FFFFFFu) | uint32_t(channel_luts.top[was >> 24]) << 24
                               : mapped_colour(was);
                }
                ASSERT_EQ(after[i], want) << std::hex << x << "," << y << " was " << was;
            }
    }
    if (layer != nullptr) {
        EXPECT_EQ(pixels_of(c_, kAll), canvas_before) << "the canvas under the layer stays";
    }
    // The silent cases added no step, so there is nothing of theirs to undo and the changed pixels
    // stay.
    if (k.command != 0) {
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(pixels_of(target, own), before);
        if (mask != nullptr) {
            EXPECT_EQ(mask_values(mask), mask_before);
        }
    }
}

// The last argument turns each case's name into part of the test's name. gtest needs these names
// to be unique and made of letters, digits or underscores, without blanks.
INSTANTIATE_TEST_SUITE_P(
    Targets, ChannelLutPass,
    testing::Values(lut_case{"Canvas", target_kind::canvas, false, 67},
                    lut_case{"CanvasSelected", target_kind::canvas, true, 220},
                    lut_case{"CanvasSilent", target_kind::canvas, false, 0},
                    lut_case{"Layer", target_kind::layer, false, 67},
                    lut_case{"LayerSelected", target_kind::layer, true, 67},
                    lut_case{"Transparency", target_kind::transparency, false, 67},
                    lut_case{"TransparencySelected", target_kind::transparency, true, 67},
                    lut_case{"Mask", target_kind::mask, false, 67},
                    lut_case{"MaskSelected", target_kind::mask, true, 67},
                    lut_case{"MaskSilent", target_kind::mask, false, 0}),
    [](const testing::TestParamInfo<lut_case>& info) { return std::string(info.param.name); });

class ChannelLuts : public tone_fixture::ToneDocument {
  protected:
    // Runs even when an ASSERT leaves a test early, so neither the global tables nor a latched
    // stop reaches the next test.
    void TearDown() override {
        reset_channel_luts();
        set_user_abort_latched(false);
        ToneDocument::TearDown();
    }
};

// Identity tables leave every pixel as it was (the step is still made).
TEST_F(ChannelLuts, IdentityTablesChangeNothing) {
    const std::vector<uint32_t> before = pixels_of(c_, kAll);
    reset_channel_luts();
    apply_channel_luts(67);
    EXPECT_EQ(pixels_of(c_, kAll), before);
}

// Escape waiting: the first row's progress sees it, the rows written go back and the latch stays for the
// caller.
TEST_F(ChannelLuts, AStopTakesEveryRowBack) {
    const std::vector<uint32_t> before = pixels_of(c_, kAll);
    const size_t steps = undo_step_count(c_);
    strange_tables();
    // The key is queued before the pass starts, so it is already waiting when the pass first looks
    // for a stop.
    dialog_input::press_escape();
    apply_channel_luts(67);
    // Nobody has cleared the latch at this point; TearDown does it.
    EXPECT_TRUE(user_abort_latched());
    EXPECT_EQ(undo_step_count(c_), steps);
    EXPECT_EQ(pixels_of(c_, kAll), before);
}

// Without a document, or with a group current, nothing happens.
TEST_F(ChannelLuts, NoDocumentNothingHappens) {
    canvas* kept = current_canvas;
    current_canvas = nullptr;
    strange_tables();
    apply_channel_luts(67);
    // Put back before the check, so that the fixture tears down with its own document current
    // again.
    current_canvas = kept;
    EXPECT_EQ(undo_step_count(c_), 0u);
}

// The curve of the token's values, mapped over the canvas with the tables identity afterwards.
std::vector<uint32_t> curve_applied(const std::vector<uint32_t>& before, int32_t b, int32_t c) {
    // Overwrites the global tables and resets them at the end. It must therefore run after the
    // operation being checked, and a caller that needs the tables afterwards has to build them
    // again.
    brightness_contrast_luts(b, c);
    std::vector<uint32_t> out = before;
    for (uint32_t& p : out)
        p = mapped_colour(p);
    reset_channel_luts();
    return out;
}

TEST_F(ChannelLuts, BrightnessContrastPlaysPrintsAndRecordsOnce) {
    const std::vector<uint32_t> before = pixels_of(c_, kAll);
    // 0.5 becomes 32768 (0x8000) exactly. -0.25 becomes -16384 + 0.5 = -16383.5, cut to -16383,
    // which prints as -0.24998 because -16383 / 65536 is about -0.249985.
    const int16_t id = scripts_.compile("brightness_contrast brightness 0.5 contrast -0.25\n");
    ASSERT_GE(id, 0);
    // A value becomes 16.16 as value x 65536 + 0.5 truncated toward zero: -0.25 is kept as -16383.
    EXPECT_EQ(scripts_.printed(id), "brightness_contrast brightness 0.50000 contrast -0.24998\n");
    const size_t steps = undo_step_count(c_);
    // Plays the compiled script while recording, so the next check compares what the run recorded
    // with what was played.
    const int16_t recorded = scripts_.recorded([&] { EXPECT_TRUE(scripts_.play(id)); });
    EXPECT_EQ(scripts_.printed(recorded), "brightness_contrast brightness 0.50000 contrast -0.24998\n");
    EXPECT_EQ(undo_step_count(c_), steps + 1);
    EXPECT_EQ(pixels_of(c_, kAll), curve_applied(before, 0x8000, -16383));
    EXPECT_TRUE(channel_luts.identity) << "the tables are reset after the run";
    EXPECT_EQ(brightness_contrast_values.brightness, 0);
    // The next script is compared with a curve applied to the original pixels, so the first change
    // has to be undone before it plays.
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(pixels_of(c_, kAll), before);
    // Values past the sliders are taken as they are.
    const int16_t far = scripts_.compile("brightness_contrast brightness 3 contrast -2.5\n");
    ASSERT_GE(far, 0);
    EXPECT_EQ(scripts_.printed(far), "brightness_contrast brightness 3.00000 contrast -2.49998\n");
    EXPECT_TRUE(scripts_.play(far));
    // 3 gives 196608 exactly; -2.5 gives -163840 + 0.5 = -163839.5, cut to -163839. No limit is
    // applied to either value.
    EXPECT_EQ(pixels_of(c_, kAll), curve_applied(before, 3 * 65536, -163839));
    // Both 0: the picture is as it was.
    ASSERT_TRUE(perform_undo(false));
    EXPECT_TRUE(play("brightness_contrast brightness 0 contrast 0\n"));
    EXPECT_EQ(pixels_of(c_, kAll), before);
}

// A stopped apply records nothing and leaves the picture as it was.
TEST_F(ChannelLuts, AStoppedBrightnessContrastRecordsNothing) {
    const std::vector<uint32_t> before = pixels_of(c_, kAll);
    const size_t steps = undo_step_count(c_);
    const int32_t b = 0x8000, c = 0;
    const int16_t recorded = scripts_.recorded([&] {
        dialog_input::press_escape();
        // Passes true and both values; the dialog tests below pass false and null pointers.
        run_brightness_contrast(true, &b, &c);
    });
    EXPECT_TRUE(scripts_.bytes_of(recorded).empty());
    EXPECT_EQ(undo_step_count(c_), steps);
    EXPECT_EQ(pixels_of(c_, kAll), before);
    // Unlike apply_channel_luts on its own, which leaves the latch set, the whole command ends
    // with it clear.
    EXPECT_FALSE(user_abort_latched());
}

// A point on the brightness slider's track, a fraction of the way along its item.
Point on_brightness(WindowPtr dialog, double along) {
    const Rect box = dialog_item_box(dialog, 4);
    return Point{int16_t((box.top + box.bottom) / 2),
                 int16_t(box.left + 4 + (box.right - box.left - 60) * along)};
}

// The dialog previews through the tables as a slider moves; Cancel leaves the tables identity, the
// picture, the steps and the kept values as they were, and records nothing.
TEST_F(ChannelLuts, BrightnessContrastDialogPreviewsAndCancelChangesNothing) {
    const std::vector<uint32_t> before = pixels_of(c_, kAll);
    const size_t steps = undo_step_count(c_);
    const brightness_contrast_params kept = brightness_contrast_kept;
    // Set inside the callbacks and checked at the end. Without them the test would pass if the
    // dialog never appeared, since the checks inside would not run.
    bool shown = false, looked = false;
    // The answer has to be in place before the command runs, because the command does not return
    // until its dialog is closed.
    dialog_answers::when_shown(2, [&](WindowPtr dialog) {
        shown = true;
        EXPECT_TRUE(channel_luts.identity) << "the menu's dialog starts from 0 and 0";
        const Point dark = on_brightness(dialog, 0.1);
        dialog_input::click_at(dialog, dark);
        // The checks wait until the click has been handled. Escape is pressed inside this
        // callback, after them, because an Escape queued together with the click could close the
        // dialog before the preview was looked at.
        between_inputs::then(dialog, dark, [&] {
            looked = true;
            EXPECT_FALSE(channel_luts.identity) << "the document window previews the curve";
            EXPECT_LT(channel_luts.top[128], 128) << "a darker brightness";
            EXPECT_LT(brightness_contrast_values.brightness, 0);
            dialog_input::press_escape();
        });
    });
    const int16_t recorded = scripts_.recorded([&] { run_brightness_contrast(false, nullptr, nullptr); });
    // Takes the hook away again so that it does not act on later dialogs.
    between_inputs::restore();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(looked);
    EXPECT_TRUE(channel_luts.identity);
    EXPECT_EQ(brightness_contrast_values.brightness, 0);
    EXPECT_TRUE(scripts_.bytes_of(recorded).empty());
    EXPECT_EQ(undo_step_count(c_), steps);
    EXPECT_EQ(pixels_of(c_, kAll), before);
    EXPECT_EQ(brightness_contrast_kept.brightness, kept.brightness);
    EXPECT_EQ(brightness_contrast_kept.contrast, kept.contrast);
}

// OK applies what the sliders show and records it once; Reset puts both back to 0 first.
TEST_F(ChannelLuts, BrightnessContrastDialogOkAppliesTheSliders) {
    const std::vector<uint32_t> before = pixels_of(c_, kAll);
    dialog_answers::when_shown(2, [&](WindowPtr dialog) {
        // The click and Return are queued together; nothing needs to be looked at in between.
        dialog_input::click_at(dialog, on_brightness(dialog, 0.8));
        dialog_input::press_return();
    });
    int16_t recorded = scripts_.recorded([&] { run_brightness_contrast(false, nullptr, nullptr); });
    EXPECT_GT(brightness_contrast_kept.brightness, 0);
    EXPECT_EQ(brightness_contrast_kept.contrast, 0);
    // The expected picture is computed from the brightness the dialog kept, so the test does not
    // depend on the exact value a click position gives.
    EXPECT_EQ(pixels_of(c_, kAll), curve_applied(before, brightness_contrast_kept.brightness, 0));
    EXPECT_TRUE(channel_luts.identity);
    // One token and no more: two 4-byte values after 8 leading bytes. A second recording would
    // double the size.
    EXPECT_EQ(scripts_.bytes_of(recorded).size(), 16u);
    // Brings the original pixels back, since the second half compares with the same copy.
    ASSERT_TRUE(perform_undo(false));

    dialog_answers::when_shown(2, [&](WindowPtr dialog) {
        dialog_input::click_at(dialog, on_brightness(dialog, 0.1));
        // Item 5 is Reset. The slider is moved to the dark side first, so Reset has something to
        // put back.
        dialog_input::click_item(dialog, 5);
        dialog_input::press_return();
    });
    recorded = scripts_.recorded([&] { run_brightness_contrast(false, nullptr, nullptr); });
    EXPECT_EQ(brightness_contrast_kept.brightness, 0) << "Reset";
    EXPECT_EQ(pixels_of(c_, kAll), before);
}

// With a stored mask current the dialog shows the mask alone, and every way out shows the document as it
// was; OK writes the curve into the mask's values.
TEST_F(ChannelLuts, AStoredMaskShowsWhileTheDialogIsUp) {
    // The same steps as add_mask in the other fixture, but ASSERT can be used here because a test
    // body returns nothing.
    mask_channel* mask = new_mask_channel(c_, c_, nullptr);
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(new_channel_entry(c_, c_, channel_canvas_mask, mask->name, mask), nullptr);
    set_current_channel(c_, find_channel_entry_of_mask(mask));
    std::vector<uint32_t> row(static_cast<size_t>(kWidth));
    for (int16_t y = 0; y < kHeight; ++y) {
        // Values run from 0 to 47 x 5 = 235, so none wraps and each row is alike.
        for (int x = 0; x < kWidth; ++x)
            row[size_t(x)] = uint32_t(x * 5) << 24;
        slot_database(mask->plane)->pb_put_mask(y, 0, kWidth, row.data(), 3, false);
    }
    const std::vector<uint8_t> before = mask_values(mask);
    const uint8_t alone = c_->mask_alone;
    // Cancel goes first. It must leave the mask unchanged, so the one comparison after the loop
    // sees the curve of the OK round applied once to the original values.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        bool shown = false;
        dialog_answers::when_shown(2, [&](WindowPtr dialog) {
            shown = true;
            EXPECT_EQ(c_->mask_alone, 1) << "the mask shows alone";
            dialog_input::click_at(dialog, on_brightness(dialog, 0.8));
            if (ok)
                dialog_input::press_return();
            else
                dialog_input::press_escape();
        });
        run_brightness_contrast(false, nullptr, nullptr);
        EXPECT_TRUE(shown);
        EXPECT_EQ(c_->mask_alone, alone);
        EXPECT_TRUE(channel_luts.identity);
    }
    const std::vector<uint8_t> after = mask_values(mask);
    // The command reset the tables, so they are built again for the comparison. Contrast is 0
    // because the test moves the brightness slider alone; TearDown resets the tables.
    brightness_contrast_luts(brightness_contrast_kept.brightness, 0);
    for (size_t i = 0; i < after.size(); ++i)
        ASSERT_EQ(after[i], channel_luts.blue[before[i]]) << i;
}

} // namespace channel_lut_pass_test
