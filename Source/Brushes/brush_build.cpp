#include "Brushes/brush_build.h"

#include "Brushes/brush_variant.h"
#include "Controls/cursor_manager.h"
#include "Controls/ui_elements.h"
#include "Platform/Daubery/daubery.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"

namespace {
constexpr int16_t kBuildElement = 19;
constexpr uint16_t kBuildValueSlot = 33;
constexpr int16_t kBuildParameterName = 49;
// No dab type has this value, so the comparison with the current variant always differs.
constexpr int32_t kNoBuiltDab = -1;
} // namespace

uint8_t auto_build_brush = 0;

BrushDab* dab_handle() {
    return current_brush_dab();
}

bool brush_needs_build() {
    const BrushVariant& c = current_variant;
    const BrushVariant& b = built_variant;
    if (c.dab_type > dab_captured || c.stroke_type == stroke_image_hose) return false;
    return c.min_radius_fraction != b.min_radius_fraction || c.radius != b.radius ||
           c.radius_log != b.radius_log || c.base_angle != b.base_angle || c.delta_angle != b.delta_angle ||
           c.min_angle != b.min_angle || c.thinness != b.thinness || c.profile != b.profile ||
           c.dab_type != b.dab_type || c.factor != b.factor || c.rand_rad != b.rand_rad ||
           c.speckle_scale != b.speckle_scale || c.scale_size != b.scale_size;
}

bool brush_build_allowed() {
    const BrushVariant& c = current_variant;
    if (c.dab_type == dab_single_pixel || c.stroke_type == stroke_image_hose) return true;
    return !(c.delta_angle > 0.0f || (c.dab_type == dab_captured && !dab_handle()));
}

int16_t build_brush_if_needed() {
    if (!brush_needs_build()) {
        enable_element(false, kBuildElement, true);
        return 0;
    }
    if (!brush_build_allowed() && !auto_build_brush) {
        enable_element(true, kBuildElement, true);
        return 0;
    }
    int16_t result = build_brush(dab_handle(), true);
    set_cursor_by_id(cursor_arrow, false);
    if (result == 0) record_short_value(kBuildValueSlot, 0);
    enable_element(false, kBuildElement, true);
    return result;
}

int16_t build_brush_now() {
    build_brush(dab_handle(), true);
    set_cursor_by_id(cursor_arrow, false);
    if (brush_needs_build()) return 1;
    record_short_value(kBuildValueSlot, 0);
    return build_brush_if_needed();
}

bool build_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t) {
    switch (mode) {
    case script_mode_register:
        register_script_name("build", build_command);
        register_script_value(int16_t(kBuildValueSlot), build_command, false);
        return true;
    case script_mode_compile: {
        char** cursor = static_cast<char**>(context);
        if (!cursor || !expect_end_of_line(cursor)) return false;
        session_put_short_value(session, kBuildValueSlot, 0);
        return true;
    }
    default:
        break;
    }
    if (!token || token->opcode != opcode_short_value || token->length != kScriptTokenHeaderSize + 2)
        return false;
    if (mode == script_mode_describe) {
        describe_short_param(kBuildParameterName, session_get_position(session));
        return session && session_get_bytes(session, nullptr, 2, script_data_short) == session_read_ok;
    }
    if (!session || session_get_bytes(session, nullptr, 2, script_data_short) != session_read_ok)
        return false;
    if (mode == script_mode_print) {
        print_script_line("build\n");
    } else if (mode == script_mode_execute) {
        build_brush(dab_handle(), true);
        record_short_value(kBuildValueSlot, 0);
    }
    return true;
}

void mark_brush_for_rebuild() {
    built_variant.dab_type = kNoBuiltDab;
}
