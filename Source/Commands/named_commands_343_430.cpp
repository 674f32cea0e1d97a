// Cases of the named command switch for ids 343 to 430: the brush controls' dab, spacing, colour
// variability, expression and direction, impasto, well and mouse settings, the paint bucket and crop
// options, gradients, nozzles, colour sets, the mixer, the floater opacity, the mask mode and the items of
// the Set Clone Source submenu.
#include "AppShell/named_command_services.h"
#include "BrushControls/brush_setting_commands.h"
#include "Brushes/brush_choice_commands.h"
#include "Brushes/brush_method_menus.h"
#include "Color/color_set_commands.h"
#include "Color/color_set_edit.h"
#include "ColorManagement/gradient_library.h"
#include "CommandRegistry/named_command_shapes.h"
#include "Controls/tool_property_bar.h"
#include "Controls/window_record.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/tracing_paper.h"
#include "EditOps/fill_tool_settings.h"
#include "Libraries/material_choices.h"
#include "Pictures/layer_opacity_apply.h"
#include "Pictures/layer_property_fields.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Selections/selection_state.h"
#include "WetMedia/mixer_pad.h"
#include "WetMedia/mixer_palette.h"

namespace {

using call_t = const named_command_call&;

// Item 1 of the Set Clone Source submenu is the current pattern; item n + 2 is open document n.
constexpr int16_t kPatternItem = 1;
constexpr int16_t kFirstDocumentItem = 2;

// Returns true only when a source has been set, which the caller takes as its sign to redraw. On
// each false return the previous clone source stays in force.
bool choose_clone_source(int16_t item) {
    if (item == kPatternItem) {
        picture* pattern = current_pattern_picture();
        // With no current pattern the pattern item changes nothing, so the old source is kept
        // instead of being replaced by null.
        if (!pattern) return false;
        use_pattern_as_clone_source(pattern);
        return true;
    }
    // Items outside the open documents name nothing.
    const auto& documents = open_document_list();
    // Item 2 gives 0, the first document, and item 4 gives 2, the third. Item 0 gives -2, which
    // the next test refuses.
    const int n = item - kFirstDocumentItem;
    // The lower bound has to be tested while n is still signed, because the cast to size_t below
    // would turn a negative n into a huge index. With three documents open, items 2 to 4 pass and
    // item 5 (n = 3) is refused.
    if (n < 0 || n >= static_cast<int>(documents.size())) return false;
    canvas* document = documents[static_cast<size_t>(n)];
    // A document is taken as source only while it has a document window. Both this test and the
    // null test must come before the setter.
    if (!document || !is_document_window(static_cast<WindowPtr>(document->window))) return false;
    set_clone_source_document(document);
    return true;
}

// Sets the source first and then, if tracing paper is on, marks the current window for redrawing.
void set_clone_source(call_t c) {
    // Menu id and item are both zero when the command runs without a menu, as from a slider, whose
    // dispatch passes a menu value of 0. There is no choice to act on then.
    if (c.menu_id == 0 && c.item == 0) return;
    if (!choose_clone_source(c.item)) return;
    // The window to redraw is the one being worked in, not the window of the document just chosen
    // as source.
    WindowPtr w = current_document_window;
    // The source is already set by now, so leaving here skips just the redraw.
    if (!tracing_paper_on || !w) return;
    // Must be declared before set_port, so that it is built while the former port is still
    // current. It lives to the end of the function.
    saved_port keep;
    set_port(w);
    Rect port;
    get_window_port_rect(w, &port);
    invalidate_window_rect(w, &port);
}

// Rows are copied by id into the dispatcher's array, so their order here is free, but an id
// repeated in a later row or block replaces the earlier case. An id that no block lists runs
// through run_command_by_id; the empty case of 345 keeps that id from doing so.
const named_case_row kCases[] = {
    {343, [](call_t c) { index_case(c, set_brush_submethod, apply_method_choice); }},
    {344, [](call_t c) { index_case(c, set_brush_tip); }},
    {345, [](call_t) {}},
    {348, [](call_t c) { value_case(c, set_bucket_feather); }},
    {349, [](call_t c) { value_case(c, set_bucket_tolerance); }},
    {351, set_clone_source},
    {353,
     [](call_t c) {
         int16_t index;
         // The index is read only after control_index succeeds, as it has no value otherwise.
         // Written out because the setter takes two more arguments, fixed here at 0 and 1.
         if (control_index(c.control, &index)) set_clone_type(index, 0, 1);
     }},
    {358, [](call_t c) { index_case(c, sort_color_set); }},
    {361, [](call_t c) { index_case(c, set_color_variability_type); }},
    {363, [](call_t c) { value_case(c, set_crop_ratio_width); }},
    {364, [](call_t c) { value_case(c, set_crop_ratio_height); }},
    {370, [](call_t c) { index_case(c, set_dab_type, build_tool_property_bar); }},
    {386, [](call_t c) { index_case(c, set_expression_angle); }},
    {387, [](call_t c) { index_case(c, set_expression_bleed); }},
    {388, [](call_t c) { index_case(c, set_expression_color); }},
    {389, [](call_t c) { index_case(c, set_expression_depth); }},
    {390, [](call_t c) { index_case(c, set_expression_feature_size); }},
    {391, [](call_t c) { index_case(c, set_expression_flow); }},
    {392, [](call_t c) { index_case(c, set_expression_grain); }},
    {393, [](call_t c) { index_case(c, set_expression_jitter); }},
    {394, [](call_t c) { index_case(c, set_expression_opacity); }},
    {395, [](call_t c) { index_case(c, set_expression_resaturation); }},
    {396, [](call_t c) { index_case(c, set_expression_size); }},
    {397, [](call_t c) { index_case(c, set_expression_volume); }},
    {399, [](call_t c) { index_case(c, set_bucket_fill_source); }},
    {404,
     [](call_t c) {
         // Setting the field, tracking and applying are handed over as three functions. Row 428
         // passes null for tracking, so drag_value_case has to accept null in that place.
         drag_value_case(c, set_opacity_field, track_opacity_of_selected_layers,
                         apply_opacity_to_selected_layers);
     }},
    {406, [](call_t c) { index_case(c, select_gradient_by_index); }},
    {407, [](call_t c) { index_case(c, set_gradient_order); }},
    {408, [](call_t c) { index_case(c, set_gradient_type); }},
    {410, [](call_t c) { drag_value_case(c, set_green_component, track_rgb_components, apply_rgb_components); }},
    {413, [](call_t c) { index_case(c, set_impasto_depth_method); }},
    {414, [](call_t c) { index_case(c, set_impasto_draw_to); }},
    {418, [](call_t c) { index_case(c, set_selection_drawing_mode); }},
    {421, [](call_t c) { value_case(c, set_mixer_brush_size, record_mixer_brush_size); }},
    {422,
     [](call_t c) {
         int16_t index;
         if (control_index(c.control, &index)) set_mixer_tool(index);
     }},
    {428, [](call_t c) { drag_value_case(c, set_n_cubic_intermediates, nullptr, commit_n_cubic_intermediates); }},
    {429, [](call_t c) { index_case(c, select_nozzle_by_index); }},
    {430, [](call_t c) { index_case(c, set_nozzle_rank_1); }},
};

} // namespace

// The span views a table with static storage, so it stays valid after the return.
std::span<const named_case_row> named_cases_343_430() {
    return kCases;
}
