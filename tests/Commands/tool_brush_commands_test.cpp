// The tool and brush commands run through their GUIDs: tools and draw styles, the tool key mode, brush
// size steps, opacity presets, the brush toggles, their guards, and the entries that do nothing; the
// positions of the whole GUID catalogue; the Delete Variant and colour layout item states.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

#include "AppShell/brush_engine_options.h"
#include "Base/general_prefs.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Base/fixed_exp_log.h"
#include "BrushControls/brush_controls_state.h"
#include "BrushControls/brush_setting_commands.h"
#include "BrushControls/brush_size_opacity.h"
#include "BrushLab/brush_lab_commands.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_method_state.h"
#include "Brushes/brush_variant.h"
#include "Brushes/variant_swap.h"
#include "Commands/catalogue_tools_brushes.h"
#include "CommandRegistry/command_state.h"
#include "Commands/effect_catalogue.h"
#include "Commands/guid_catalogue.h"
#include "Commands/menu_item_states.h"
#include "Controls/element_ids.h"
#include "Pictures/layer_property_fields.h"
#include "support/layer_script_support.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_start.h"
#include "command_test_support.h"
#include "support/recording_widget.h"
#include "support/saved_globals.h"

namespace {

// A radius as the size controls keep it: through the logarithm the Brush Size slider shows.
float held_radius(float radius) {
    // 10.0 becomes the 16.16 fixed-point number 655360 before the logarithm. The way there and
    // back can lose a little, so expected sizes go through the same conversion instead of being
    // compared as plain numbers.
    return float(fixed_exp(fixed_log(int32_t(radius * 65536.0 + 0.5))) / 65536.0);
}

using namespace commandtest;

// A mask for the first word of the platform flags; the tests set and read this bit alone and leave
// its neighbours as they are.
constexpr uint32_t kOptionBit = 8;

// What the commands of this catalogue may change; two snapshots differ when any of it changed.
struct brush_state {
    uint8_t key_mode, align, auto_build, stroke_data, draw_style;
    int16_t tool;
    // Compared by address: another document counts as a change, an edit inside the same document
    // does not.
    canvas* document;
    uint32_t flags0, flags1;
    int32_t layer_opacity;
    float size;
    int32_t opacity;
    std::vector<uint8_t> variant;

