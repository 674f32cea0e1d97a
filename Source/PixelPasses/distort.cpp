/*
 * Maps the bounds of a layer onto a quad of four corners by a projective mapping. A distort_record
 * carries the layer, the corners and the coefficients, and distort_params is the same in token
 * form. A played token runs through execute_distort to check_distort, which moves the corners to
 * the current layer, and distort_apply, where apply_distort chooses by kind: shape points move by
 * the forward coefficients, pixels are resampled through the inverse ones into a new layer that
 * replaces the old. Coefficients depend on the corners and the source size, so they must be
 * computed again when either changes.
 */
#include "PixelPasses/distort.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "Effects/effect_runner.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/group_queries.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_gather.h"
#include "Pictures/layer_list_walk.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/subpixel_sampling.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/playback_mapping.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_command.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/token_fields.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/frisket.h"
#include "Selections/frisket_editing.h"
#include "Selections/path_outline.h"
#include "Selections/selection_command_services.h"
#include "Shapes/shape_point_transform.h"
#include "Strokes/impasto_depth.h"
#include "WetMedia/playback_rect_mapping.h"

namespace {

constexpr uint16_t kDistortOpcode = 43;
constexpr uint16_t kDistortOpcodeFlags = 0xa;
constexpr int16_t kDistortUndoCommand = 43;
constexpr int16_t kDistortProgressTitle = 155;
constexpr int16_t kCornerNames = 74, kBoundsNames = 82, kOversampledName = 86;
// Header included; the command table subtracts the header size to get the length of the fields
// alone.
constexpr int32_t kDistortTokenLength = 418;
// Where the groups start in the 33 reals: corners at 0 to 7, edge midpoints at 8 to 15, forward
// coefficients at 16 to 23 and inverse ones at 24 to 32.
constexpr int kQuad = 0, kEdges = 8, kForward = 16, kInverse = 24, kReals = 33;
constexpr uint16_t kCurvesMapped = 0x4000;

// The fields in token order: one long, 33 reals, four shorts and the flag, 1 + 33 + 4 + 1 = 39.
// describe_distort steps through the token by hand in this same order, so the two must change
// together.
constexpr std::array<effect_field, 39> make_distort_fields() {
    std::array<effect_field, 39> f{};
    f[0] = token_field(nullptr, field_kind::long_value, field_storage::i32, offsetof(distort_params, zero),
                       kNoScriptLow, kNoScriptHigh, "%d");
    for (size_t i = 0; i < size_t(kReals); ++i)
        f[1 + i] = token_field(nullptr, field_kind::extended_value, field_storage::f64,
                               offsetof(distort_params, values) + i * sizeof(double), kNoScriptLow,
                               kNoScriptHigh, "%8.3f");
    const size_t shorts[] = {offsetof(distort_params, top), offsetof(distort_params, left),
                             offsetof(distort_params, bottom), offsetof(distort_params, right)};
    for (size_t i = 0; i < 4; ++i)
        f[1 + size_t(kReals) + i] =
            token_field(nullptr, field_kind::short_value, field_storage::i16, shorts[i], -32767, 32767, "%d");
    f[38] = token_field(nullptr, field_kind::flag, field_storage::i16, offsetof(distort_params, oversampled),
                        0, 1, "%d");
    return f;
}
constexpr std::array<effect_field, 39> kDistortFields = make_distort_fields();

double bounds_width(const Rect& r) {
    return double(r.right - r.left);
}
double bounds_height(const Rect& r) {
    return double(r.bottom - r.top);
}

// A real as 16.16 the way the distort rounds it: times 65536, plus one half, truncated (held within the
// 32-bit range).
int64_t fixed_of(double v) {
    return int64_t(std::trunc(std::clamp(v * 65536.0 + 0.5, -2147483648.0, 2147483647.0)));
}

// The state for shape mapping, set before the walk over the selected layers.
struct shape_mapping {
    const distort_record* record = nullptr;
    double left = 0, top = 0, width = 0, height = 0;
};
// Global because transform_shape_points takes a plain function that is handed nothing but the
// point. The record pointer belongs to the caller of distort_shapes, so the values hold for that
// one walk.
shape_mapping g_shapes;

Fixed mapped_fixed(double v) {
    return Fixed(fixed_of(v));
}

// The point becomes a fraction of the reference bounds and then goes through the forward mapping:
// with left 100 and width 200, a point at 150 has u = 0.25. The divisions rely on distort_shapes
// having refused bounds without width or height.
void distort_shape_point(FixedPoint* p) {
    const double u = (p->h / 65536.0 - g_shapes.left) / g_shapes.width;
    const double v = (p->v / 65536.0 - g_shapes.top) / g_shapes.height;
    double x = 0, y = 0;
    distort_forward_point(*g_shapes.record, u, v, &x, &y);
    p->h = mapped_fixed(x);
    p->v = mapped_fixed(y);
}

void distort_selected_shape(canvas* c, picture* layer) {
    // Invalidated on both sides of the move, so that the place the shape leaves is redrawn as well
    // as the one it reaches.
    invalidate_layer_area(c, layer);
    transform_shape_points(layer, distort_shape_point);
    invalidate_layer_area(c, layer);
}

// Shape layers and groups of shapes: every selected one's points move by the mapping of the selected
// layers' bounds onto the quad.
bool distort_shapes(canvas* c, distort_record* record) {
    Rect b{};
    int16_t count = 0;
    picture* first = nullptr;
    if (!get_selected_layers_bounds(&b, &count, &first) || count == 0) return false;
    // A reference of no width or height maps nothing.
    if (b.right <= b.left || b.bottom <= b.top) return false;
    // The size is that of the selection's common bounds, not of record->layer, so several shapes
    // keep their places relative to one another. A mapping that cannot be used ends here, before
    // an undo step is opened.
    if (!compute_distort_coefficients_for(record, bounds_width(b), bounds_height(b))) return false;
    g_shapes = shape_mapping{record, double(b.left), double(b.top), bounds_width(b), bounds_height(b)};
    const undo_record* before = newest_undo_record();
    begin_command_undo(kDistortUndoCommand);
    if (newest_undo_record() == nullptr || newest_undo_record() == before) {
        report_error(message_no_memory_for_undo);
        return false;
    }
    for (picture* layer : selected_layers_in(c, false))
        if (layer->kind == picture_kind_shape || is_shape_group(layer)) distort_selected_shape(c, layer);
    return true;
}

// The new layer takes the old one's name, look and selection bytes.
void take_layer_settings(picture* made, const picture* old) {
    // The smaller of the two sizes bounds the copy, and the last byte is then forced to zero so
    // that the name ends within its array.
    std::memcpy(made->name, old->name, std::min(sizeof made->name, sizeof old->name));
    made->name[sizeof made->name - 1] = 0;
    made->opacity = old->opacity;
    made->composite_method = old->composite_method;
    made->depth_composite_method = old->depth_composite_method;
    made->selection_mask_present = old->selection_mask_present;
    made->selected = old->selected;
    made->flags = old->flags;
    made->depth = old->depth;
    made->transparency_on = old->transparency_on;
    made->preserve_transparency = old->preserve_transparency;
    made->pick_up_color = old->pick_up_color;
    // The old layer has an outline of its own if it is outlined as a rectangle or has paths. A
    // null next pointer is tested first, so a list head that was not set up is not walked. Without
    // an outline the new layer gets the plain rectangle with both drawing limits off.
    const bool outlined =
        old->outline_as_rect != 0 || (old->friskets.next != nullptr && !list_is_empty(&old->friskets));
    made->selection_from_friskets = old->selection_from_friskets;
    if (outlined) {
        made->outline_as_rect = old->outline_as_rect;
        made->drawing_outside_selection = old->drawing_outside_selection;
        made->drawing_limited = old->drawing_limited;
    } else {
        made->outline_as_rect = 1;
        made->drawing_outside_selection = 0;
        made->drawing_limited = 0;
    }
}

// A pixel layer resampled into a new one that takes its place in one undo step.
bool distort_pixel_layer(canvas* c, distort_record* record, bool oversampled) {
    picture* old = record->layer;
    // Refused here while the corners are still in the canvas frame and nothing has been touched.
    if (!compute_distort_coefficients(record)) return false;
    int64_t low_x = INT64_MAX, low_y = INT64_MAX, high_x = INT64_MIN, high_y = INT64_MIN;
    for (int i = 0; i < 4; ++i) {
        const int64_t x = fixed_of(record->quad[2 * i]), y = fixed_of(record->quad[2 * i + 1]);
        low_x = std::min(low_x, x), high_x = std::max(high_x, x);
        low_y = std::min(low_y, y), high_y = std::max(high_y, y);
    }
    // The box is rounded outwards and widened by one pixel on each side: corners from 10.25 to
    // 50.5 give left 10 - 1 = 9 and right 51 + 1 = 52, a width of 43.
    const int64_t left = (low_x >> 16) - 1, top = (low_y >> 16) - 1;
    const int64_t right = ((high_x + 0xFFFF) >> 16) + 1, bottom = ((high_y + 0xFFFF) >> 16) + 1;
    constexpr int64_t kFar = max_canvas_side * 2;
    // Tested in 64 bits, before the values are narrowed to the 16-bit fields of the Rect.
    if (left < -kFar || top < -kFar || right > kFar || bottom > kFar || right - left > max_canvas_side ||
        bottom - top > max_canvas_side) {
        report_error(message_no_memory_for_undo);
        return false;
    }
    const Rect bounds{int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
    // The row buffer first: a distort that cannot have it keeps the old layer as it is.
    std::vector<uint32_t> row;
    try {
        row.resize(size_t(right - left));
    } catch (const std::bad_alloc&) {
        report_error(message_out_of_memory);
        return false;
    }
    invalidate_layer_area(c, old);
    // The layer's tool in hand, as for every change of a layer as a whole.
    ensure_layer_tool();
    // Brought up to date because distort_layer_pixels uses the old layer's content offset to find
    // its pixels in the planes and to shift its paths.
    old->content_h = int16_t(old->bounds.left - old->origin_h);
    old->content_v = int16_t(old->bounds.top - old->origin_v);
    IPictureDatabase* old_db = slot_database(old->image_plane);
    // The new layer starts from the old plane's constant value, the same value that
    // distort_layer_pixels writes where a destination pixel has no source.
    const uint32_t constant = old_db != nullptr ? old_db->GetConstValue() : 0xFF000000u;
    picture* made = create_layer_picture(c, bounds, constant);
    if (made == nullptr) {
        report_error(message_no_memory_for_undo);
        return false;
    }
    made->kind = picture_kind_pixel;
    IPictureDatabase* old_extra = slot_database(old->extra_plane);
    // The new layer needs the second plane if the old one has a valid one. On failure the new
    // layer is disposed of, and the old one is still in the list.
    if (old_extra != nullptr && old_extra->IsValid() && !ensure_depth_database(made)) {
        dispose_layer(made);
        report_error(message_no_memory_for_undo);
        return false;
    }
    made->bounds = bounds;
    // The origin is worked back from the bounds, so that the content offset inside the planes
    // stays as created: bounds.left 9 with content_h 1 gives origin_h 8.
    made->origin_h = int16_t(bounds.left - made->content_h);
    made->origin_v = int16_t(bounds.top - made->content_v);
    // The corners go into the new layer's frame, since the resampling counts its pixels from 0:
    // with left 9 a corner at 10.25 becomes 1.25. From here on the record no longer holds canvas
    // positions.
    for (int i = 0; i < 4; ++i) {
        record->quad[2 * i] -= double(bounds.left);
        record->quad[2 * i + 1] -= double(bounds.top);
    }
    distort_layer_pixels(record, made, oversampled, row.data());
    const undo_record* before = newest_undo_record();
    const bool step = begin_undo_record(c, undo_kind_layer_replaced, kDistortUndoCommand, false) &&
                      newest_undo_record() != nullptr && newest_undo_record() != before;
    // With a step open, the undo record refers to both layers, so the old one must stay alive
    // after it leaves the list.
    if (step) {
        undo_record* r = newest_undo_record();
        r->layer = old;
        r->other_layer = made;
    }
    // The new node goes in directly after the old one's predecessor and the old one is then taken
    // out, which keeps the layer's place in the stacking order.
    list_node* at = as_node(static_cast<layer_header*>(old));
    list_insert_after(at->prev, as_node(static_cast<layer_header*>(made)));
    list_remove(at);
    // Must come before the disposal below, as it reads the old layer. It must also follow the
    // resampling, which sets some of the same outline fields to starting values.
    take_layer_settings(made, old);
    // Without an undo step nothing else here keeps the old layer, so it is freed.
    if (!step) dispose_layer(old);
    set_current_layer(c, made);
    (void)update_layer_bounds(made, 0);
    invalidate_layer_area(c, made);
    const Rect whole{0, 0, c->height, c->width};
    invalidate_canvas_rect(c, &whole);
    if (step) commit_undo_record();
    update_layer_controls(true);
    return true;
}

// "distort top t left l bottom b right r [oversampled]", then the "quad1" and "quad2" lines.
const char* const kCornerKeys[] = {"p0X", "p0Y", "p1X", "p1Y", "p2X", "p2Y", "p3X", "p3Y"};
// Key i names value i of its group, as x and y in turn. Compiling and printing both walk these
// arrays, so their order ties the text to the token.
const char* const kEdgeKeys[] = {"p01X", "p01Y", "p12X", "p12Y", "p23X", "p23Y", "p30X", "p30Y"};

bool parse_reals(char** cursor, const char* const* keys, double* out) {
    for (int i = 0; i < 8; ++i)
        if (!parse_double_arg(cursor, keys[i], &out[i], 1.0, 0.0)) return false;
    return expect_end_of_line(cursor);
}

bool compile_distort(const script_call& call) {
    char** cursor = call.cursor();
    distort_params p{};
    if (!parse_short_arg(cursor, "top", &p.top, -32767, 32767) ||
        !parse_short_arg(cursor, "left", &p.left, -32767, 32767) ||
        !parse_short_arg(cursor, "bottom", &p.bottom, -32767, 32767) ||
        !parse_short_arg(cursor, "right", &p.right, -32767, 32767))
        return false;
    p.oversampled = accept_keyword(cursor, "oversampled") ? 1 : 0;
    if (!expect_end_of_line(cursor)) return false;
    // One buffer serves both quad lines; the second call overwrites the first line once its reals
    // have been parsed.
    char line[kCompileLineSize];
    char* at = nullptr;
    if (!expect_command_line(&at, line, "quad1") || !parse_reals(&at, kCornerKeys, p.values + kQuad))
        return false;
    if (!expect_command_line(&at, line, "quad2") || !parse_reals(&at, kEdgeKeys, p.values + kEdges))
        return false;
    // The coefficients as a play of the token finds them for a layer of the recorded bounds.
    distort_record r;
    // Only the corners feed the coefficients. The midpoints stay as typed, and check_distort makes
    // them again when the token is played. The result of the computation is not looked at: a quad
    // that cannot be mapped still compiles, and playing it is refused.
    std::copy(p.values + kQuad, p.values + kQuad + 8, r.quad);
    (void)compute_distort_coefficients_for(&r, double(p.right - p.left), double(p.bottom - p.top));
    std::copy(r.forward, r.forward + 8, p.values + kForward);
    std::copy(r.inverse, r.inverse + 9, p.values + kInverse);
    const script_token header{kDistortOpcode, 0, kDistortTokenLength};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    put_token_fields(call.session, kDistortFields, &p);
    return true;
}

bool read_distort(const script_call& call, distort_params* p) {
    return call.session != nullptr && read_token_fields(call.session, kDistortFields, p, false);
}

bool print_distort(const script_call& call) {
    distort_params p{};
    if (!read_distort(call, &p)) return false;
    char line[512];
    std::snprintf(line, sizeof line, "distort top %d left %d bottom %d right %d%s\n", p.top, p.left, p.bottom,
                  p.right, p.oversampled != 0 ? " oversampled" : "");
    print_script_line(line);
    for (int part = 0; part < 2; ++part) {
        const char* const* keys = part == 0 ? kCornerKeys : kEdgeKeys;
        const double* v = p.values + (part == 0 ? kQuad : kEdges);
        int n = std::snprintf(line, sizeof line, "%s", part == 0 ? "quad1" : "quad2");
        // snprintf returns the length it wanted, which may exceed the buffer. The test on n ends
        // the loop before sizeof line - n could wrap round.
        for (int i = 0; i < 8 && n > 0 && n < int(sizeof line); ++i)
            n += std::snprintf(line + n, sizeof line - size_t(n), " %s %8.3f", keys[i], v[i]);
        print_script_line(line);
        print_script_line("\n");
    }
    return true;
}

// A script played into a selection maps the recorded bounds and corners onto it first.
bool execute_distort(const script_call& call) {
    distort_params p{};
    if (!read_distort(call, &p)) return false;
    // The bounds and the corners are mapped together because check_distort uses the difference
    // between the recorded bounds and the layer's to shift the corners. The midpoints and
    // coefficients are left as they are, since they are made again there.
    if (const playback_node* node = call.node(); node != nullptr && node->map_to_selection != 0) {
        Rect recorded{p.top, p.left, p.bottom, p.right};
        map_playback_rect(node, &recorded);
        p.top = recorded.top, p.left = recorded.left, p.bottom = recorded.bottom, p.right = recorded.right;
        for (int i = 0; i < 4; ++i)
            map_playback_real_point(node, p.values + kQuad + 2 * i);
    }
    (void)run_effect(distort_effect, effect_run::script, &p);
    return true;
}

// The corners as reals, the bounds as numbers and the flag; the other reals are passed over.
bool describe_distort(const script_call& call) {
    script_session* s = call.session;
    if (s == nullptr) return false;
    if (session_get_bytes(s, nullptr, 4, script_data_long) != session_read_ok) return false;
    // The position is taken before the read, so that a description refers to the value about to be
    // passed. Corner names run from 74 to 81, followed by the bounds at 82 to 85 and the flag at
    // 86.
    for (int i = 0; i < kReals; ++i) {
        if (i < 8) describe_double_range_param(int16_t(kCornerNames + i), session_get_position(s), 1.0, 0.0);
        double v = 0;
        if (session_get_bytes(s, &v, 8, script_data_extended) != session_read_ok) return false;
    }
    for (int i = 0; i < 4; ++i) {
        describe_short_range_param(int16_t(kBoundsNames + i), session_get_position(s), 1, 0);
        if (session_get_bytes(s, nullptr, 2, script_data_short) != session_read_ok) return false;
    }
    describe_short_param(kOversampledName, session_get_position(s));
    return session_get_bytes(s, nullptr, 2, script_data_short) == session_read_ok;
}

distort_params& distort_params_ref(void* p) {
    return *static_cast<distort_params*>(p);
}

// A played token follows the current layer from where it was recorded; its mapping is made again for
// that layer. No current layer, or values that are no numbers: nothing is done.
bool check_distort(void* p) {
    distort_params& d = distort_params_ref(p);
    canvas* c = current_canvas;
    if (c == nullptr || c->current_layer == nullptr) return false;
    // Tested before the arithmetic below, since one infinity or NaN would spread through the
    // mapping.
    for (double v : d.values)
        if (!std::isfinite(v)) return false;
    picture* layer = c->current_layer;
    // The shift alone is taken from the recorded bounds: recorded at left 100 and played on a
    // layer at left 130, the corners move by 30. The size that is mapped is the current layer's
    // own.
    const double dx = double(layer->bounds.left - d.left), dy = double(layer->bounds.top - d.top);
    distort_record r;
    r.layer = layer;
    for (int i = 0; i < 4; ++i) {
        r.quad[2 * i] = d.values[kQuad + 2 * i] + dx;
        r.quad[2 * i + 1] = d.values[kQuad + 2 * i + 1] + dy;
    }
    if (!compute_distort_coefficients(&r)) return false;
    // The midpoints need the forward coefficients just computed, and distort_params_of copies what
    // the record holds, so these calls must stay in this order. The parameters then carry the
    // layer's own bounds, and a second check would shift nothing.
    distort_edge_midpoints(&r);
    distort_params_of(r, d.oversampled != 0, &d);
    return true;
}

bool distort_apply(const void* p, effect_run) {
    const distort_params& d = *static_cast<const distort_params*>(p);
    canvas* c = current_canvas;
    if (c == nullptr || c->current_layer == nullptr) return false;
    distort_record r;
    r.layer = c->current_layer;
    // The corners are enough, as the coefficients are computed further down for the kind of layer
    // found.
    std::copy(d.values + kQuad, d.values + kQuad + 8, r.quad);
    return apply_distort(&r, d.oversampled != 0);
}

void record_distort(const void* p) {
    record_distort_token(*static_cast<const distort_params*>(p));
}

constexpr script_command kDistortCommands[] = {
    {.number = kDistortOpcode,
     .flags = kDistortOpcodeFlags,
     .names = {"distort", nullptr},
     .layout = {token_exactly, kDistortTokenLength - kScriptTokenHeaderSize},
     .compile = compile_distort,
     .print = print_distort,
     .execute = execute_distort,
     .describe = describe_distort},
};

} // namespace

const effect_declaration distort_effect{
    .opcode = kDistortOpcode,
    .opcode_flags = kDistortOpcodeFlags,
    .script_name = "distort",
    .target = effect_target::document,
    .fields = kDistortFields,
    .params_size = sizeof(distort_params),
    .form = effect_engine_form::apply,
    .apply = distort_apply,
    .check = check_distort,
    .record = record_distort,
    .own_script_command = true,
};

std::span<const script_command_handler> distort_script_handlers() {
    return script_command_handlers<kDistortCommands>::list();
}

bool compute_distort_coefficients(distort_record* record) {
    if (record->layer == nullptr) return false;
    return compute_distort_coefficients_for(record, bounds_width(record->layer->bounds),
                                            bounds_height(record->layer->bounds));
}

// Finds the mapping of the unit square onto the quad: x = (a u + b v + c) / (g u + h v + 1) and y
// = (d u + e v + f) / (g u + h v + 1). Corners 0 to 3 are the images of (0,0), (1,0), (1,1) and
// (0,1). ws and hs scale the inverse to source pixels. Both coefficient arrays are filled even
// when the result is false, except that a corner that is not finite returns before they are
// written.
bool compute_distort_coefficients_for(distort_record* record, double ws, double hs) {
    const double* q = record->quad;
    const double x0 = q[0], y0 = q[1], x1 = q[2], y1 = q[3], x2 = q[4], y2 = q[5], x3 = q[6], y3 = q[7];
    for (int i = 0; i < 8; ++i)
        if (!std::isfinite(q[i])) return false;
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, h = 0;
    // Both differences are zero for a parallelogram, where g and h vanish and the mapping is
    // affine. Corners (10,20), (110,20), (110,70), (10,70) give a = 100, e = 50, c = 10, f = 20
    // and zero for the rest.
    const double px = x0 - x1 + x2 - x3, py = y0 - y1 + y2 - y3;
    bool ok = true;
    if (px != 0 || py != 0) {
        const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
        // The cross product of the two sides that meet at corner 2. For (0,0), (4,0), (2,2), (0,2)
        // it is -4 with px = -2, which gives g = 0, h = 1, a = 4 and e = 4; then (1,1) maps to
        // (4/2, 4/2) = (2,2), as it should.
        const double del = dx1 * dy2 - dx2 * dy1;
        // Three corners on one line map nothing: the coefficients stay zero.
        if (del != 0) {
            g = (px * dy2 - dx2 * py) / del;
            h = (dx1 * py - px * dy1) / del;
            a = x1 - x0 + g * x1;
            d = y1 - y0 + g * y1;
            b = x3 - x0 + h * x3;
            e = y3 - y0 + h * y3;
            c = x0;
            f = y0;
        } else {
            ok = false;
        }
    } else {
        a = x1 - x0;
        d = y1 - y0;
        b = x2 - x1;
        e = y2 - y1;
        c = x0;
        f = y0;
    }
    const double forward[8] = {a, d, g, b, e, h, c, f};
    std::copy(forward, forward + 8, record->forward);
    // The cofactors of the forward matrix, which are its inverse apart from a common factor. That
    // factor cancels when source_at divides by Z, so the determinant is not needed. The first row
    // is scaled by ws and the second by hs, so the results come out in source pixels and not as
    // fractions.
    const double A = e - f * h, B = c * h - b, C = b * f - c * e, D = f * g - d, E = a - c * g,
                 F = c * d - a * f, G = d * h - e * g, H = b * g - a * h, I = a * e - b * d;
    const double inverse[9] = {A * ws, D * hs, G, B * ws, E * hs, H, C * ws, F * hs, I};
    std::copy(inverse, inverse + 9, record->inverse);
    return ok && ws > 0 && hs > 0 && I != 0 && std::isfinite(I);
}

// Needs the forward coefficients. Perspective shows in the divisor: for the quad (0,0), (4,0),
// (2,2), (0,2) the centre (0.5, 0.5) has w = 1.5 and lands at (1.333, 1.333), where the diagonals
// cross, not at the average of the corners.
void distort_forward_point(const distort_record& record, double u, double v, double* x, double* y) {
    const double* m = record.forward; // a, d, g, b, e, h, c, f
    const double w = m[2] * u + m[5] * v + 1;
    *x = (m[0] * u + m[3] * v + m[6]) / w;
    *y = (m[1] * u + m[4] * v + m[7]) / w;
}

// The images of the middles of the four sides, in the order 0-1, 1-2, 2-3, 3-0. In perspective
// they are not halfway between the corners: the side from (4,0) to (2,2) of the same quad gives
// (2.667, 1.333) and not (3, 1).
void distort_edge_midpoints(distort_record* record) {
    const double at[4][2] = {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}};
    for (int i = 0; i < 4; ++i)
        distort_forward_point(*record, at[i][0], at[i][1], &record->edges[2 * i], &record->edges[2 * i + 1]);
}

