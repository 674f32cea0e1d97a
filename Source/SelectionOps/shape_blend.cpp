/*
 * Puts a group of in-between copies between each two neighbouring selected layers and carries the
 * settings in a script command. blend_selected_layers collects the layers from the top down and
 * hands each pair to blend_pair, which copies its first source once per step and lets
 * interpolate_shape move that copy toward the second. blend_sources decides whether the pair is
 * worked on as cut copies or as the layers themselves, and undoes its changes when it goes out of
 * scope. The ramp, the colour mixing and the sources read the one global blend_settings, so
 * play_blend fills it before blending. The functions that write and read a token share one field
 * order.
 */
#include "SelectionOps/shape_blend.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/text_bytes.h"
#include "Color/hsl_colors.h"
#include "Controls/alerts.h"
#include "FileFormats/lowest_point_start.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_copies.h"
#include "Pictures/layer_list_walk.h"
#include "Pictures/layer_tree.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "Shapes/lowest_point_search.h"
#include "Shapes/path_visitor.h"
#include "Shapes/shape_blend_paths.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_orientation.h"

blend_settings_record blend_settings{1.0, 10, 1, 1, 1, 1};

namespace {

constexpr int16_t kBlendCommand = 209;
// 4 + 5 * 2 bytes. The command's layout asks for exactly this size, so it must change together
// with what put_blend_token writes.
constexpr int32_t kBlendPayload = 14; // the perspective as a float, then five 16-bit values
constexpr int16_t kOutOfMemory = 11;
constexpr int16_t kBlendNameList = 25;
constexpr int16_t kBlendNameItem = 7;
constexpr size_t kGroupNameBytes = 32; // 31 characters and the length byte: what a document keeps
// The first names the perspective, the other five the 16-bit values in token order: describe_blend
// takes entry i + 1 for value i.
constexpr int16_t kParameterNames[6] = {352, 353, 354, 355, 356, 357};

list_node* children_of(layer_header* l) {
    if (l->kind == picture_kind_shape) return &as_shape(l)->children;
    return layer_children(l);
}

// A list is a ring through its head, so a walk ends when it comes back to the head. A head whose
// next is null or the head itself holds no layers.
bool has_children(list_node* head) {
    return head != nullptr && head->next != nullptr && head->next != head;
}

// fn(x, y) for the children of two trees paired in list order, as far as both reach.
template <typename Fn> void pair_children(layer_header* x, const layer_header* y, Fn fn) {
    list_node* hx = children_of(x);
    list_node* hy = children_of(const_cast<layer_header*>(y));
    if (!has_children(hx) || !has_children(hy)) return;
    for (list_node *a = hx->next, *b = hy->next; a != hx && b != hy; a = a->next, b = b->next)
        fn(as_layer(a), as_layer(b));
}

// Rounds to the nearest step by adding half before the shift; the product is 64 bits wide so that
// it cannot overflow. From 0 to 255 at g = 0x8000: 255 * 32768 + 32768 = 8388608, shifted to 128.
// At g = 0 the result is a, at 0x10000 it is b.
int32_t mix_channel(int32_t a, int32_t b, Fixed g) {
    return a + static_cast<int32_t>((static_cast<int64_t>(b - a) * g + 0x8000) >> 16);
}

// The mixed byte goes back to the place it came from, so the caller can join several channels with
// a plain or.
uint32_t mix_bytes(uint32_t a, uint32_t b, Fixed g, int shift) {
    const int32_t x = static_cast<int32_t>((a >> shift) & 0xFF), y = static_cast<int32_t>((b >> shift) & 0xFF);
    return static_cast<uint32_t>(mix_channel(x, y, g) & 0xFF) << shift;
}

// The hue is a circle of 256 steps held in the top byte. The end hue is moved by one turn when it
// lies on the wrong side of the start, and the mask brings the mix back: rising from 240 to 16
// runs to 272, and halfway 256 becomes 0. Equal hues stay put in both directions.
uint32_t blend_hsl(uint32_t a, uint32_t b, Fixed g, bool rising) {
    const uint32_t ha = rgb_to_hsl(a), hb = rgb_to_hsl(b);
    const int32_t hue_a = static_cast<int32_t>(ha >> 24);
    int32_t hue_b = static_cast<int32_t>(hb >> 24);
    if (rising && hue_b < hue_a) hue_b += 256;
    if (!rising && hue_a < hue_b) hue_b -= 256;
    const uint32_t hue = static_cast<uint32_t>(mix_channel(hue_a, hue_b, g) & 0xFF);
    return hsl_to_rgb((hue << 24) | mix_bytes(ha, hb, g, 16) | mix_bytes(ha, hb, g, 8));
}

// The fill and stroke fields the step that completes a missing part changes, kept to be put back.
struct paint_fields {
    shape_layer* shape = nullptr;
    uint32_t flags = 0, fill_color = 0, stroke_color = 0;
    int32_t stroke_width = 0;
    uint16_t fill_opacity = 0;
    void keep(shape_layer* s) {
        shape = s;
        flags = s->flags;
        fill_color = s->fill_color;
        stroke_color = s->stroke_color;
        stroke_width = s->stroke_width;
        fill_opacity = s->fill_opacity;
    }
    void restore() const {
        // keep was not called, as for cut copies or a pair with a group in it, so there is nothing
        // to put back.
        if (shape == nullptr) return;
        shape->flags = flags;
        shape->fill_color = fill_color;
        shape->stroke_color = stroke_color;
        shape->stroke_width = stroke_width;
        shape->fill_opacity = fill_opacity;
    }
};

// The layers a blend works from: copies cut to matching lengths, or the selected layers themselves with
// their paint completed for the time of the blend; either way left as they were when it ends.
class blend_sources {
  public:
    // Runs on every way out of blend_pair, the failures included. Copies are thrown away with
    // their changes; the user's own layers get their paint back.
    ~blend_sources() {
        if (copies_) {
            dispose_layer(a_);
            dispose_layer(b_);
        } else {
            kept_a_.restore();
            kept_b_.restore();
        }
    }
    // Without the arc-length cuts no copies are made and align_starts has no effect, since
    // aligning changes the points and must not touch the user's layers.
    bool begin(picture* a, picture* b) {
        if (!blend_settings.arc_length) {
            a_ = a;
            b_ = b;
            return true;
        }
        // Set before the copying, so that the destructor disposes of the first copy when the
        // second cannot be made.
        copies_ = true;
        a_ = duplicate_layer(a, nullptr);
        b_ = duplicate_layer(b, nullptr);
        if (a_ == nullptr || b_ == nullptr) return false;
        // The starts come before the cuts: aligning may split a segment and renumbers the points,
        // which would spoil a match already made.
        if (blend_settings.align_starts) {
            align_shape_start(a_);
            align_shape_start(b_);
        }
        equalise_arc_lengths(a_, b_);
        // A cut that could not be made leaves the counts apart: such a pair is not blended.
        return same_point_counts(a_, b_);
    }
    // A stroke missing from one grows from nothing, a missing fill fades in.
    void complete_paint() {
        // Only a pair of plain shapes is completed. Shapes inside groups, and the child shapes of
        // either one, blend with the paint they have.
        if (a_->kind != picture_kind_shape || b_->kind != picture_kind_shape) return;
        shape_layer* sa = as_shape(a_);
        shape_layer* sb = as_shape(b_);
        // The fields must be saved before the first change below. Copies need no saving because
        // they are disposed of.
        if (!copies_) {
            kept_a_.keep(sa);
            kept_b_.keep(sb);
        }
        const bool stroked_a = sa->flags & shape_flag_stroked, stroked_b = sb->flags & shape_flag_stroked;
        if (stroked_a != stroked_b) {
            shape_layer* bare = stroked_a ? sb : sa;
            // Width 0 lets the stroke grow along the blend: toward a width of 8 it is 4 halfway.
            // Taking the other shape's colour keeps the stroke from also drifting in from an
            // unused colour.
            bare->stroke_width = 0;
            bare->flags |= shape_flag_stroked;
            bare->stroke_color = (stroked_a ? sa : sb)->stroke_color;
        }
        const bool filled_a = sa->flags & shape_flag_filled, filled_b = sb->flags & shape_flag_filled;
        if (filled_a != filled_b) {
            // The same idea for the fill, but here the opacity climbs from 0 while the colour
            // stays that of the filled shape.
            shape_layer* bare = filled_a ? sb : sa;
            bare->flags |= shape_flag_filled;
            bare->fill_opacity = 0;
            bare->fill_color = (filled_a ? sa : sb)->fill_color;
        }
    }
    picture* a() const { return a_; }
    picture* b() const { return b_; }