    // The initialiser goes by position, so its values must stay in the order in which the fields
    // are declared.
    static brush_state now() {
        brush_state s{tool_key_mode,
                      align_to_path_toggle,
                      auto_build_brush,
                      use_stroke_data,
                      brush_draw_style,
                      current_tool_kind,
                      current_canvas,
                      get_platform_flags(0),
                      get_platform_flags(1),
                      layer_opacity_value,
                      displayed_brush_size,
                      displayed_brush_opacity(),
                      {}};
        // The variant is copied as raw bytes, so a change to any of its fields shows up without a
        // list of them here.
        const auto* bytes = reinterpret_cast<const uint8_t*>(&current_variant);
        s.variant.assign(bytes, bytes + sizeof(BrushVariant));
        return s;
    }
    bool operator==(const brush_state&) const = default;
};

// One recorded token, reduced to what the tests compare. The slot comes from the token's extra
// field, and the value stays 0 for opcodes other than the long and short values.
struct value_token {
    uint16_t opcode;
    uint16_t slot;
    int32_t value;
};

// Gives each test the program's GUID table, a known starting state and a running script recorder.
// A test sets the globals it needs, calls choose(), compares the globals or a brush_state, and
// calls recorded() last, because that ends the recording.
class ToolBrushCommands : public CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();
        // The scoped table sits in an optional so that it can begin here and end in TearDown,
        // before the base class cleans up.
        program_table_.emplace(&guid_command_table());
        // Taken before anything below is changed, since TearDown restores the platform flags from
        // this snapshot; kept_ looks after the other globals.
        saved_ = brush_state::now();
        kept_.keep(current_variant, general_prefs, tool_key_mode, align_to_path_toggle, auto_build_brush,
                   use_stroke_data, brush_draw_style, current_tool_kind, current_canvas, layer_opacity_value,
                   displayed_brush_size);
        // Tests start with no document, no tool, the key mode off and a size step of 1, and state
        // only what differs from that.
        current_canvas = nullptr;
        current_tool_kind = tool_kind_none;
        tool_key_mode = 0;
        general_prefs.set_f32(prefs_offset::brush_size_step, 1.0f);
        scripts_.start("tool_brush_commands");
        recorder_ = scripts_.start_recorder(&script_id_);
    }
    void TearDown() override {
        // Null when recorded() has already closed the recorder, which must not be disposed of
        // twice.
        if (recorder_) {
            EXPECT_EQ(dispose_session(recorder_), noErr);
        }
        scripts_.stop();
        kept_.put_back();
        // Full masks put back every bit of both flag words, whichever of them a command touched.
        set_platform_flags(~0u, saved_.flags0, ~0u, saved_.flags1);
        program_table_.reset();
        CommandTest::TearDown();
    }

    // Chooses the command as a menu does: an active record pointing to a key-down event with the keys.
    static void choose(const char* guid, uint8_t active = 1, uint16_t modifiers = 0) {
        event_record event{};
        event.kind = 3;
        event.modifiers = modifiers;
        menu_item_record record;
        record.active = active;
        record.menu_id = 1;
        record.item = 1;
        // The record holds only the address of the local event, so it is good for the length of
        // this call and no longer.
        record.value = reinterpret_cast<uintptr_t>(&event);
        run_command_by_guid(guid, &record);
    }

    // The long and short values recorded so far; the recorder is closed by the first call.
    std::vector<value_token> recorded() {
        // The recorder has to be closed before its script is opened for reading. Setting the
        // pointer to null lets a second call read the same script again and tells TearDown that
        // nothing is left to close.
        if (recorder_) {
            EXPECT_EQ(dispose_session(recorder_), noErr);
            recorder_ = nullptr;
        }
        std::vector<value_token> tokens;
        script_session* s = open_session(session_kind_resource_chain, script_id_, chain_kind_script, nullptr);
        if (!s) return tokens;
        script_token t{};
        // Each pass reads one header and then has to consume that token's payload exactly, or the
        // next header would be read from the middle of the data.
        while (session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token) == session_read_ok) {
            value_token v{t.opcode, t.extra, 0};
            if (t.opcode == opcode_long_value) {
                session_get_bytes(s, &v.value, 4, script_data_fixed);
            } else if (t.opcode == opcode_short_value) {
                // Read into a 16-bit local and then widened, so that a negative short keeps its
                // sign; reading two bytes straight into the 32-bit value would fill only half of
                // it.
                int16_t value = 0;
                session_get_bytes(s, &value, 2, script_data_short);
                v.value = value;
            } else if (!skip_token_payload(s, &t)) {
                // A payload that cannot be skipped leaves the reading position unknown, so reading
                // ends with the tokens found so far.
                break;
            }
            tokens.push_back(v);
        }
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);
        return tokens;
    }

    std::optional<ScopedGuidCommandTable> program_table_;
    brush_state saved_{};
    saved_globals kept_;
    pictest::layer_scripts scripts_;
    script_session* recorder_ = nullptr;
    // Filled in by start_recorder and used by recorded() to open the same script.
    int16_t script_id_ = -1;
};

