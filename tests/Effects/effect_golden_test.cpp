// Reference results of Fill, the two flips, Auto Mask, Canvas Size, Resize and the drop shadow, pinned so
// that a change to how they are run keeps every pixel and every token. Each row runs on a small painted
// document twice: its script line played as a stored script plays, and its menu command chosen by GUID with
// its dialog answered by injected keys and clicks. Both must give the row's pinned document hash and record
// its pinned tokens (the drop shadow's menu item does nothing, and must go on doing nothing); undoing the
// steps the operation left gives the document back exactly. A failure prints what the code gives now,
// ready to paste once a change is meant.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Base/general_prefs.h"
#include "Base/ring_list.h"
#include "Color/current_colors.h"
#include "CommandRegistry/guid_commands.h"
#include "Controls/alerts.h"
#include "Controls/custom_slider.h"
#include "Controls/dialog_utilities.h"
#include "EditOps/fill_command.h"
#include "EditOps/fill_tool_settings.h"
#include "EditOps/mask_generation.h"
#include "EditOps/resize_dialog.h"
#include "Effects/drop_shadow.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Palettes/shortcut_manager.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_player.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "effect_document_hash.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/dialog_layer.h"
#include "support/document_state.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/painted_document.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

namespace effect_golden {

using effect_hash::hash_of;
using effect_hash::hex_of;

// ---- the fixture document ----

constexpr int16_t kHeight = 30, kWidth = 40;
const Rect kSelected{6, 10, 20, 32};
const Rect kLayerRect{4, 6, 22, 30};

// Gradients in red and green, a product pattern in blue.
uint32_t canvas_colour(int x, int y) {
    return uint32_t(x * 6) << 16 | uint32_t(y * 8) << 8 | uint32_t((x * y * 5) & 0xFF);
}
// Every fifth diagonal transparent, the rest covered in steps (the top byte is 255 minus the coverage).
uint32_t layer_colour(int x, int y) {
    const uint32_t uncovered = (x + y) % 5 == 0 ? 0xFFu : uint32_t((x * 11 + y * 3) & 0x7F);
    return uncovered << 24 | uint32_t(200 - y * 6) << 16 | uint32_t(x * 9) << 8 | 0x30u;
}
uint8_t mask_value(int x, int y) {
    return uint8_t(x * 7 + y * 13);
}
// The selection of the odd rows: a slanted band, no rectangle.
bool in_odd_selection(int x, int y) {
    return x > y / 2 && x < y + 12;
}

// What the fixture makes the operation work on. Every document has the canvas, its stored mask and the
// layer; the selection is kSelected unless it is the slanted band.
enum class target {
    canvas_area,   // no current layer, the composite channel current
    pixel_layer,   // the layer current and selected
    odd_selection, // as canvas_area, the selection the slanted band
    mask_channel,  // no current layer, the stored mask the current channel
};

// ---- the dialogs' answers ----

constexpr int16_t kFillDialog = 222, kGenerateMaskDialog = 118, kCanvasSizeDialog = 163, kResizeDialog = 62;
constexpr int16_t kGenerateSourceItem = 4, kGenerateInvertedItem = 5, kResizeWidthLabel = 10;
constexpr int kFillArrowClicks = 25;

// Fill: 25 clicks on the opacity slider's left arrow, each a step of 655 from full opacity, then OK.
void lower_fill_opacity(WindowPtr dialog) {
    list_node* ring = live_slider_list();
    for (list_node* n = ring->next; n != ring; n = n->next) {
        const auto* s = reinterpret_cast<const custom_slider*>(n);
        if (s->window != dialog) continue;
        const Point left_arrow{int16_t((s->track.top + s->track.bottom) / 2),
                               int16_t((s->frame.left + s->track.left) / 2)};
        for (int i = 0; i < kFillArrowClicks; ++i)
            dialog_input::click_at(dialog, left_arrow);
    }
    dialog_input::press_return();
}
// The opacity those clicks leave, 1 - 25 × 655 / 65536, written out exactly for the token road.
constexpr char kFillLine[] = "opac_fill_3 with 0 opacity 0.7501373291015625\n";

void press_ok(WindowPtr) {
    dialog_input::press_return();
}
// Auto Mask: the distance from the current colour chosen from the pop-up, Inverted ticked.
void choose_distance_inverted(WindowPtr dialog) {
    dialog_input::pick_popup_row(dialog, kGenerateSourceItem, generate_from_colour_distance);
    dialog_input::click_item(dialog, kGenerateInvertedItem);
    dialog_input::press_return();
}
// Canvas Size: the four sides typed from the top field, which starts selected, each Tab to the next.
void type_sides(const char* const (&sides)[4]) {
    for (const char* side : sides) {
        dialog_input::type_text(side);
        dialog_input::press_tab();
    }
    dialog_input::press_return();
}
void add_sides(WindowPtr) {
    type_sides({"3", "0", "2", "5"});
}
void cut_sides(WindowPtr) {
    type_sides({"-2", "-3", "-1", "-4"});
}
// Resize: a pixel width typed after a click on its label, which selects the field; the height follows and
// the pixels go with them ("constrain file size" is off).
void type_width(WindowPtr dialog, const char* width) {
    dialog_input::click_item(dialog, kResizeWidthLabel);
    dialog_input::type_text(width);
    dialog_input::press_return();
}
void width_60(WindowPtr dialog) {
    type_width(dialog, "60");
}
void width_20(WindowPtr dialog) {
    type_width(dialog, "20");
}

// ---- the rows ----

// What choosing the row's menu item does: the same as its script line, or nothing at all.
enum class menu_road { same, nothing };

struct golden_row {
    const char* name;
    target on;
    const char* line; // the token road's script text
    menu_road menu;
    const char* guid; // the menu road's command
    int16_t dialog;   // the dialog the command shows, 0 for none
    void (*answer)(WindowPtr dialog);
    size_t steps;       // the undo steps the operation leaves
    uint64_t pixels;    // the document's hash afterwards
    const char* tokens; // what it records, as hex
};

// A failure names its row rather than its bytes.
void PrintTo(const golden_row& r, std::ostream* out) {
    *out << r.name;
}

const golden_row kRows[] = {
    // Fill at three quarters over the selected rectangle of the canvas.
    {"FillCanvas", target::canvas_area, kFillLine, menu_road::same, kGuidFill, kFillDialog,
     lower_fill_opacity, 1, 0xd3bc05e39f80464bull, "009100000000001600003ffe3ffec009000000000000"},
    // Fill at three quarters over the selected part of the pixel layer.
    {"FillLayer", target::pixel_layer, kFillLine, menu_road::same, kGuidFill, kFillDialog, lower_fill_opacity,
     1, 0xdf15637134803ce4ull, "009100000000001600003ffe3ffec009000000000000"},
    // Fill at three quarters through the slanted band.
    {"FillOddSelection", target::odd_selection, kFillLine, menu_road::same, kGuidFill, kFillDialog,
     lower_fill_opacity, 1, 0xac094761b71bda3full, "009100000000001600003ffe3ffec009000000000000"},
    // Fill at three quarters into the stored mask: the colour's luminance.
    {"FillMask", target::mask_channel, kFillLine, menu_road::same, kGuidFill, kFillDialog, lower_fill_opacity,
     1, 0x61998eb098828201ull, "009100000000001600003ffe3ffec009000000000000"},
    // Flip Horizontal of the current layer about its own middle.
    {"FlipHorizontalLayer", target::pixel_layer, "flip_horizontal\n", menu_road::same,
     kGuidOrientationFlipHorizontal, 0, nullptr, 1, 0xdc0ec8a84d337c66ull, "002e000000000008"},
    // Flip Horizontal through the slanted band: the band lifted into a layer (a step of its own; the
    // selection it leaves dropped with no token, so that the flip's token played lifts it again), then
    // the layer mirrored.
    {"FlipHorizontalOddSelection", target::odd_selection, "flip_horizontal\n", menu_road::same,
     kGuidOrientationFlipHorizontal, 0, nullptr, 2, 0x415b3b91ea29c50dull,
     "002e000000000008"},
    // Flip Vertical of the selected rectangle of the canvas and of every canvas mask.
    {"FlipVerticalCanvas", target::canvas_area, "flip_vertical\n", menu_road::same,
     kGuidOrientationFlipVertical, 0, nullptr, 1, 0xdf30e7954c3d6392ull, "002d000000000008"},
    // Auto Mask of the luminance over the selected rectangle into a new mask (the selection dropped first,
    // with no token of its own).
    {"AutoMaskLuminance", target::canvas_area, "generate_mask 4\n", menu_road::same, kGuidObjectsAutoMask,
     kGenerateMaskDialog, press_ok, 1, 0xbb414d3e0ff1ef99ull, "006800010000000c00040000"},
    // Auto Mask of the distance from the current colour, inverted, into the stored mask.
    {"AutoMaskDistanceInverted", target::mask_channel, "generate_mask 6 inverted\n", menu_road::same,
     kGuidObjectsAutoMask, kGenerateMaskDialog, choose_distance_inverted, 1, 0x7d29739190fd0062ull,
     "006800010000000c00060001"},
    // Canvas Size adding 3 rows at the top, 2 at the bottom and 5 columns at the right.
    {"CanvasSizeAdd", target::canvas_area, "canvas_size add_top 3 add_left 0 add_bottom 2 add_right 5\n",
     menu_road::same, kGuidCanvasSize, kCanvasSizeDialog, add_sides, 1, 0xf0c37cef2c1cf0d9ull,
     "00870000000000100003000000020005"},
    // Canvas Size cutting 2, 3, 1 and 4 from the sides: recorded as the crop token.
    {"CanvasSizeCut", target::canvas_area, "canvas_size add_top -2 add_left -3 add_bottom -1 add_right -4\n",
     menu_road::same, kGuidCanvasSize, kCanvasSizeDialog, cut_sides, 1, 0xeef013ae8a605a7cull,
     "01090000000000100002000300010004"},
    // Resize of the whole document by 1.5.
    {"ResizeUp", target::pixel_layer, "resize_image scale 1.5\n", menu_road::same, kGuidCanvasResize,
     kResizeDialog, width_60, 1, 0x155cc10f39c72c00ull, "004f0000000000143fff3fffc000000000000000"},
    // Resize of the whole document by 0.5.
    {"ResizeDown", target::pixel_layer, "resize_image scale 0.5\n", menu_road::same, kGuidCanvasResize,
     kResizeDialog, width_20, 1, 0x75e98539b793e9b7ull, "004f0000000000143ffe3ffe8000000000000000"},
    // The drop shadow of the layer grouped with it, round blur; its menu item does nothing.
    {"DropShadow", target::pixel_layer,
     "create_drop_shadow dx 3 dy 2 collapse 0 opacity 0.6 radius 2 angle 0 thinness 1\n", menu_road::nothing,
     kGuidObjectsCreateDropShadow, 0, nullptr, 1, 0xfe90d8a2bd08df13ull,
     "008200000000001c000300020000999a40000000000000003f800000"},
    // The drop shadow collapsed with the layer into one layer, elliptical blur at an angle.
    {"DropShadowCollapsed", target::pixel_layer,
     "create_drop_shadow dx -2 dy 3 collapse 1 opacity 0.75 radius 3 angle 0.5 thinness 0.6\n",
     menu_road::nothing, kGuidObjectsCreateDropShadow, 0, nullptr, 1, 0x3c4c93fa9fcccf2cull,
     "008200000000001cfffe00030001c000404000003f0000003f19999a"},
};

// ---- the test ----

class EffectGolden : public ::testing::TestWithParam<golden_row> {
  protected:
    void SetUp() override {
        kept_.keep(current_canvas, paint_colors, engine_color_state, g_paint_bucket, fill_kept,
                   generate_source, generate_inverted, drop_shadow_settings, constrain_file_size,
                   general_prefs);
        set_alerts_silenced(true);
        resources_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                             fsRdPerm);
        ASSERT_GE(resources_, 0);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("effect_golden"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        reset_undo_pool_for_testing();
        install_selection_undo_steps();
        ASSERT_NO_FATAL_FAILURE(scripts_.start("effect_golden"));
        ASSERT_NO_FATAL_FAILURE(layer_.start());
        // Start-up fetches the filter that turns Return into OK.
        load_standard_dialog_filter();
        set_primary_and_secondary_colors(0x00C04020u, 0x00102030u);
        constrain_file_size = 0;
        general_prefs.set_u16(prefs_offset::measuring_unit, 1); // pixels
    }
    void TearDown() override {
        dialog_answers::clear();
        dispose_test_canvas(doc_);
        reset_undo_pool_for_testing();
        layer_.stop();
        scripts_.stop();
        if (resources_ >= 0) close_resource_file(resources_);
        set_alerts_silenced(false);
        kept_.put_back();
    }

