// Every named command id with a case, run through dispatch_named_command with a control that holds every
// kind of value and with a menu item, in three states: no document; a document with a pixel layer and a
// selection; a modal dialog up. Each row's outcome: runs (a setting, an element, the variant or the
// document changed) or still (nothing changed: an empty case, or an operation whose owner is not built
// yet refusing). The closing note counts the outcomes; later work turns still rows into runs.
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AppShell/named_command_services.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "BrushControls/brush_controls_state.h"
#include "BrushControls/brush_setting_commands.h"
#include "Brushes/brush_choice_commands.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_state.h"
#include "Color/current_color_set.h"
#include "Color/color_set_commands.h"
#include "Color/color_set_options.h"
#include "Color/current_colors.h"
#include "Color/underpainting.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/named_command_dispatcher.h"
#include "Controls/alerts.h"
#include "Controls/command_names.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/tracing_paper.h"
#include "DocumentWindows/view_setting_commands.h"
#include "EditOps/fill_tool_settings.h"
#include "Libraries/material_choices.h"
#include "Pictures/floater_display_options.h"
#include "Pictures/layer_creation.h"
#include "Pictures/layer_named_commands.h"
#include "Pictures/layer_tree.h"
#include "Pictures/layer_property_fields.h"
#include "Pictures/picture.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_palette_controls.h"
#include "Scripts/undo_record.h"
#include "Selections/selection_state.h"
#include "Selections/selection_tool_settings.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_tool_prefs.h"
#include "Shapes/shape_tool_settings.h"
#include "Strokes/autopaint_playback.h"
#include "Text/text_tool_settings.h"
#include "WetMedia/mixer_pad.h"
#include "WetMedia/mixer_palette.h"
#include "command_test_support.h"
#include "support/engine_test_setup.h"
#include "support/layer_frame.h"
#include "support/pstring.h"
#include "support/recording_widget.h"