  private:
    bool copies_ = false;
    picture* a_ = nullptr;
    picture* b_ = nullptr;
    paint_fields kept_a_, kept_b_;
};

// Goes down through nested groups; each shape found gets the winding call once and is not searched
// further here.
void set_group_winding(layer_header* l) {
    if (l->kind == picture_kind_shape) {
        set_shape_winding(as_shape(l), 1);
        return;
    }
    list_node* head = layer_children(l);
    if (!has_children(head)) return;
    for (list_node* n = head->next; n != head; n = n->next) set_group_winding(as_layer(n));
}

// The align-starts walk over one shape's paths.
int16_t align_first_point(flat_point_record* p, path_point* at) {
    // Position 0 of a new path: the search starts over here, so nothing found on an earlier path
    // is left in it.
    const path_walk_point point{p->h, p->v, 0};
    start_lowest_point_search(&point, at);
    return 0;
}
int16_t align_track_point(flat_point_record* p, path_point* at) {
    // The position t within the segment goes along with the point, because align_finish needs to
    // know where on the curve the lowest place lies.
    const path_walk_point point{p->h, p->v, p->t};
    lowest_point_search_next(&point, at, sizeof(path_point));
    return 0;
}

// A segment is straight when both its control points sit on its anchors. Point s + 1 is read, so
// for the last segment the closing copy after the last point must exist.
bool horizontal_straight(const path_point* p, int16_t s) {
    const path_point& a = p[s];
    const path_point& b = p[s + 1];
    return (a.flags & path_point_kind_mask) != 0 && a.control1 == a.anchor && a.control2 == b.anchor &&
           a.anchor.v == b.anchor.v;
}

// Turns the point array round so that the lowest place found by the search becomes point 0, adding
// a point there when it falls inside a segment.
int16_t align_finish(shape_layer* shape) {
    const int16_t n = shape->point_count;
    path_point* p = shape_points(shape);
    // n + 1 points must be held because the slot after the last one keeps a copy of the first; it
    // is read for the last segment and written again at the end.
    if (shape_is_open(shape) || p == nullptr || n < 2 || shape_points_held(shape) < n + 1) return 0;
    int16_t best = lowest_point_search.segment;
    Fixed t = lowest_point_search.position;
    if (best < 0 || best >= n) return 0;
    // The end of a segment is the next anchor: an anchor found lowest may sit on a lowest horizontal edge
    // that leaves it or arrives at it, and the path then starts at that edge's middle.
    if (t >= 0x10000) {
        // With 4 points, the end of segment 3 becomes the start of segment 0.
        best = static_cast<int16_t>((best + 1) % n);
        t = 0;
    }
    if (t == 0 && horizontal_straight(p, best)) {
        t = 0x8000;
    } else if (t == 0) {
        // The edge arriving at anchor 0 is the last segment, n - 1.
        const int16_t before = static_cast<int16_t>(best == 0 ? n - 1 : best - 1);
        if (horizontal_straight(p, before)) {
            t = 0x8000;
            best = before;
        }
    }
    // Within 1/256 of either end of the segment no point is added and the anchor there is used,
    // which avoids tiny segments. 65280 is 0x10000 - 256.
    if (t > 65280) {
        ++best;
    } else if (t > 256) {
        // The new point follows the segment's start, so it has index best + 1. If the split fails,
        // the path starts at the segment's first anchor instead.
        if (split_shape_segment(shape, best, t)) ++best;
    }
    // Read again because a split adds a point. best can equal the count after the step forward,
    // which means point 0, and then the order is already right.
    const int16_t count = shape->point_count;
    best = static_cast<int16_t>(best % count);
    if (best == 0) return 0;
    p = shape_points(shape);
    std::vector<path_point> saved;
    try {
        saved.assign(p, p + best);
    } catch (const std::bad_alloc&) {
        // The path keeps its present start; a point added by the split above stays in it.
        beep();
        return 0;
    }
    // With 5 points and best = 2, the order 0 1 2 3 4 becomes 2 3 4 0 1: the tail slides to the
    // front and the saved head goes behind it. memmove is needed because the two ranges may
    // overlap.
    std::memmove(p, p + best, static_cast<size_t>(count - best) * sizeof(path_point));
    std::memcpy(p + (count - best), saved.data(), saved.size() * sizeof(path_point));
    // The closing copy must follow the new first point, or the path would end at its old start.
    p[count] = p[0];
    return 0;
}

// The visitor carries the search over the flattened curve: the first point starts it, the later
// points update it, and the path's end reorders the real points.
void align_one_shape(shape_layer* shape) {
    if (shape_is_open(shape)) return;
    path_visitor v{};
    init_path_visitor(&v, path_visit_flattened | path_visit_raw);
    v.tolerance = 0x1000;
    v.first_point = align_first_point;
    v.flat_point = align_track_point;
    v.path_end = align_finish;
    visit_shape_tree(shape, &v);
}

struct selection_walk {
    std::vector<picture*> layers;
    std::vector<int16_t> depths;
    bool short_of_memory = false;
};

// If the second push fails, layers is one longer than depths, so whoever uses the lists must look
// at short_of_memory before indexing them together. The exception is caught here and does not pass
// through the walk.
void collect_selected(picture* layer, void* arg) {
    auto* w = static_cast<selection_walk*>(arg);
    try {
        w->layers.push_back(layer);
        w->depths.push_back(layer->depth);
    } catch (const std::bad_alloc&) {
        w->short_of_memory = true;
    }
}

void name_group(canvas* c, picture* group) {
    // Counted up before it is used, so the group gets the next number of the document.
    ++c->shape_count;
    numbered_pstring_from_list(group->name, kGroupNameBytes, kBlendNameList, kBlendNameItem, c->shape_count,
                               "Blend %d");
}

// The blend token: header, perspective, count, ramp, colour space, arc length and align starts.
struct blend_token_values {
    float perspective;
    int16_t shorts[5];
};

// The three writes must keep the order and sizes in which read_blend_token takes them back. The
// length in the header counts the header itself as well as the payload.
void put_blend_token(script_session* session, const blend_token_values& v) {
    const script_token header{static_cast<uint16_t>(kBlendCommand), 0, kScriptTokenHeaderSize + kBlendPayload};
    put_token_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    put_token_bytes(session, &v.perspective, 4, script_data_float);
    put_token_bytes(session, v.shorts, sizeof v.shorts, script_data_short);
}

bool read_blend_token(const script_call& call, blend_token_values* v) {
    return call.session != nullptr &&
           session_get_bytes(call.session, &v->perspective, 4, script_data_float) == session_read_ok &&
           session_get_bytes(call.session, v->shorts, sizeof v->shorts, script_data_short) == session_read_ok;
}

bool compile_blend(const script_call& call) {
    char** cursor = call.cursor();
    double perspective = 1.0;
    blend_token_values v{};
    // The chain stops at the first argument that fails, so the words must come in this order and
    // nothing may follow the last.
    if (!parse_double_arg(cursor, "perspective", &perspective, kBlendPerspectiveLeast, kBlendPerspectiveMost) ||
        !parse_short_arg(cursor, "count", &v.shorts[0], 1, kBlendCountMost) ||
        !parse_short_arg(cursor, "ramp_kind", &v.shorts[1], 1, 4) ||
        !parse_short_arg(cursor, "color_space", &v.shorts[2], 1, 3) ||
        !parse_short_arg(cursor, "arc_length", &v.shorts[3], 0, 1) ||
        !parse_short_arg(cursor, "align_starts", &v.shorts[4], 0, 1) || !expect_end_of_line(cursor))
        return false;
    // A comparison with a NaN is false, so a NaN can slip through a range test and needs a test of
    // its own.
    if (std::isnan(perspective)) {
        record_compile_failure(kCompileBadNumber);
        return false;
    }
    v.perspective = static_cast<float>(perspective);
    put_blend_token(call.session, v);
    return true;
}

bool print_blend(const script_call& call) {
    blend_token_values v{};
    if (!read_blend_token(call, &v)) return false;
    char line[256];
    // Uses the words and the order that compile_blend parses, so a printed line can be compiled
    // again.
    std::snprintf(line, sizeof line,
                  "blend perspective %8.5f count %d ramp_kind %d color_space %d arc_length %d align_starts %d\n",
                  static_cast<double>(v.perspective), v.shorts[0], v.shorts[1], v.shorts[2], v.shorts[3],
                  v.shorts[4]);
    print_script_line(line);
    return true;
}

int16_t held(int16_t v, int16_t least, int16_t most) {
    return v < least ? least : v > most ? most : v;
}

bool execute_blend(const script_call& call) {
    blend_token_values v{};
    if (!read_blend_token(call, &v)) return false;
    // A played token takes the ranges its text line can give; a perspective that is not a number plays
    // nothing.
    if (std::isnan(v.perspective)) return false;
    double perspective = v.perspective;
    // blend_ramp divides by the logarithm of the perspective, so zero or a negative value must not
    // reach it. The float nearest 0.01 is a little below the double 0.01 and is lifted back to it
    // here.
    if (perspective < kBlendPerspectiveLeast) perspective = kBlendPerspectiveLeast;
    if (perspective > kBlendPerspectiveMost) perspective = kBlendPerspectiveMost;
    blend_settings_record settings{};
    settings.perspective = perspective;
    // The 16-bit values go on unchecked because play_blend holds them to their ranges; it does not
    // do so for the perspective.
    settings.count = v.shorts[0];
    settings.ramp_kind = v.shorts[1];
    settings.color_space = v.shorts[2];
    settings.arc_length = v.shorts[3] != 0 ? 1 : 0;
    settings.align_starts = v.shorts[4] != 0 ? 1 : 0;
    play_blend(settings);
    return true;
}

bool describe_blend(const script_call& call) {
    float perspective = 0.0f;
    // Each position is asked for before its value is read, since the read moves the session on to
    // the next one.
    describe_float_range_param(kParameterNames[0], session_get_position(call.session), kBlendPerspectiveLeast,
                               kBlendPerspectiveMost);
    if (session_get_bytes(call.session, &perspective, 4, script_data_float) != session_read_ok) return false;
    const int16_t most[5] = {kBlendCountMost, 4, 3, 1, 1};
    const int16_t least[5] = {1, 1, 1, 0, 0};
    int16_t value = 0;
    for (int i = 0; i < 5; ++i) {
        describe_short_range_param(kParameterNames[i + 1], session_get_position(call.session), least[i], most[i]);
        if (session_get_bytes(call.session, &value, 2, script_data_short) != session_read_ok) return false;
    }
    return true;
}

constexpr script_command kBlend{.number = kBlendCommand,
                                .flags = opcode_needs_document,
                                .names = {"blend"},
                                .layout = {token_exactly, kBlendPayload},
                                .compile = compile_blend,
                                .print = print_blend,
                                .execute = execute_blend,
                                .describe = describe_blend};

} // namespace