    // A new fixture document, current, with the settings each road starts from: the program's defaults,
    // not what the other road left.
    void build(target on) {
        dispose_test_canvas(doc_);
        reset_undo_pool_for_testing();
        g_paint_bucket.fill_source = fill_source_color;
        fill_kept.opacity = 1.0;
        generate_source = generate_from_luminance;
        generate_inverted = false;
        mask_channel* mask = nullptr;
        ASSERT_NO_FATAL_FAILURE(
            painted_document::build_canvas(kHeight, kWidth, canvas_colour, kSelected, doc_, mask));
        doc_->canvas_resolution = 72.0f;
        std::vector<uint8_t> values(kWidth);
        for (int16_t y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                values[size_t(x)] = mask_value(x, y);
            slot_database(mask->plane)->pb_put_mask_packed(y, 0, kWidth, values.data());
        }
        picture* layer = nullptr;
        ASSERT_NO_FATAL_FAILURE(painted_document::add_layer(doc_, kLayerRect, layer_colour, layer));
        if (on != target::pixel_layer) {
            layer->selected = 0;
            set_current_layer(doc_, nullptr);
        }
        if (on == target::odd_selection) painted_document::select_where(doc_, in_odd_selection);
        sync_channel_list();
        set_current_channel(doc_, on == target::mask_channel ? find_channel_entry_of_mask(mask)
                                                             : get_channel_entry_at(doc_, 0));
        discard_undo_lists(doc_);
    }
    // The command chosen from its menu: the shortcut manager knows it, as after the program's start-up, so
    // its state procedure decides first whether it may run.
    static void choose(const char* guid) {
        if (find_command_by_guid(guid) == nullptr) add_command_item_data(new CommandItemData{guid, ""});
        event_record event{};
        event.kind = 3;
        menu_item_record record{1, 1, 1, reinterpret_cast<uintptr_t>(&event)};
        run_command_by_guid(guid, &record);
    }