bool apply_distort(distort_record* record, bool oversampled) {
    canvas* c = current_canvas;
    if (c == nullptr || c->current_layer == nullptr) return false;
    picture* layer = c->current_layer;
    // Whatever layer the caller put in the record is replaced by the current one. Kinds other than
    // shapes, shape groups and pixel layers fall through and report no change.
    record->layer = layer;
    bool changed = false;
    if (layer->kind == picture_kind_shape || is_shape_group(layer))
        changed = distort_shapes(c, record);
    else if (layer->kind == picture_kind_pixel)
        changed = distort_pixel_layer(c, record, oversampled);
    return changed;
}

// The quad must already be relative to dest's bounds, and row must hold at least dest's width in
// pixels. The source layer is read but not altered.
void distort_layer_pixels(distort_record* record, picture* dest, bool oversampled, uint32_t* row) {
    picture* src = record->layer;
    if (src == nullptr || dest == nullptr || row == nullptr) return;
    // Computed anew because the corners have been moved into dest's frame since the last time, and
    // the inverse changes with them.
    const double ws = bounds_width(src->bounds), hs = bounds_height(src->bounds);
    (void)compute_distort_coefficients_for(record, ws, hs);
    // The paths come along, mapped from the source's bounds to the quad.
    if (src->friskets.next != nullptr && !list_is_empty(&src->friskets) &&
        copy_frisket_list(&dest->friskets, &src->friskets)) {
        // Three steps that must keep their order: out of the source's content offset so that the
        // bounds' corner is at 0, through the mapping, then into dest's content offset.
        for_each_frisket_in_list(&dest->friskets, [&](frisket* f) {
            translate_frisket(f, Fixed(-int32_t(src->content_h) * 65536),
                              Fixed(-int32_t(src->content_v) * 65536));
            distort_frisket(f, *record, ws, hs);
            translate_frisket(f, Fixed(int32_t(dest->content_h) * 65536),
                              Fixed(int32_t(dest->content_v) * 65536));
        });
    }
    dest->selection_bounds =
        Rect{int16_t(dest->bounds.top - dest->origin_v), int16_t(dest->bounds.left - dest->origin_h),
             int16_t(dest->bounds.bottom - dest->origin_v), int16_t(dest->bounds.right - dest->origin_h)};
    // Starting values; distort_pixel_layer lays the old layer's settings over them afterwards.
    dest->outline_as_rect = 1;
    dest->selection_mask_present = 0;
    IPictureDatabase* src_db = slot_database(src->image_plane);
    IPictureDatabase* dst_db = slot_database(dest->image_plane);
    IPictureDatabase* src_extra = slot_database(src->extra_plane);
    IPictureDatabase* dst_extra = slot_database(dest->extra_plane);
    // The second plane is resampled if both layers have it; otherwise its row buffer stays empty
    // and is not touched.
    const bool extra = dst_extra != nullptr && dst_extra->IsValid() && src_extra != nullptr;
    if (src_db == nullptr || dst_db == nullptr) return;
    const uint32_t constant = src_db->GetConstValue();
    const uint32_t extra_constant = extra ? src_extra->GetConstValue() : 0;
    const int32_t width = dest->bounds.right - dest->bounds.left,
                  height = dest->bounds.bottom - dest->bounds.top;
    const double* m = record->inverse; // A Ws, D Hs, G, B Ws, E Hs, H, C Ws, F Hs, I
    // Exclusive limits in 16.16: a source 200 pixels wide takes positions below 13107200.
    const int64_t limit_x = int64_t(ws) * 65536, limit_y = int64_t(hs) * 65536;
    const int32_t ox = src->content_h * 65536, oy = src->content_v * 65536;
    std::vector<uint32_t> extra_row(extra ? size_t(width) : 0);
    // The answer of set_progress is discarded in the loop, so this display shows progress without
    // offering a way to break off.
    scoped_progress progress(kDistortProgressTitle);
    // A source position of a destination point, 16.16 from the source bounds' top-left; false outside.
    auto source_at = [&](double x, double y, int32_t* sx, int32_t* sy) {
        const double X = m[6] + x * m[0] + y * m[3], Y = m[7] + x * m[1] + y * m[4],
                     Z = m[8] + x * m[2] + y * m[5];
        // A destination point on the mapping's vanishing line has no source position, and the
        // division below would fail.
        if (Z == 0) return false;
        const int64_t fx = fixed_of(X / Z), fy = fixed_of(Y / Z);
        if (fx < 0 || fy < 0 || fx >= limit_x || fy >= limit_y) return false;
        *sx = int32_t(fx) + ox;
        *sy = int32_t(fy) + oy;
        return true;
    };
    for (int32_t y = 0; y < height; ++y) {
        // The walk is over destination pixels, with each looking up its source, so the new layer
        // has no holes however far the quad stretches the old one.
        for (int32_t x = 0; x < width; ++x) {
            int32_t sx = 0, sy = 0;
            if (!oversampled) {
                row[x] = source_at(x, y, &sx, &sy) ? sample_picture_argb(src, sx, sy) : constant;
                if (extra)
                    extra_row[size_t(x)] =
                        source_at(x, y, &sx, &sy) ? sample_extra_plane(src, sx, sy) : extra_constant;
                continue;
            }
            // Nine samples a third of a pixel apart, added up byte by byte. Those outside the
            // source add the constant, so a border pixel with six samples inside is two thirds
            // picture and one third constant.
            uint32_t sums[4] = {};
            // Kept as a real because the second plane's value is averaged as one whole number, not
            // by bytes, and nine of them could overflow 32 bits.
            double extra_sum = 0;
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    const bool inside = source_at(x + i / 3.0, y + j / 3.0, &sx, &sy);
                    const uint32_t p = inside ? sample_picture_bilinear(src, sx, sy) : constant;
                    for (int k = 0; k < 4; ++k)
                        sums[k] += (p >> (8 * k)) & 0xFF;
                    if (extra) extra_sum += double(inside ? sample_extra_plane(src, sx, sy) : extra_constant);
                }
            uint32_t out = 0;
            // Adding 4 before dividing by 9 rounds to the nearest: a sum of 13 gives 17 / 9 = 1,
            // and a sum of 14 gives 18 / 9 = 2.
            for (int k = 0; k < 4; ++k)
                out |= ((sums[k] + 4) / 9) << (8 * k);
            row[x] = out;
            if (extra) extra_row[size_t(x)] = uint32_t(std::trunc((extra_sum + 4) * (1.0 / 9.0)));
        }
        // Row y counts from the bounds, while the plane's rows include the content offset.
        dst_db->pb_put(int16_t(y + dest->content_v), dest->content_h, int16_t(width), row);
        if (extra)
            dst_extra->pb_put(int16_t(y + dest->content_v), dest->content_h, int16_t(width),
                              extra_row.data());
        (void)set_progress(uint16_t(std::min<int64_t>(int64_t(y) * 65536 / std::max(height, 1), 0xFFFF)),
                           false);
    }
}