Fixed blend_ramp(double t) {
    double s = t;
    const double p = blend_settings.perspective;
    // At p = 1 both logarithms would be 0, so the even spacing skips the formula. For other values
    // t = 0 still gives 0 and t = 1 gives 1; halfway, p = 10 gives about 0.74 and p = 0.1 about
    // 0.26.
    if (p != 1.0) s = std::log(1.0 + (p - 1.0) * t) / std::log(p);
    double r = 0.0;
    // At s = 0.25 the four kinds give 0.25, 0.0625, 0.4375 and 0.15625.
    switch (blend_settings.ramp_kind) {
    case 1: r = s; break;
    case 2: r = s * s; break;
    case 3: r = 1.0 - (1.0 - s) * (1.0 - s); break;
    case 4: r = 3.0 * s * s - 2.0 * s * s * s; break;
    default: r = 0.0; break;
    }
    return static_cast<Fixed>(r * 65536.0 + 0.5);
}

uint32_t blend_color(uint32_t a, uint32_t b, Fixed g) {
    switch (blend_settings.color_space) {
    // Only the three colour bytes are mixed; the top byte of the result is 0.
    case 1: return mix_bytes(a, b, g, 16) | mix_bytes(a, b, g, 8) | mix_bytes(a, b, g, 0);
    case 2: return blend_hsl(a, b, g, true);
    case 3: return blend_hsl(a, b, g, false);
    default: return 0;
    }
}