namespace {

using namespace commandtest;

// Answers every query, so that each case shape finds its kind of value.
class any_control : public palette_obj {
  public:
    // The control reports itself as a slider, yet the overrides below answer yes to each Has
    // query, so a case that asks for a number, an index, a state or text gets one from the same
    // object.
    any_control() : palette_obj(palette_kind_slider) {}
    bool HasValue32() const override { return true; }
    bool HasIndex() const override { return true; }
    bool HasState() const override { return true; }
    bool HasText() const override { return true; }
    // Needs more than 16 bits: a case that kept only the low half would see 0x8000 instead of
    // 0x18000. It also differs from the 1 that the index and state give.
    int32_t GetValue32() const override { return 0x18000; }
    int16_t GetIndex() const override { return 1; }
    int16_t GetState() const override { return 1; }
    // Writes a Pascal string, the length byte 1 and then one character with no terminating zero,
    // so the caller's buffer must hold at least two bytes.
    void GetText(StringPtr out) const override {
        out[0] = 1;
        out[1] = 'x';
    }
};

// Appends the object's raw bytes, so T should be plain data. A pointer contributes its address and
// not what it points to, and any padding inside a struct is compared along with its fields.
template <class T> void append_bytes(std::vector<uint8_t>* out, const T& value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    out->insert(out->end(), p, p + sizeof(T));
}

// What the cases may change, apart from the elements' broadcasts.
std::vector<uint8_t> settings_bytes() {
    // The order of the pieces carries no meaning, since the result is only compared with another
    // call's result. A setting left out here can change without its row counting as run, so a case
    // that writes a new setting needs that setting added.
    std::vector<uint8_t> out;
    const auto* v = reinterpret_cast<const uint8_t*>(&current_variant);
    // Copies the variant only up to definition_reader. That member and whatever follows it stay
    // out of the comparison.
    out.insert(out.end(), v, v + offsetof(BrushVariant, definition_reader));
    append_bytes(&out, g_text_tool);
    append_bytes(&out, g_paint_bucket);
    append_bytes(&out, g_crop_tool);
    append_bytes(&out, g_magic_wand);
    append_bytes(&out, g_perspective);
    const underpainting_state& up = underpainting();
    // The casts give the braced list a single element type, which the range loop needs to deduce
    // it. The fields are picked one by one here instead of copying the whole struct.
    for (int32_t x : {up.smart_blur, up.edge_amount, int32_t(up.style), int32_t(up.edge_type_chosen)})
        append_bytes(&out, x);
    append_bytes(&out, g_material_scales);
    append_bytes(&out, mixer_brush_size);
    append_bytes(&out, g_mixer_pad.tool_kind);
    append_bytes(&out, g_mixer_pad.scale);
    append_bytes(&out, g_shape_tool);
    const autopaint_playback_settings& a = *get_playback_settings();
    for (int32_t x : {a.randomness, a.pressure, a.length, a.direction, a.size, a.stroke_number})
        append_bytes(&out, x);
    for (uint8_t x : {a.pressure_random, a.length_random, a.direction_random})
        append_bytes(&out, x);
    append_bytes(&out, color_slider_components);
    for (uint8_t x : {g_color_set.locked, floater_show_marquee, drop_with_mask, align_to_path_toggle,
                      auto_select_layer_option, rubber_stamp_mode(), eraser_mode(), grid_recentre_pending,
                      g_app.help_page_pending, playback_paused, single_step})
        append_bytes(&out, x);
    for (int32_t x : {layer_opacity_value, shape_line_width_value, displayed_brush_size_log(),
                      displayed_brush_opacity(), displayed_brush_grain()})
        append_bytes(&out, x);
    for (int16_t x : {get_palette_layout_index(), zoom_popup_index(), selection_mode(), wand_selection_mode(),
                      get_brush_submethod(), selection_drawing_mode})
        append_bytes(&out, x);
    // Only the primary colour is compared, although the fixture saves and restores the secondary
    // one as well.
    append_bytes(&out, primary_color());
    // Both clone entries are compared as pointers: choosing another source counts as a change,
    // altering the contents of the same source does not.
    append_bytes(&out, clone_source_document);
    append_bytes(&out, clone_source);
    return out;
}

std::vector<uint8_t> document_bytes() {
    std::vector<uint8_t> out;
    canvas* c = current_canvas;
    // Without a canvas the result is empty, so a command that opens the first document or closes
    // the last one shows up as a difference in length.
    if (!c) return out;
    append_bytes(&out, c->zoom);
    append_bytes(&out, c->view_angle);
    append_bytes(&out, c->current_layer);
    // The children form a ring whose head lies in the canvas, so the walk ends on coming back to
    // the head, and an empty ring gives no steps. Only direct children are visited. Adding or
    // removing a layer changes the length of the result; pixel edits are not seen.
    for (list_node* n = c->children.next; n != &c->children; n = n->next) {
        // The cast relies on the list node sitting at the very start of picture.
        auto* layer = reinterpret_cast<picture*>(n);
        append_bytes(&out, layer->opacity);
        append_bytes(&out, layer->flags);
        append_bytes(&out, layer->bounds);
    }
    return out;
}

// The values index kStateNames and the first dimension of the counts in the test, so all three
// must keep the same order and size.
enum state { no_document, document_with_layer, modal_dialog };
const char* const kStateNames[] = {"no document", "document", "modal dialog"};

// One fixture object serves the whole catalogue. The test calls TearDown and SetUp itself between
// rows, so both must be repeatable, and whatever one sets up the other has to undo.
class NamedCommandCatalogue : public CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();
        // SetUp runs once per row, but the library is started once per process. The flag is set
        // only after a start without fatal failure, because the assertion returns first; a failed
        // start is therefore tried again by the next SetUp.
        static bool library_started = false;
        if (!library_started) {
            ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("namedcatalogue"));
            library_started = true;
        }
        // Held in an optional so that the table's scope opens after the base SetUp and closes
        // before the base TearDown, instead of lasting as long as the fixture.
        program_table_.emplace(&guid_command_table());
        reset_undo_pool_for_testing();
        set_alerts_silenced(true);
        frame_.start();
        // One listener per element id, so that a broadcast to whichever element is heard, even if
        // no byte in the two snapshots moves.
        for (int16_t id = 0; id < kElementIdCount; ++id)
            listeners_.push_back(std::make_unique<element_listener>(id));
    }
    void TearDown() override {
        // The listeners go first, so the closing of documents and the restoring of settings below
        // happen with none of them present.
        listeners_.clear();
        // The list is read afresh on each pass because closing shortens it; iterating over it
        // directly would use an iterator that the removal may invalidate. The pointer is taken
        // before the close, since it is still needed for the disposal.
        while (!open_document_list().empty()) {
            canvas* c = open_document_list().back();
            close_document_window(c);
            dispose_layer(c);
        }
        // These slots and the current canvas may still point at the documents disposed above, and
        // document_bytes would follow a stale current_canvas in the next row.
        for (canvas*& c : window_menu_documents)
            c = nullptr;
        current_canvas = nullptr;
        untitled_counter = 1;
        frame_.stop();
        tracing_paper_on = 0;
        clone_source_document = nullptr;
        clone_source = nullptr;
        restore_settings();
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
        program_table_.reset();
        CommandTest::TearDown();
    }

    void enter(state s) {
        if (s == document_with_layer) {
            // Only this state creates a document. The modal state has none, which is why its rows
            // share the expectations of the state without a document.
            ASSERT_TRUE(create_new_document(80, 60, 72.0, 1, 1, 1, 0x00FFFFFF, 0));
            picture* layer = create_layer_in_rect(current_canvas, 5, 5, 20, 20, false, false, 0xFF000000u);
            ASSERT_NE(layer, nullptr);
            layer->selected = 1;
            current_canvas->selection_active = 1;
        }
        // Both flags are written in every state, so a row without a dialog also clears what a
        // modal row left behind.
        g_app.menus_modal = s == modal_dialog ? 1 : 0;
        g_app.under_modal_dialog = s == modal_dialog ? 1 : 0;
    }

    // The total only grows while the listeners live, so two readings differ exactly when a
    // broadcast was heard between them.
    int heard() const {
        int n = 0;
        for (const auto& l : listeners_)
            n += static_cast<int>(l->heard().calls.size());
        return n;
    }

    // Runs the command by name (or, without a name, its case) and tells whether anything changed.
    bool runs(int16_t id, const char* name) {
        // All three readings must be taken before the command is sent. Writing a value equal to
        // the present one leaves them the same and counts as still.
        const std::vector<uint8_t> settings = settings_bytes();
        const std::vector<uint8_t> document = document_bytes();
        const int before = heard();
        any_control control;
        // Packs 960 in the high half and 2 in the low half, giving 0x03C00002. The direct call
        // further down passes the same two numbers separately, so both routes present the same
        // menu item.
        const uint32_t menu_value = (uint32_t(960) << 16) | 2;
        if (name) {
            dispatch_named_command(P(name), &control, menu_value, 0);
        } else {
            menu_item_record record;
            // Calls the case without the dispatcher. The id must have a case, which the test
            // checks before it gets here.
            named_command_case_of(id)(named_command_call{id, &control, 960, 2, 0, &record});
        }
        return settings_bytes() != settings || document_bytes() != document || heard() != before;
    }

    // Puts back what the cases change, so that each row starts from the same settings.
    void restore_settings() {
        // The three brush setters come before the variant is assigned, so whatever they write into
        // it is replaced by the saved copy.
        set_size_shown(size_log_, 0);
        set_brush_opacity(opacity_, 0);
        set_brush_grain(grain_, 0);
        current_variant = variant_;
        g_text_tool = text_;
        g_paint_bucket = bucket_;
        g_crop_tool = crop_;
        g_magic_wand = wand_;
        g_perspective = grid_;
        underpainting() = underpainting_;
        g_material_scales = scales_;
        mixer_brush_size = mixer_size_;
        g_mixer_pad.tool_kind = mixer_kind_;
        g_mixer_pad.scale = mixer_scale_;
        g_shape_tool = shapes_;
        shape_tool_prefs = shape_prefs_;
        default_shape_attributes = shape_defaults_;
        *get_playback_settings() = autopaint_;
        color_slider_components = rgb_;
        g_color_set.locked = locked_;
        floater_show_marquee = marquee_;
        drop_with_mask = drop_with_mask_;
        align_to_path_toggle = align_;
        auto_select_layer_option = auto_select_;
        // A pending request is cleared instead of restored, so it cannot carry over into the next
        // row.
        grid_recentre_pending = 0;
        playback_paused = paused_;
        single_step = single_step_;
        layer_opacity_value = layer_opacity_;
        shape_line_width_value = line_width_;
        set_palette_layout_index(layout_);
        set_zoom_popup_index(zoom_choice_);
        set_selection_mode(selection_mode_);
        set_wand_selection_mode(wand_mode_);
        set_brush_submethod(submethod_);
        selection_drawing_mode = drawing_mode_;
        set_rubber_stamp_mode(stamp_);
        set_eraser_mode(eraser_);
        set_primary_and_secondary_colors(primary_, secondary_);
    }

    layer_frame frame_;
    std::optional<ScopedGuidCommandTable> program_table_;
    std::vector<std::unique_ptr<element_listener>> listeners_;
    // The initialisers from here on run when the fixture is constructed, before the first SetUp.
    // The restarts between rows do not construct it again, so each restore goes back to the values
    // from before the first row.
    BrushVariant variant_ = current_variant;
    int32_t size_log_ = displayed_brush_size_log(), opacity_ = displayed_brush_opacity(),
            grain_ = displayed_brush_grain();
    text_tool_settings text_ = g_text_tool;
    paint_bucket_settings bucket_ = g_paint_bucket;
    crop_tool_settings crop_ = g_crop_tool;
    magic_wand_settings wand_ = g_magic_wand;
    perspective_grid_settings grid_ = g_perspective;
    underpainting_state underpainting_ = underpainting();
    material_scales scales_ = g_material_scales;
    int32_t mixer_size_ = mixer_brush_size;
    int32_t mixer_kind_ = g_mixer_pad.tool_kind;
    float mixer_scale_ = g_mixer_pad.scale;
    shape_tool_settings shapes_ = g_shape_tool;
    shape_tool_prefs_record shape_prefs_ = shape_tool_prefs;
    shape_layer shape_defaults_ = default_shape_attributes;
    autopaint_playback_settings autopaint_ = *get_playback_settings();
    rgb_components rgb_ = color_slider_components;
    uint8_t locked_ = g_color_set.locked, marquee_ = floater_show_marquee, drop_with_mask_ = drop_with_mask,
            align_ = align_to_path_toggle, auto_select_ = auto_select_layer_option, paused_ = playback_paused,
            single_step_ = single_step, stamp_ = rubber_stamp_mode(), eraser_ = eraser_mode();
    int32_t layer_opacity_ = layer_opacity_value, line_width_ = shape_line_width_value;
    int16_t layout_ = get_palette_layout_index(), zoom_choice_ = zoom_popup_index(),
            selection_mode_ = selection_mode(), wand_mode_ = wand_selection_mode(),
            submethod_ = get_brush_submethod(), drawing_mode_ = selection_drawing_mode;
    uint32_t primary_ = primary_color(), secondary_ = secondary_color();
};

