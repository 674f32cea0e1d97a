/*
 * Decides whether the brush dab is out of date by comparing current_variant with built_variant,
 * the settings of the last build, and then builds it or leaves it to the user. Before each build
 * the variant is handed to the engine, so that build_brush works from the current settings. The
 * script command "build" repeats a build from a recorded 16-bit value and skips the test whether
 * building is allowed.
 */
#include "Brushes/brush_build.h"

#include "Brushes/brush_variant.h"
#include "Brushes/engine_handoff.h"
#include "Controls/cursor_manager.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Platform/Daubery/daubery.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"

namespace {
constexpr uint16_t kBuildValueSlot = 33;
constexpr int16_t kBuildParameterName = 49;
// No dab type has this value, so the comparison with the current variant always differs.
constexpr int32_t kNoBuiltDab = -1;
} // namespace

uint8_t auto_build_brush = 0;

BrushDab* dab_handle() {
    return current_brush_dab();
}

// The comparison is exact, floats included, so the smallest change of a listed setting asks for a
// build. A setting that shapes the dab must be listed here, or changing it leaves the old dab in
// use.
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

// The single pixel dab and the image hose are let through first, even with an angle range.
bool brush_build_allowed() {
    const BrushVariant& c = current_variant;
    if (c.dab_type == dab_single_pixel || c.stroke_type == stroke_image_hose) return true;
    return !(c.delta_angle > 0.0f || (c.dab_type == dab_captured && !dab_handle()));
}

int16_t build_brush_if_needed() {
    if (!brush_needs_build()) {
        enable_element(false, kElementBuiltBrush, true);
        return 0;
    }
    // The needed build is put off: the element is enabled to offer it and 0 is returned, so 0
    // alone does not prove that the dab is current. brush_needs_build tells the two apart.
    if (!brush_build_allowed() && !auto_build_brush) {
        enable_element(true, kElementBuiltBrush, true);
        return 0;
    }
    hand_variant_to_engine();
    int16_t result = build_brush(dab_handle(), true);
    set_cursor_by_id(cursor_arrow, false);
    // Only a successful build goes into the script.
    if (result == 0) record_short_value(kBuildValueSlot, 0);
    enable_element(false, kElementBuiltBrush, true);
    return result;
}

int16_t build_brush_now() {
    hand_variant_to_engine();
    build_brush(dab_handle(), true);
    set_cursor_by_id(cursor_arrow, false);
    // Success is judged by comparing the settings again, not by the engine's result. The closing
    // call then finds nothing to build and just disables the element.
    if (brush_needs_build()) return 1;
    record_short_value(kBuildValueSlot, 0);
    return build_brush_if_needed();
}

namespace {

bool compile_build_line(const script_call& call) {
    // The command takes no arguments, so any further text on the line is refused before a value is
    // put into the session.
    if (!expect_end_of_line(call.cursor())) return false;
    session_put_short_value(call.session, kBuildValueSlot, 0);
    return true;
}

// Skips the 2-byte value by reading it to a null destination. Print, execute and describe must
// each do this, or the next command would be read from the wrong position. Without a session the
// answer is false.
bool read_past_build_value(const script_call& call) {
    return call.session && session_get_bytes(call.session, nullptr, 2, script_data_short) == session_read_ok;
}

bool print_build_token(const script_call& call) {
    if (!read_past_build_value(call)) return false;
    print_script_line("build\n");
    return true;
}

bool execute_build_token(const script_call& call) {
    if (!read_past_build_value(call)) return false;
    hand_variant_to_engine();
    build_brush(dab_handle(), true);
    record_short_value(kBuildValueSlot, 0);
    return true;
}

bool describe_build_token(const script_call& call) {
    // The position is taken before the value is skipped, so it points at the value itself.
    describe_short_param(kBuildParameterName, session_get_position(call.session));
    return read_past_build_value(call);
}

constexpr script_command kBuild{.number = int16_t(kBuildValueSlot),
                                .kind = script_key_short_slot,
                                .names = {"build"},
                                .layout = {token_short_value},
                                .compile = compile_build_line,
                                .print = print_build_token,
                                .execute = execute_build_token,
                                .describe = describe_build_token};

} // namespace

bool build_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t alias) {
    return run_script_command(kBuild, mode, session, token, context, alias, build_command);
}

// Dab types above dab_captured and the image hose are answered before any comparison, so the mark
// does not make them need a build.
void mark_brush_for_rebuild() {
    built_variant.dab_type = kNoBuiltDab;
}