uint16_t blend_opacity(uint16_t a, uint16_t b, Fixed g) {
    // Both ends are weighted and added: 0x4000 and 0xC000 at g = 0x8000 give 0x8000. The sum is
    // held to 16 bits so that it cannot wrap round to nearly transparent.
    const int32_t sum = fixed_mul(a, 0x10000 - g) + fixed_mul(b, g);
    return sum >= 0x10000 ? 0xFFFF : static_cast<uint16_t>(sum < 0 ? 0 : sum);
}

FixedPoint blend_point(FixedPoint p, FixedPoint q, Fixed f) {
    // Two weighted products instead of p + (q - p) * f: the difference of two far coordinates,
    // such as -20000 and 20000, does not fit in 16.16.
    return FixedPoint{fixed_mul(p.h, 0x10000 - f) + fixed_mul(q.h, f), fixed_mul(p.v, 0x10000 - f) + fixed_mul(q.v, f)};
}

void interpolate_shape(layer_header* q, const layer_header* t, Fixed f, Fixed g) {
    // Layers of different kinds are left as they are, so the copy keeps the look of its source
    // there.
    if (q == nullptr || t == nullptr || q->kind != t->kind) return;
    if (q->kind == picture_kind_group) {
        pair_children(q, t, [&](layer_header* x, const layer_header* y) { interpolate_shape(x, y, f, g); });
        // After the children, because the group's bounds come from theirs.
        compute_group_bounds(as_picture(q));
        return;
    }
    if (q->kind != picture_kind_shape) return;
    shape_layer* s = as_shape(q);
    const shape_layer* target = as_shape(t);
    s->fill_color = blend_color(s->fill_color, target->fill_color, g);
    s->stroke_color = blend_color(s->stroke_color, target->stroke_color, g);
    s->stroke_width = fixed_mul(s->stroke_width, 0x10000 - f) + fixed_mul(target->stroke_width, f);
    s->fill_opacity = blend_opacity(s->fill_opacity, target->fill_opacity, g);
    s->stroke_opacity = blend_opacity(s->stroke_opacity, target->stroke_opacity, g);
    path_point* p = shape_points(s);
    const path_point* o = shape_points(target);
    if (p != nullptr && o != nullptr) {
        // Points pair by index; a copy never reads or writes past either block.
        int32_t n = target->point_count;
        if (n > s->point_count) n = s->point_count;
        // One held point is set aside for the closing copy. An empty block makes n negative and
        // the loop does not run.
        if (n > shape_points_held(target) - 1) n = shape_points_held(target) - 1;
        if (n > shape_points_held(s) - 1) n = shape_points_held(s) - 1;
        const bool locked = lock_shape_points(s);
        for (int32_t i = 0; i < n; ++i) {
            p[i].anchor = blend_point(p[i].anchor, o[i].anchor, f);
            p[i].control1 = blend_point(p[i].control1, o[i].control1, f);
            p[i].control2 = blend_point(p[i].control2, o[i].control2, f);
        }
        // The loop stops before the closing copy, which is therefore renewed from the moved first
        // point.
        if (s->point_count > 0 && shape_points_held(s) > s->point_count) p[s->point_count] = p[0];
        unlock_shape_points(s, locked);
    }
    pair_children(q, t, [&](layer_header* x, const layer_header* y) { interpolate_shape(x, y, f, g); });
    drop_shape_renditions(s);
    // Last, when the shape's own points and its children are in their new places.
    compute_shape_bounds(s);
}

