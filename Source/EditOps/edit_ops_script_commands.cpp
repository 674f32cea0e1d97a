#include "EditOps/edit_ops_script_commands.h"

#include <cstdio>
#include <vector>

#include "EditOps/canvas_bounds.h"
#include "EditOps/canvas_flips.h"
#include "EditOps/canvas_rotation.h"
#include "EditOps/layer_rotation.h"
#include "EditOps/crop_actions.h"
#include "EditOps/picture_flips.h"
#include "EditOps/channel_clear_invert.h"
#include "EditOps/paint_bucket_scripts.h"
#include "EditOps/image_resize.h"
#include "EditOps/mask_generation.h"
#include "EditOps/feather_command.h"
#include "EditOps/picture_shift.h"
#include "EditOps/scale_selection.h"
#include "EditOps/transform_commands.h"
#include "Base/current_document.h"
#include "Pictures/picture.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"

namespace {

constexpr int16_t kSideNames = 255; // the parameter names of add_top .. add_right
constexpr const char* kSideKeywords[4] = {"add_top", "add_left", "add_bottom", "add_right"};

// "canvas_size add_top t add_left l add_bottom b add_right r": four 16-bit values, each within -32767..32767.
bool compile_canvas_size(const script_call& call) {
    char** cursor = call.cursor();
    int16_t sides[4] = {};
    // Read wide, so that a value past the 16-bit range is clamped rather than wrapped.
    for (int i = 0; i < 4; ++i) {
        int32_t side = 0;
        if (!parse_long_arg(cursor, kSideKeywords[i], &side, -32767, 32767)) return false;
        sides[i] = int16_t(side);
    }
    if (!expect_end_of_line(cursor)) return false;
    const script_token header{uint16_t(kCanvasSizeOpcode), 0, kCanvasBoundsTokenLength};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    for (int16_t side : sides)
        session_put_bytes(call.session, &side, 2, script_data_short);
    return true;
}

bool read_sides(const script_call& call, int16_t sides[4]) {
    if (!call.session) return false;
    for (int i = 0; i < 4; ++i)
        if (session_get_bytes(call.session, &sides[i], 2, script_data_short) != session_read_ok) return false;
    return true;
}

bool print_canvas_size(const script_call& call) {
    int16_t s[4] = {};
    if (!read_sides(call, s)) return false;
    char line[96];
    std::snprintf(line, sizeof line, "canvas_size add_top %d add_left %d add_bottom %d add_right %d\n", s[0], s[1],
                  s[2], s[3]);
    print_script_line(line);
    return true;
}

bool execute_canvas_size(const script_call& call) {
    int16_t s[4] = {};
    if (!read_sides(call, s)) return false;
    change_canvas_bounds(1, s[0], s[1], s[2], s[3]);
    return true;
}

bool describe_canvas_size(const script_call& call) {
    for (int16_t i = 0; i < 4; ++i) {
        describe_short_range_param(int16_t(kSideNames + i), session_get_position(call.session), -32767, 32767);
        int16_t side = 0;
        if (!call.session || session_get_bytes(call.session, &side, 2, script_data_short) != session_read_ok)
            return false;
    }
    return true;
}

constexpr script_command kCanvasSize{.number = kCanvasSizeOpcode,
                                     .flags = opcode_needs_document,
                                     .names = {"canvas_size"},
                                     .layout = {token_exactly, kCanvasBoundsTokenLength - kScriptTokenHeaderSize},
                                     .compile = compile_canvas_size,
                                     .print = print_canvas_size,
                                     .execute = execute_canvas_size,
                                     .describe = describe_canvas_size};

constexpr int16_t kScaleName = 231;

// "resize_image scale s": one double, within 0.01..100.
bool compile_resize_image(const script_call& call) {
    char** cursor = call.cursor();
    double scale = 1.0;
    if (!parse_double_arg(cursor, "scale", &scale, 0.01, 100.0) || !expect_end_of_line(cursor)) return false;
    const script_token header{uint16_t(kResizeImageOpcode), 0, kResizeImageTokenLength};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(call.session, &scale, sizeof scale, script_data_extended);
    return true;
}

bool read_scale(const script_call& call, double* scale) {
    return call.session && session_get_bytes(call.session, scale, sizeof *scale, script_data_extended) ==
                               session_read_ok;
}

bool print_resize_image(const script_call& call) {
    double scale = 0;
    if (!read_scale(call, &scale)) return false;
    char line[64];
    std::snprintf(line, sizeof line, "resize_image scale %8.5f\n", scale);
    print_script_line(line);
    return true;
}

// A played scale takes compile's range.
bool execute_resize_image(const script_call& call) {
    double scale = 0;
    if (!read_scale(call, &scale)) return false;
    if (!(scale >= 0.01 && scale <= 100.0)) return true;
    canvas* c = current_canvas;
    if (c != nullptr && resize_document(scale, c->canvas_resolution)) record_resize_image(scale);
    return true;
}

bool describe_resize_image(const script_call& call) {
    describe_real_range_param(kScaleName, session_get_position(call.session), 0.01, 100.0, 0, 0, 0);
    double scale = 0;
    return read_scale(call, &scale);
}

constexpr script_command kResizeImage{.number = kResizeImageOpcode,
                                      .flags = opcode_needs_document,
                                      .names = {"resize_image"},
                                      .layout = {token_exactly, kResizeImageTokenLength - kScriptTokenHeaderSize},
                                      .compile = compile_resize_image,
                                      .print = print_resize_image,
                                      .execute = execute_resize_image,
                                      .describe = describe_resize_image};

constexpr script_command kEditOpsCommands[] = {kCanvasSize, kResizeImage};

} // namespace

std::span<const script_command_handler> edit_ops_script_handlers() {
    static const std::vector<script_command_handler> all = [] {
        std::vector<script_command_handler> list;
        for (std::span<const script_command_handler> part :
             {script_command_handlers<kEditOpsCommands>::list(), canvas_rotate_script_handlers(), rotate_script_handlers(),
              channel_clear_invert_script_handlers(), canvas_flip_script_handlers(), picture_flip_script_handlers(),
              crop_script_handlers(), paint_bucket_script_handlers(), generate_mask_script_handlers(),
              scale_selection_script_handlers(), feather_script_handlers(), picture_shift_script_handlers(),
              transform_script_handlers()})
            list.insert(list.end(), part.begin(), part.end());
        return list;
    }();
    return all;
}
