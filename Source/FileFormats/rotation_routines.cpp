/*
 * Passes rotation steps on to the layer, window and shape code, reaching the edit operations
 * through one shared table of pointers. Until that table is installed, the steps that depend on it
 * are skipped.
 */
#include "FileFormats/rotation_routines.h"

#include "Base/current_document.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/script_list_commands.h"
#include "Shapes/shape_point_transform.h"
#include "WetMedia/wet_layer_creation.h"

namespace {
rotation_services g_services{};
} // namespace

void set_rotation_services(const rotation_services& services) {
    g_services = services;
}

bool commit_layer_for_rotation(picture* layer) {
    return commit_layers(layer);
}

void record_canvas_rotate_180() {
    if (!g_services.rotate_angle || !g_services.record_rotate_token) return;
    *g_services.rotate_angle = 180.0f;
    // The angle has to be stored before this call, because the token is recorded with it.
    g_services.record_rotate_token(1);
}

void redraw_rotation_frame(event_record*) {
    if (current_canvas == nullptr || current_canvas->window == nullptr || !g_services.draw_rotate_outline) return;
    set_port(static_cast<layer_window*>(current_canvas->window));
    // Drawing inverts, so a second call without a redraw between would erase the outline.
    g_services.draw_rotate_outline(current_canvas);
}

void rotate_shape_layer(picture* layer) {
    // Has to precede the turn, while the points still give the old area.
    invalidate_layer_area(current_canvas, layer);
    if (g_services.rotate_shape_point) transform_shape_points(layer, g_services.rotate_shape_point);
    invalidate_layer_area(current_canvas, layer);
}