void align_shape_start(layer_header* x) {
    if (x == nullptr) return;
    if (x->kind == picture_kind_shape) {
        align_one_shape(as_shape(x));
        return;
    }
    list_node* head = layer_children(x);
    if (!has_children(head)) return;
    for (list_node* n = head->next; n != head; n = n->next) align_shape_start(as_layer(n));
}

void walk_selected_layers_from_top(list_node* tree, selected_layer_fn fn, int16_t depth, void* arg) {
    if (!has_children(tree)) return;
    // The next entry is read after fn returns, so fn must not take the layer out of its list. A
    // selected group is passed on whole and not entered.
    for (list_node* n = tree->prev; n != tree; n = n->prev) {
        picture* layer = as_picture(as_layer(n));
        // Set before the call because collect_selected reads it from the layer.
        layer->depth = depth;
        if (layer->selected)
            fn(layer, arg);
        else if (layer->kind == picture_kind_group && layer->group_open)
            walk_selected_layers_from_top(layer_children(layer), fn, static_cast<int16_t>(depth + 1), arg);
    }
}

int16_t blend_menu_state() {
    canvas* c = current_canvas;
    if (c == nullptr) return 1;
    Rect bounds{};
    int16_t count = 0;
    picture* first = nullptr;
    get_selected_layers_bounds(&bounds, &count, &first);
    if (count < 2) return 1;
    selection_walk w;
    walk_selected_layers_from_top(&c->children, collect_selected, 1, &w);
    // The walk can find fewer layers than were counted, since it does not look into closed groups.
    // This test also makes the two lists below equally long.
    if (w.short_of_memory || w.layers.size() < 2) return 1;
    const picture* top = w.layers.front();
    if (top->kind != picture_kind_shape && top->kind != picture_kind_group) return 2;
    // Comparing neighbours is enough: each layer must match the one before it, and the first one's
    // kind was checked above.
    for (size_t i = 1; i < w.layers.size(); ++i) {
        if (w.depths[i] != w.depths[i - 1] || !same_shape_structure(w.layers[i], w.layers[i - 1])) return 2;
        // Points pair by index: without the cuts that match them, the counts must agree.
        if (!blend_settings.arc_length && !same_point_counts(w.layers[i], w.layers[i - 1])) return 2;
    }
    return 0;
}

