#include "DocumentWindows/view_setting_commands.h"

#include <cmath>
#include <numbers>

#include "AppShell/document_zoom.h"
#include "Base/current_document.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Controls/window_record.h"
#include "DocumentWindows/freehand_path_tool.h"
#include "DocumentWindows/grid_preset_commands.h"
#include "DocumentWindows/view_transform.h"
#include "DocumentWindows/zoom_tool.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {
int16_t tool_selection_mode = 2;
int16_t wand_mode = 2;

int32_t away_from_zero(double v) {
    return static_cast<int32_t>(v < 0 ? v * 65536.0 - 0.5 : v * 65536.0 + 0.5);
}
} // namespace

void set_canvas_rotation(double angle) {
    canvas* c = current_canvas;
    if (!c) return;
    c->view_angle = static_cast<int32_t>(angle * 65536.0 + 0.5);
    const double co = std::cos(angle), si = std::sin(angle);
    c->view_rotation[0] = away_from_zero(co);
    c->view_rotation[1] = away_from_zero(si);
    c->view_rotation[2] = away_from_zero(-si);
    c->view_rotation[3] = away_from_zero(co);
    rebuild_canvas_view(c);
    double shown = std::fmod(angle, 2 * std::numbers::pi);
    if (shown < 0) shown += 2 * std::numbers::pi;
    // The rotation slider is bound to the rotation element's value: it shows the angle too.
    rotation_element_value = static_cast<int32_t>(shown * 65536.0 + 0.5);
    set_element_value(kElementCanvasRotationAngle, rotation_element_value, true);
}

// The palette's zoom pop-up shares the zoom steps and the choice of the view tools.

Fixed zoom_factor_for_step(int16_t step) {
    return zoom_step_value(step);
}

void set_zoom_popup_index(int16_t choice) {
    set_zoom_popup_choice(choice);
}

int16_t zoom_popup_index() {
    return zoom_popup_choice;
}

void apply_zoom_popup_index() {
    apply_zoom_popup_choice();
}

void set_selection_mode(int16_t mode) {
    tool_selection_mode = mode;
    // The lasso combines by the same choice; its modes run the other way (0 replace, 1 add, 2 subtract),
    // and a choice outside the three leaves its mode.
    if (mode >= 0 && mode <= 2) set_freehand_combine_mode(static_cast<int16_t>(2 - mode));
}
int16_t selection_mode() {
    return tool_selection_mode;
}
void set_wand_selection_mode(int16_t mode) {
    wand_mode = mode;
}
int16_t wand_selection_mode() {
    return wand_mode;
}

void invalidate_canvas_window() {
    canvas* c = current_canvas;
    WindowPtr w = front_document_window();
    if (!c || !w) return;
    saved_port keep;
    set_port(w);
    invalidate_window_rect(w, &c->picture_window_rect);
}

void load_perspective_grid_preset(ConstStringPtr name) {
    apply_preset_command(name);
}
void add_perspective_grid_preset() {
    save_preset_command();
}
void delete_perspective_grid_preset() {
    delete_preset_command();
}