// The same two GUIDs act on the option bit while the key mode is on and leave it alone while it is
// off. The inactive rows show that the bit changes only for an active record, whereas the flip
// itself works without one.
TEST_F(ToolBrushCommands, ToolKeyModeFlipsAndDecidesWhatTheTwoKeyCommandsDo) {
    struct row {
        const char* what;
        uint8_t mode;
        const char* guid;
        uint8_t active;
        uint32_t option_before;
        uint32_t option_after;
        uint8_t mode_after;
    };
    // The row that starts from 7 tells a logical flip from a flipped low bit: any nonzero mode
    // becomes 0, while 7 with its low bit flipped would be 6.
    const row rows[] = {
        {"flip from 0", 0, kGuidFlipToolKeyMode, 1, 0, 0, 1},
        {"flip from 1", 1, kGuidFlipToolKeyMode, 1, 0, 0, 0},
        {"flip from another value", 7, kGuidFlipToolKeyMode, 1, 0, 0, 0},
        {"flip needs no active record", 0, kGuidFlipToolKeyMode, 0, 0, 0, 1},
        {"key mode clears the option", 1, kGuidToolsSelectionAdjuster, 1, kOptionBit, 0, 1},
        {"key mode sets the option", 1, kGuidKeyModeOption, 1, 0, kOptionBit, 1},
        {"inactive: option stays clear", 1, kGuidKeyModeOption, 0, 0, 0, 1},
        {"inactive: option stays set", 1, kGuidToolsSelectionAdjuster, 0, kOptionBit, kOptionBit, 1},
        {"no key mode: option untouched", 0, kGuidKeyModeOption, 1, 0, 0, 0},
        {"no key mode: a tool instead", 0, kGuidToolsSelectionAdjuster, 1, kOptionBit, kOptionBit, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Both the mode and the bit are set afresh for each row, so no row depends on what the one
        // before it left behind.
        tool_key_mode = r.mode;
        set_platform_flags(kOptionBit, r.option_before, 0, 0);
        choose(r.guid, r.active);
        EXPECT_EQ(get_platform_flags(0) & kOptionBit, r.option_after);
        EXPECT_EQ(tool_key_mode, r.mode_after);
    }
    tool_key_mode = 0;
    choose(kGuidFlipToolKeyMode);
    choose(kGuidFlipToolKeyMode);
    EXPECT_EQ(tool_key_mode, 0);
}

TEST_F(ToolBrushCommands, BrushToolsDrawFreehandAndTheLineBrushStraight) {
    struct row {
        const char* guid;
        uint8_t style_before;
        uint8_t style;
    };
    // Each row starts from the opposite style, so a command that did nothing would fail.
    const row rows[] = {
        {kGuidToolsBrush, 0, 1},  {kGuidToolsRubberStamp, 0, 1},         {kGuidToolsCloner, 0, 1},
        {kGuidToolsEraser, 0, 1}, {kGuidToolsBrushNoStrokeMarker, 1, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.guid);
        brush_draw_style = r.style_before;
        // Must exist before the command runs in order to hear the values it sends to the element.
        element_listener style_element(kElementBrushDrawStyle);
        choose(r.guid, 0); // these commands test no guard
        EXPECT_EQ(brush_draw_style, r.style);
        EXPECT_EQ(style_element.heard().value16, r.style);
        // The setter shows it redrawn, the command shows it again without a redraw.
        EXPECT_EQ(style_element.heard().redraw_flags.back(), false);
    }
}

TEST_F(ToolBrushCommands, BrushSizeStepsStayWithinOneAnd750AndRecordTheShownSize) {
    struct row {
        const char* what;
        const char* guid;
        float size;
        float step;
        float expected;
    };
    // The limits apply to the result of the step: 749.5 + 1 = 750.5 is held at 750, 1.2 - 1 = 0.2
    // is raised to 1, and 2000 - 1 = 1999 comes down to 750, far more than one step.
    const row rows[] = {
        {"up", kGuidBrushesLargerBrush, 10.0f, 1.0f, 11.0f},
        {"up to the largest", kGuidBrushesLargerBrush, 749.5f, 1.0f, 750.0f},
        {"up from the largest", kGuidBrushesLargerBrush, 750.0f, 5.0f, 750.0f},
        {"down", kGuidBrushesSmallerBrush, 10.0f, 2.5f, 7.5f},
        {"down to the smallest", kGuidBrushesSmallerBrush, 1.2f, 1.0f, 1.0f},
        {"down from past the largest", kGuidBrushesSmallerBrush, 2000.0f, 1.0f, 750.0f},
    };
    std::vector<int32_t> expected_tokens;
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        current_variant.radius = r.size;
        general_prefs.set_f32(prefs_offset::brush_size_step, r.step);
        choose(r.guid);
        EXPECT_FLOAT_EQ(current_variant.radius, held_radius(r.expected));
        EXPECT_FLOAT_EQ(displayed_brush_size, held_radius(r.expected));
        // The script is expected to hold the size after its trip through the logarithm, as a
        // rounded 16.16 number, and not the plain result in the table.
        expected_tokens.push_back(static_cast<int32_t>(held_radius(r.expected) * 65536.0 + 0.5));
    }
    ASSERT_NE(preview_variant_swap, nullptr); // made by the first step and kept
    std::vector<int32_t> sizes;
    // Only the long values in slot 105 are compared, in the order of the rows; a clamped step is
    // recorded too, even from 750 to 750.
    for (const value_token& t : recorded())
        if (t.opcode == opcode_long_value && t.slot == 105) sizes.push_back(t.value);
    EXPECT_EQ(sizes, expected_tokens);
}

