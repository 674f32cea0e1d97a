#include "FileFormats/rotation_routines.h"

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
    if (!g_services.rotation_angle || !g_services.record_rotate_token) return;
    *g_services.rotation_angle = 180.0f;
    g_services.record_rotate_token(1);
}