// The caller owns the returned group and must put it in a list.
picture* blend_pair(picture* a, picture* b) {
    canvas* c = current_canvas;
    if (c == nullptr || a == nullptr || b == nullptr) return nullptr;
    blend_sources sources;
    if (!sources.begin(a, b)) {
        report_error(kOutOfMemory);
        return nullptr;
    }
    picture* group = new_layer_group();
    if (group == nullptr) {
        report_error(kOutOfMemory);
        return nullptr;
    }
    name_group(c, group);
    // Before the loop, so that each copy starts from the completed paint.
    sources.complete_paint();
    const int16_t count = blend_settings.count < 1 ? 1 : blend_settings.count;
    for (int16_t i = 1; i <= count; ++i) {
        // With a count of 3, t is 0.25, 0.5 and 0.75, so no copy repeats a source. Colours and
        // opacities follow t itself; the path and stroke width follow the ramp. At t = 0.25 with
        // perspective 1 and ramp 2, g is 16384 and f is 4096.
        const double t = static_cast<double>(i) / (count + 1);
        const Fixed g = static_cast<Fixed>(t * 65536.0 + 0.5);
        const Fixed f = blend_ramp(t);
        // Each step starts from a fresh copy of a, so rounding does not add up from step to step.
        picture* q = duplicate_layer(sources.a(), nullptr);
        if (q == nullptr) {
            dispose_layer(group);
            report_error(kOutOfMemory);
            return nullptr;
        }
        // The entry before the head is the last one, so the copies line up from the one nearest a
        // to the one nearest b.
        list_insert_after(layer_children(group)->prev, as_node(static_cast<layer_header*>(q)));
        interpolate_shape(q, sources.b(), f, g);
    }
    return group;
}