TEST_F(ToolBrushCommands, ABrushSizeStepThatIsNoPositiveNumberChangesNothing) {
    // NaN is in the list because every ordered comparison with it is false, so a test for step <=
    // 0 would let it pass; infinity is positive and needs a check of its own.
    for (float step : {0.0f, -3.0f, std::nanf(""), INFINITY}) {
        SCOPED_TRACE(step);
        current_variant.radius = 20.0f;
        general_prefs.set_f32(prefs_offset::brush_size_step, step);
        // Taken after the radius and the step are set, so only the two commands can make a
        // difference.
        const brush_state before = brush_state::now();
        choose(kGuidBrushesLargerBrush);
        choose(kGuidBrushesSmallerBrush);
        EXPECT_TRUE(brush_state::now() == before);
    }
    EXPECT_TRUE(recorded().empty());
}

TEST_F(ToolBrushCommands, BrushSizeStepsGoToTheSwapTargetWhileItHasOne) {
    // This first step is needed only for its side effect: without it there may be no swap object
    // to give a target to.
    choose(kGuidBrushesLargerBrush); // makes the swap
    ASSERT_NE(preview_variant_swap, nullptr);
    BrushVariant target;
    target.radius = 30.0f;
    // An inactive swap is allowed to refuse the target, so a false result counts as a failure only
    // while the swap is active.
    ASSERT_TRUE(variant_swap_set_target(preview_variant_swap, &target) || !preview_variant_swap->active);
    // The controls show the home size, as they do once a variant is applied.
    current_variant.radius = 5.0f;
    // The shown sizes are logarithms of 16.16 numbers, so radius 5 goes in as the logarithm of
    // 327680.
    shown_size = fixed_log(5 * 65536);
    target_shown_size = fixed_log(30 * 65536);
    choose(kGuidBrushesLargerBrush);
    // With the step of 1 from SetUp the target goes from 30 to 31, while the variant in use keeps
    // its radius of 5.
    EXPECT_FLOAT_EQ(target.radius, held_radius(31.0f));
    EXPECT_FLOAT_EQ(current_variant.radius, held_radius(5.0f));
    // The swap object outlives this test and the target is a local, so the pointer has to be taken
    // back before the function returns.
    variant_swap_set_target(preview_variant_swap, nullptr);
}

// One preset command has three outcomes, chosen by the current tool: the brush opacity, the layer
// opacity or nothing. Each part clears the values first, so what it finds afterwards comes from
// its own command.
TEST_F(ToolBrushCommands, OpacityPresetsByToolKind) {
    const char* const presets[] = {
        kGuidOpacity10, kGuidOpacity20, kGuidOpacity30, kGuidOpacity40, kGuidOpacity50,
        kGuidOpacity60, kGuidOpacity70, kGuidOpacity80, kGuidOpacity90, kGuidOpacity100,
    };
    std::vector<int32_t> brush_tokens;
    for (int i = 0; i < 10; ++i) {
        const int16_t percent = static_cast<int16_t>(10 * (i + 1));
        SCOPED_TRACE(percent);
        // For 10 percent this is 0.1 * 65536 + 0.5 = 6554.1, cut to 6554; the command must round
        // the same way for the comparisons below to hold.
        const auto fixed = static_cast<int32_t>(static_cast<float>(percent) * 0.01f * 65536.0 + 0.5);

        // A brush tool: the brush's opacity, shown, applied and recorded.
        current_tool_kind = tool_kind_brush;
        current_variant.opacity = 0.0f;
        layer_opacity_value = 0;
        {
            // The inner block ends this listener before the layer part begins.
            element_listener opacity_element(kElementBrushOpacity);
            choose(presets[i]);
            EXPECT_EQ(opacity_element.heard().value32, fixed);
        }
        EXPECT_FLOAT_EQ(current_variant.opacity, static_cast<float>(fixed / 65536.0));
        EXPECT_EQ(layer_opacity_value, 0);
        brush_tokens.push_back(fixed);

        // The layer tool: the layer opacity field, not the brush.
        current_tool_kind = tool_kind_layer_adjuster;
        current_variant.opacity = 0.0f;
        {
            element_listener field(kElementFloaterOpacity);
            choose(presets[i]);
            // The layer value is the fixed-point ratio of the percentage to 100, taken from the
            // same function and not from the float product used for the brush.
            EXPECT_EQ(field.heard().value32, fixed_ratio(percent, 100));
        }
        EXPECT_EQ(layer_opacity_value, fixed_ratio(percent, 100));
        EXPECT_EQ(current_variant.opacity, 0.0f);

        // Any other tool: nothing.
        current_tool_kind = tool_kind_lasso;
        layer_opacity_value = 0;
        const brush_state before = brush_state::now();
        choose(presets[i]);
        EXPECT_TRUE(brush_state::now() == before);
    }
    EXPECT_EQ(brush_tokens.back(), 65536); // 100 percent is exactly 1.0
    std::vector<int32_t> opacities;
    // Only the brush part added to the expected list, so equality also shows that the layer and
    // lasso choices recorded no long value in slot 2.
    for (const value_token& t : recorded())
        if (t.opcode == opcode_long_value && t.slot == 2) opacities.push_back(t.value);
    EXPECT_EQ(opacities, brush_tokens);
}