    // Runs one road on the fixture while a recorder takes its tokens; the document's hash, the tokens and
    // the steps left must be the pinned ones, and undoing those steps gives the fixture back.
    void expect_road(const char* road, uint64_t pixels, const std::string& tokens, size_t steps,
                     const std::function<void()>& run) {
        SCOPED_TRACE(road);
        const document_state::reading fixture = document_state::read(doc_);
        const uint64_t fixture_hash = hash_of(doc_);
        const std::string recorded = hex_of(scripts_.bytes_of(scripts_.recorded(run)));
        const uint64_t now = hash_of(doc_);
        EXPECT_EQ(now, pixels) << "now " << hex_of(now) << "ull";
        EXPECT_EQ(recorded, tokens) << "now \"" << recorded << "\"";
        ASSERT_EQ(undo_step_count(doc_), steps);
        for (size_t i = 0; i < steps; ++i)
            ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(hash_of(doc_), fixture_hash)
            << document_state::first_difference(fixture, document_state::read(doc_));
    }

    canvas* doc_ = nullptr;
    pictest::layer_scripts scripts_;
    dialog_layer layer_;
    saved_globals kept_;
    int16_t resources_ = -1;
};

TEST_P(EffectGolden, PixelsTokensAndUndoAreAsPinned) {
    const golden_row& r = GetParam();
    ASSERT_NO_FATAL_FAILURE(build(r.on));
    const int16_t id = scripts_.compile(r.line);
    ASSERT_GE(id, 0) << r.line;
    expect_road("the token road", r.pixels, r.tokens, r.steps,
                [&] { EXPECT_TRUE(play_script_now(id, chain_kind_script)); });

    ASSERT_NO_FATAL_FAILURE(build(r.on));
    bool shown = false;
    if (r.dialog != 0)
        dialog_answers::when_shown(r.dialog, [&](WindowPtr dialog) {
            shown = true;
            r.answer(dialog);
        });
    if (r.menu == menu_road::same) {
        expect_road("the menu road", r.pixels, r.tokens, r.steps, [&] { choose(r.guid); });
    } else {
        expect_road("the menu road, which does nothing", hash_of(doc_), "", 0, [&] { choose(r.guid); });
    }
    EXPECT_EQ(shown, r.dialog != 0);

    // What a run recorded, played back on the fixture, makes the same document.
    const std::string tokens = r.tokens;
    if (tokens.empty()) return;
    ASSERT_NO_FATAL_FAILURE(build(r.on));
    std::vector<uint8_t> recorded;
    for (size_t i = 0; i + 1 < tokens.size(); i += 2)
        recorded.push_back(uint8_t(std::stoul(tokens.substr(i, 2), nullptr, 16)));
    const int16_t replay = int16_t(id + 200);
    stored_scripts::store_raw(scripts_.ref, replay, recorded);
    EXPECT_TRUE(play_script_now(replay, chain_kind_script));
    EXPECT_EQ(hash_of(doc_), r.pixels) << "the recorded tokens played back; now " << hex_of(hash_of(doc_)) << "ull";
}

INSTANTIATE_TEST_SUITE_P(Operations, EffectGolden, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<golden_row>& info) {
                             return std::string(info.param.name);
                         });

} // namespace effect_golden