void blend_selected_layers() {
    canvas* c = current_canvas;
    if (c == nullptr || blend_menu_state() != 0) return;
    selection_walk w;
    // All layers are gathered before the first group goes in; the new groups are selected too and
    // would otherwise be found by the walk.
    walk_selected_layers_from_top(&c->children, collect_selected, 1, &w);
    if (w.short_of_memory) {
        report_error(kOutOfMemory);
        return;
    }
    // Opened before the first change, so that all the groups fall into one undo step.
    begin_command_undo(kBlendCommand);
    // Three layers make two pairs. When a pair fails the loop stops, and the groups already made
    // stay in the document.
    for (size_t k = 0; k + 1 < w.layers.size(); ++k) {
        picture* upper = w.layers[k];
        picture* lower = w.layers[k + 1];
        invalidate_canvas_rect(c, &upper->bounds);
        picture* group = blend_pair(lower, upper);
        if (group == nullptr) break;
        // Inserting after the entry before the upper layer puts the group directly below it, in
        // the upper layer's own list.
        list_insert_after(as_node(static_cast<layer_header*>(upper))->prev, as_node(static_cast<layer_header*>(group)));
        set_group_winding(group);
        undo_note_layer_added(group, nullptr);
        group->selected = 1;
        // The new bounds must be known before the area to redraw is taken from the group.
        compute_group_bounds(group);
        invalidate_layer_area(c, group);
    }
    // The loop marks only the upper layer of each pair, which leaves out the last one.
    invalidate_canvas_rect(c, &w.layers.back()->bounds);
    mark_thumbnails_dirty(c, true);
    update_layer_controls(true);
    update_last_effect_items();
}