TEST_F(ToolBrushCommands, TogglesFlipTheirSettingAndGuardedOnesNeedAnActiveRecord) {
    struct row {
        const char* what;
        const char* guid;
        // Points at the live global or variant field, so the loop can set it and read it back
        // without knowing which setting it is.
        uint8_t* flag;
        uint8_t active;
        bool flips;
    };
    const row rows[] = {
        {"align to path", kGuidBrushesAlignToPath, &align_to_path_toggle, 0, true},
        {"use clone colour", kGuidBrushesUseCloneColor, &current_variant.clone_sample, 1, true},
        {"use clone colour, inactive", kGuidBrushesUseCloneColor, &current_variant.clone_sample, 0, false},
        {"auto build", kGuidToggleAutoBuildBrush, &auto_build_brush, 0, true},
        {"use stroke data", kGuidStrokesUseStrokeData, &use_stroke_data, 0, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Both starting values are tried, so a command that merely sets or clears its flag would
        // fail one of them.
        for (uint8_t start : {0, 1}) {
            *r.flag = start;
            choose(r.guid, r.active);
            EXPECT_EQ(*r.flag, r.flips ? 1 - start : start);
        }
    }
    // The two brush switches leave their command groups as they now stand.
    auto_build_brush = 0;
    // From 0 the first choice switches the setting on and the group must read 1; the second
    // switches it off and the group must follow back to 0.
    choose(kGuidToggleAutoBuildBrush);
    EXPECT_EQ(command_enabled_status(command_group_auto_build_brush), 1);
    choose(kGuidToggleAutoBuildBrush);
    EXPECT_EQ(command_enabled_status(command_group_auto_build_brush), 0);
    use_stroke_data = 1;
    choose(kGuidStrokesUseStrokeData);
    EXPECT_EQ(command_enabled_status(command_group_use_stroke_data), 0);
}

TEST_F(ToolBrushCommands, CommandsThatRefuseOrNeedADocumentChangeNothing) {
    // Without a document the brush lab backgrounds have nothing to act on; the others' owners refuse.
    const char* const guids[] = {
        kGuidBrushLabCanvasNone,
        kGuidBrushLabCanvasColor,
        kGuidBrushLabCanvasCheckeredBox,
        kGuidBrushLabCanvasPattern,
        kGuidBrushLabCanvasSelectColor,
        kGuidSetBrushLabBackgroundImage,
        kGuidFileClone,
        kGuidFileQuickClone,
        kGuidFileCloneSourceFile,
        kGuidBrushLibraryRestoreDefaultVariant,
        kGuidBrushLibraryRestoreAllDefaultVariants,
        kGuidBrushLibraryImportBrushLibrary,
        kGuidBrushesDeleteVariant,
        kGuidApplyQuickClone,
        kGuidResetUnderpainting,
        kGuidApplyUnderpainting,
    };
    const brush_state before = brush_state::now();
    for (const char* guid : guids) {
        SCOPED_TRACE(guid);
        // The record is active and its event has modifier bits set, so neither an inactive record
        // nor missing keys can be the reason why nothing happens.
        choose(guid, 1, 0x100 | 0x800);
        // A record that carries no event holds no keys.
        menu_item_record bare;
        bare.active = 1;
        // Called directly, because choose() always attaches an event; a GUID without a handler is
        // passed over.
        if (command_handler handler = command_handler_of_guid(guid)) handler(&bare);
        EXPECT_TRUE(brush_state::now() == before);
    }
    EXPECT_TRUE(recorded().empty());
}

TEST_F(ToolBrushCommands, EntriesThatDoNothingChangeNothingAndRecordNothing) {
    const int16_t positions[] = {
        11,  12,  13,  15,  16,  19,  20,  25,  27,  29,  40,  42,  48,  50,  51,  55,  56,  58,
        59,  65,  66,  68,  69,  70,  82,  89,  90,  102, 104, 106, 107, 109, 111, 112, 116, 117, 118, 119,
        120, 122, 123, 124, 125, 126, 127, 128, 134, 138, 139, 141, 146, 152, 153, 159, 167,
        168, 169, 183, 184, 188, 193, 194, 195, 196, 197, 199, 202, 203, 204, 205, 206, 212, 213,
        214, 216, 217, 218, 219, 220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 232, 235, 236, 237, 238,
        239, 241, 246, 247, 249, 251, 253, 254, 256, 257, 258, 259, 262, 263, 264, 266, 267, 268, 269,
        271, 272, 273, 274, 275, 277, 278, 279, 280, 283, 285, 287, 288, 290, 291, 307, 314, 316, 317,
        318, 319, 320, 321, 322, 323, 324, 325, 329, 332, 333, 334, 335, 336, 337, 338, 339, 340, 341, 342,
        343, 344, 345, 346, 347, 348, 349, 350, 351, 352, 353, 354, 360, 361, 363, 364, 367, 369, 370, 373,
        375, 376, 377, 386, 387, 388, 389, 422, 424, 425, 426, 427, 428, 429, 430, 431,
    };
    // The set makes the lookup for each catalogue row cheap and drops repeats, so a position
    // listed twice would make the count at the end fall short.
    const std::set<int16_t> inert(std::begin(positions), std::end(positions));
    const brush_state before = brush_state::now();
    int seen = 0;
    for (const catalogue_row& row : tool_brush_catalogue()) {
        if (!inert.count(row.position)) continue;
        SCOPED_TRACE(row.position);
        ++seen;
        // An entry that does nothing must still have a handler; a null one stops the test here.
        ASSERT_NE(row.row.handler, nullptr);
        choose(row.row.guid);
        EXPECT_TRUE(brush_state::now() == before);
    }
    // Without this count, a listed position that is missing from the catalogue would go unnoticed,
    // since the loop only visits rows that exist.
    EXPECT_EQ(seen, static_cast<int>(std::size(positions)));
    EXPECT_TRUE(recorded().empty());
}

// The lookup does not fold case: callers must spell a GUID as the table does, and any other
// spelling gives a null handler.
TEST_F(ToolBrushCommands, GuidsFindTheirEntryOnlyInTheirOwnLetterCase) {
    EXPECT_NE(command_handler_of_guid(kGuidArrangePalettesSaveLayout), nullptr);
    EXPECT_EQ(command_handler_of_guid("FF713CC4-FC58-4E00-9E36-4BAC1777E859"), nullptr);
    EXPECT_EQ(command_handler_of_guid("6eefa212-dd7e-45cf-bc0f-9dcf509b63c3"), nullptr);
}

// Every position the four catalogues and the effects' rows fill appears once, within the table, with a
// GUID no other row has; the table holds them in position order. Positions not yet filled are allowed.
TEST(GuidCatalogues, PositionsAndGuidsAreUnique) {
    std::set<int16_t> positions;
    std::set<std::string> guids;
    // Rows are kept by address, so the catalogues have to refer to storage that outlives the loop
    // below.
    std::vector<const catalogue_row*> rows;
    for (auto catalogue : {tool_brush_catalogue(), document_catalogue(), editing_catalogue(),
                           colour_library_catalogue(), effect_catalogue()}) {
        for (const catalogue_row& row : catalogue) {
            SCOPED_TRACE(row.position);
            EXPECT_GE(row.position, 0);
            EXPECT_LT(row.position, kGuidCommandCount);
            EXPECT_TRUE(positions.insert(row.position).second) << "position used twice";
            // Thirty-two hexadecimal digits and four hyphens, without braces.
            EXPECT_EQ(std::strlen(row.row.guid), 36u);
            EXPECT_TRUE(guids.insert(row.row.guid).second) << row.row.guid << " used twice";
            rows.push_back(&row);
        }
    }
    // The catalogues come one after another, so their rows are sorted into one sequence by
    // position before they are compared with the table.
    std::sort(rows.begin(), rows.end(),
              [](const catalogue_row* a, const catalogue_row* b) { return a->position < b->position; });
    const auto entries = guid_command_table().Entries();
    // Fatal on a mismatch, because the loop below uses one index for both lists. The comparison
    // goes by rank, so rows at positions 3 and 5 with nothing at 4 are simply neighbours.
    ASSERT_EQ(entries.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(entries[i].guid, rows[i]->row.guid) << rows[i]->position;
}

// Calls the state procedures directly on a menu with a single item and then reads that item's mark
// and enabled state. Because the item is shared by all calls, a test has to put it into a known
// state or rely on the procedure to overwrite it.
class BrushItemStates : public CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();
        menu_ = make_menu(4701, {"item"});
    }
    void run(state_procedure procedure, const char* guid, uint8_t active = 1) {
        menu_item_record record;
        record.active = active;
        record.menu_id = 4701;
        record.item = 1;
        // Here the value is a reference to the command the item stands for, not the address of an
        // event as in choose() above.
        record.value = command_item_reference(known_command(guid));
        procedure(&record);
    }
    bool marked() const { return get_menu_item_mark(menu_, 1) != 0; }
    MenuHandle menu_ = nullptr;
    saved_globals kept_{general_prefs};
};