namespace {

// Moves a path's points, then its curve segments, then its children by recursion, and computes the
// bounds last, when the points are in their final places. Positions must be relative to the source
// bounds' top-left, as they are divided by the size with no offset taken off.
void distort_frisket_points(frisket* f, const distort_record& record, double ws, double hs) {
    auto map = [&](Fixed* h, Fixed* v) {
        double x = 0, y = 0;
        distort_forward_point(record, *h / 65536.0 / ws, *v / 65536.0 / hs, &x, &y);
        *h = mapped_fixed(x);
        *v = mapped_fixed(y);
    };
    if (f->points != nullptr && *f->points != nullptr) {
        auto* pts = reinterpret_cast<frisket_point*>(*f->points);
        const bool marked = mark_frisket_tree(f);
        // The walk includes index point_count, so the array is taken to hold point_count + 1
        // points.
        for (int32_t i = 0; i <= f->point_count; ++i)
            map(&pts[i].x, &pts[i].y);
        // The mark is taken off only if it was put on here, which leaves a caller's mark alone.
        if (marked) unmark_frisket_tree(f, 1);
    }
    const int16_t segments = path_segment_count(f);
    if (segments > 0) {
        // The flag is up while the segments are rewritten and goes down again only if it was down
        // before.
        const bool was_clear = (f->flags & kCurvesMapped) == 0;
        f->flags |= kCurvesMapped;
        auto* s = reinterpret_cast<path_segment*>(*f->cpoints);
        for (int16_t i = 0; i < segments; ++i) {
            map(&s[i].anchor.h, &s[i].anchor.v);
            map(&s[i].control_out.h, &s[i].control_out.v);
            map(&s[i].control_in.h, &s[i].control_in.v);
        }
        if (was_clear) f->flags &= uint16_t(~kCurvesMapped);
    }
    for_each_frisket_child(f, [&](frisket* child) { distort_frisket_points(child, record, ws, hs); });
    (void)compute_frisket_bounds(f);
}

} // namespace