void play_blend(const blend_settings_record& settings) {
    // The perspective is taken as given, so callers must keep it above 0 and in range. The other
    // values are held: a count of 0 becomes 1 and 500 becomes 100.
    blend_settings = settings;
    blend_settings.count = held(settings.count, 1, kBlendCountMost);
    blend_settings.ramp_kind = held(settings.ramp_kind, 1, 4);
    blend_settings.color_space = held(settings.color_space, 1, 3);
    blend_settings.arc_length = settings.arc_length ? 1 : 0;
    blend_settings.align_starts = settings.align_starts ? 1 : 0;
    blend_selected_layers();
    // Recorded whether or not anything was blended, with the held values and not the ones passed
    // in.
    record_blend();
}

void record_blend() {
    blend_token_values v{};
    // The token keeps 4 bytes for the perspective, so a recorded value can differ slightly from
    // the double in use.
    v.perspective = static_cast<float>(blend_settings.perspective);
    v.shorts[0] = blend_settings.count;
    v.shorts[1] = blend_settings.ramp_kind;
    v.shorts[2] = blend_settings.color_space;
    v.shorts[3] = blend_settings.arc_length ? 1 : 0;
    v.shorts[4] = blend_settings.align_starts ? 1 : 0;
    put_blend_token(nullptr, v);
}

bool blend_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t alias) {
    return run_script_command(kBlend, mode, session, token, context, alias, blend_command);
}