TEST_F(BrushItemStates, ColourLayoutItemsAreMarkedByTheLayoutAlsoWhileModal) {
    struct row {
        uint8_t bits;
        bool standard, compact;
    };
    // The two bits are read together: 0x00 marks the standard item, 0x20 the compact one, and with
    // 0x40 set neither is marked, whatever 0x20 says.
    const row rows[] = {{0x00, true, false}, {0x20, false, true}, {0x40, false, false}, {0x60, false, false}};
    for (const row& r : rows) {
        for (uint8_t modal : {0, 1}) {
            SCOPED_TRACE(testing::Message() << int(r.bits) << " modal " << int(modal));
            g_app.menus_modal = modal;
            // Only the two layout bits are replaced: options of 0xFF with 0x20 chosen become 0x9F
            // | 0x20 = 0xBF.
            general_prefs.set_u8(
                prefs_offset::options,
                static_cast<uint8_t>((general_prefs.u8(prefs_offset::options) & ~0x60) | r.bits));
            run(condition_rule_state, kGuidColorStandardColors);
            EXPECT_EQ(marked(), r.standard);
            // This uses the same menu item, so for bits 0x00 the procedure must also remove the
            // mark that the standard command has just set.
            run(condition_rule_state, kGuidColorCompactColors);
            EXPECT_EQ(marked(), r.compact);
        }
    }
    // An inactive record leaves the mark as it was.
    g_app.menus_modal = 0;
    // Layout bits of 0 would mark the standard item for an active record, so an item that stays
    // unmarked shows that the inactive record was ignored.
    general_prefs.set_u8(prefs_offset::options, 0);
    check_menu_item(menu_, 1, 0);
    run(condition_rule_state, kGuidColorStandardColors, 0);
    EXPECT_FALSE(marked());
}