void distort_frisket(frisket* f, const distort_record& record, double width, double height) {
    // Written as a negated comparison so that a NaN size is turned away along with zero and
    // negative ones, before it becomes a divisor.
    if (f == nullptr || !(width > 0) || !(height > 0)) return;
    distort_frisket_points(f, record, width, height);
}

// Copies and computes nothing: the midpoints and coefficients must already be in the record.
// Without a layer the four bounds stay 0.
void distort_params_of(const distort_record& record, bool oversampled, distort_params* out) {
    distort_params p{};
    std::copy(record.quad, record.quad + 8, p.values + kQuad);
    std::copy(record.edges, record.edges + 8, p.values + kEdges);
    std::copy(record.forward, record.forward + 8, p.values + kForward);
    std::copy(record.inverse, record.inverse + 9, p.values + kInverse);
    if (record.layer != nullptr) {
        p.top = record.layer->bounds.top;
        p.left = record.layer->bounds.left;
        p.bottom = record.layer->bounds.bottom;
        p.right = record.layer->bounds.right;
    }
    p.oversampled = oversampled ? 1 : 0;
    *out = p;
}

// The header goes first, then the fields with a null session, as for a token that is recorded and
// not compiled.
void record_distort_token(const distort_params& params) {
    const script_token header{kDistortOpcode, 0, kDistortTokenLength};
    record_token(&header, kScriptTokenHeaderSize, script_data_token);
    put_token_fields(nullptr, kDistortFields, &params);
}