// Ids whose case changes nothing without a document: empty cases; operations whose owners are not built
// yet (paths, layer changes, colour set layout, plug-ins, network, material selectors, presets, dialogs,
// tools); a choice equal to the setting already there (732, 733); cases that need a document.
const std::set<int16_t> kStillWithoutDocument = {
    59,  64,  82,  92,  93,  94,  95,  97,  109, 110, 111, 112, 116, 124, 128, 154, 155, 156, 157,
    162, 163, 164, 165, 167, 171, 172, 173, 175, 176, 194, 208, 209, 210, 211, 214, 215,
    216, 252, 259, 300, 310, 329, 345, 351, 358, 406, 429, 444, 449, 463, 464, 483, 488,
    511, 512, 513, 523, 531, 538, 539, 573, 582, 586, 601, 606, 611, 625, 626, 627, 629, 635,
    636, 637, 638, 640, 677, 679, 680, 681, 683, 708, 720, 721, 732, 733, 734, 735};
// With a document these act on it or its window.
const std::set<int16_t> kRunOnlyWithDocument = {351, 606, 611, 625, 626, 636, 637, 681};

TEST_F(NamedCommandCatalogue, EachCaseInEachState) {
    std::map<int16_t, const char*> names;
    // An id may have several names; the count check keeps the first one in the table, and the
    // others are not tried.
    for (const name_entry& e : command_name_table())
        if (e.id >= kFirstCaseCommand && e.id <= kLastCaseCommand && !names.count(e.id)) names[e.id] = e.name;
    // The second index is 0 for run and 1 for still.
    int counts[3][2] = {};
    for (state s : {no_document, document_with_layer, modal_dialog}) {
        for (int16_t id = kFirstCaseCommand; id <= kLastCaseCommand; ++id) {
            // Ids without a case are neither checked nor counted, so listing one in the sets above
            // has no effect.
            if (!named_command_case_of(id)) continue;
            SCOPED_TRACE(std::string(kStateNames[s]) + " " + std::to_string(id));
            current_variant = variant_;
            ASSERT_NO_FATAL_FAILURE(enter(s));
            const auto name = names.find(id);
            const bool ran = runs(id, name == names.end() ? nullptr : name->second);
            // For example, 351 is in both sets: it is expected still without a document, run with
            // one, and still again under a modal dialog. An id in neither set must run in all
            // three states.
            bool expected = !kStillWithoutDocument.count(id);
            if (s == document_with_layer && kRunOnlyWithDocument.count(id)) expected = true;
            // Fails in both directions, so a still case that begins to change something must be
            // taken out of the set. As an expectation and not an assertion, it lets one pass
            // report every mismatched row.
            EXPECT_EQ(ran, expected);
            ++counts[s][ran ? 0 : 1];
            TearDown();
            // After the last row this leaves the fixture set up, which the framework's own closing
            // TearDown then matches.
            SetUp();
        }
    }
    for (state s : {no_document, document_with_layer, modal_dialog})
        std::printf("Named commands, %s: %d cases, %d run, %d still\n", kStateNames[s],
                    counts[s][0] + counts[s][1], counts[s][0], counts[s][1]);
}

} // namespace
