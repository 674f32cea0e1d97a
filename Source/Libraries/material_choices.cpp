/*
 * Holds the current weave's scales and thicknesses and passes them between the palette elements,
 * the weave layout and the recorded long values. A setter changes the shared g_material_scales and
 * its element without touching the layout, so the threads follow only at the matching commit.
 */
#include "Libraries/material_choices.h"

#include "Controls/ui_elements.h"
#include "Libraries/weave_library.h"
#include "Scripts/script_token.h"

material_scales g_material_scales;

namespace {
void keep(int32_t* setting, int32_t value, int16_t element) {
    *setting = value;
    set_element_value(element, value, false);
}
void commit(int32_t setting, uint16_t slot, int16_t element) {
    record_long_value(slot, setting);
    set_element_value(element, setting, false);
}
} // namespace

void set_weave_h_scale(int32_t v) {
    keep(&g_material_scales.weave_h_scale, v, 352);
}
void commit_weave_h_scale() {
    // The first flag is true for the horizontal pair and the second for the two scales, so the
    // four commits pass the four combinations. The setting is read after the rebuild, so the value
    // recorded is the one the rebuild leaves.
    rebuild_weave_layout(true, true);
    commit(g_material_scales.weave_h_scale, 67, 352);
}
void set_weave_v_scale(int32_t v) {
    keep(&g_material_scales.weave_v_scale, v, 357);
}
void commit_weave_v_scale() {
    rebuild_weave_layout(false, true);
    commit(g_material_scales.weave_v_scale, 68, 357);
}
void set_weave_h_thickness(int32_t v) {
    keep(&g_material_scales.weave_h_thickness, v, 353);
}
void commit_weave_h_thickness() {
    rebuild_weave_layout(true, false);
    commit(g_material_scales.weave_h_thickness, 69, 353);
}
void set_weave_v_thickness(int32_t v) {
    keep(&g_material_scales.weave_v_thickness, v, 358);
}
void commit_weave_v_thickness() {
    rebuild_weave_layout(false, false);
    commit(g_material_scales.weave_v_thickness, 70, 358);
}

void plugin_floater_to_front() {}
void plugin_floater_to_back() {}
void plugin_floater_forward_one() {}
void plugin_floater_back_one() {}