TEST_F(BrushItemStates, DeleteVariantIsDisabledWhileTheVariantHasNoFileAlsoWhileModal) {
    for (uint8_t modal : {0, 1}) {
        g_app.menus_modal = modal;
        // Enabled again on each pass, so that the disabled state found below comes from this call
        // and not from the previous one.
        enable_menu_item(menu_, 1);
        run(delete_variant_state, kGuidBrushesDeleteVariant);
        EXPECT_FALSE(is_menu_item_enabled(menu_, 1)) << int(modal);
    }
}

// No brush lab background is in use while the brush lab is not open: the items take the default state
// and lose any mark, except while a modal dialog holds the menus or the record is inactive.
TEST_F(BrushItemStates, BrushLabBackgroundItemsAreUnmarkedOutsideModalState) {
    struct row {
        uint8_t modal, active;
        bool enabled, marked;
    };
    // The item starts disabled and marked, the reverse of the default state. Only the first row,
    // not modal and active, ends enabled and unmarked; the other two keep the starting state and
    // so show that the procedure left the item alone.
    const row rows[] = {{0, 1, true, false}, {1, 1, false, true}, {0, 0, false, true}};
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "modal " << int(r.modal) << " active " << int(r.active));
        g_app.menus_modal = r.modal;
        disable_menu_item(menu_, 1);
        check_menu_item(menu_, 1, 1);
        run(brush_lab_background_state<42>, kGuidBrushLabCanvasNone, r.active);
        EXPECT_EQ(is_menu_item_enabled(menu_, 1), r.enabled);
        EXPECT_EQ(marked(), r.marked);
    }
}

} // namespace