double vector_angle_radians(double first, double second) {
    // The arguments change places: the second is the x part and the first the y part. Both pass
    // through 16.16, so a component of 32768 or more is held at the limit and alters the angle.
    const auto x = Fixed(fixed_of(second)), y = Fixed(fixed_of(first));
    return fixed_atan2(x, y) / 65536.0;
}

void invert_handle_marker(const FixedPoint* point) {
    if (point == nullptr) return;
    // Adding half before the shift rounds to the nearest pixel: 10.6 becomes 11, and the square
    // then runs from 9 to 14, five pixels with the point in the middle.
    const auto h = int16_t((point->h + 0x8000) >> 16), v = int16_t((point->v + 0x8000) >> 16);
    const Rect r{int16_t(v - 2), int16_t(h - 2), int16_t(v + 3), int16_t(h + 3)};
    invert_rect(&r);
}

double cos_radians(double angle) {
    // Shifting by 14 and dividing by 65536 together divide by 2 to the 30th, the scale of the
    // fraction that comes back. The shift drops the low bits, so the result moves in steps of
    // 1/65536.
    return (frac_cos(Fixed(fixed_of(angle))) >> 14) / 65536.0;
}

double sin_radians(double angle) {
    return (frac_sin(Fixed(fixed_of(angle))) >> 14) / 65536.0;
}
