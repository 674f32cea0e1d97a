#include "Text/glyph_outline.h"

#include <initializer_list>
#include <new>

#include "Controls/alerts.h"
#include "Controls/free_memory.h"
#include "DrawKit/font.h"
#include "Platform/DAR32_14/dar_text_sets.h"
#include "Platform/Tollix/tollix_allocator.h"
#include "Platform/Tollix/tollix_font.h"
#include "Shapes/float_shape.h"
#include "Shapes/float_shape_visitors.h"
#include "Text/text_glyph.h"

namespace {

// Contour arrays grow by this many points at a time.
constexpr int16_t kOutlinePointStep = 30;
constexpr uint32_t kOutlineCubicSegment = 1u << 16;
constexpr int16_t kOutlineErrorMemory = 2;
constexpr float kOneThird = 1.0f / 3.0f;
constexpr float kTwoThirds = 2.0f / 3.0f;

// The matrix of the build under way; builds never nest.
float_affine outline_build_matrix = identity_float_affine;

outline_builder& builder_of(void* context) {
    return *static_cast<outline_builder*>(context);
}

float_point map_outline_point(const TQXFloatPoint& p) {
    const float_affine& m = outline_build_matrix;
    return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
}

// A 16.16 vector of font units mapped without the translation, the products summed in floating point.
void map_metric_vector(int32_t v[2]) {
    const float_affine& m = outline_build_matrix;
    const float x = static_cast<float>(v[0]), y = static_cast<float>(v[1]);
    v[0] = static_cast<int32_t>(m.a * x + m.c * y);
    v[1] = static_cast<int32_t>(m.b * x + m.d * y);
}

int32_t metric_to_fixed(float metric) {
    return static_cast<int32_t>(metric * 65536.0f + 0.5f);
}

float_point mix_points(float_point p, float wp, float_point q, float wq) {
    return {p.x * wp + q.x * wq, p.y * wp + q.y * wq};
}

// A new contour with room for one step of points; a contour begun before and never taken goes.
void begin_contour(outline_builder& b) {
    if (b.current != nullptr) delete_float_shape(b.current, 1);
    b.current = nullptr;
    auto* node = new (std::nothrow) float_shape;
    if (node == nullptr && ensure_free_memory()) node = new (std::nothrow) float_shape;
    if (node == nullptr) {
        b.take_failure = 1;
        return;
    }
    init_float_shape(node);
    // Holes join a contour's children the way glyphs join the placement's array.
    node->children.flags = growable_array_base::kGrowProportional | growable_array_base::kOwnsStorage |
                           growable_array_base::kZeroFill | 0x8000;
    b.current = node;
    b.element_failure = 0;
    b.capacity = kOutlinePointStep;
    const unsigned long bytes = sizeof(float_shape_point) * kOutlinePointStep;
    void* points = QXmalloc(bytes);
    if (points == nullptr && ensure_free_memory()) points = QXmalloc(bytes);
    node->points = static_cast<float_shape_point*>(points);
    if (points == nullptr) b.element_failure = 1;
}

// The contour's point array made exactly n points long; on failure the array is dropped and the element
// failure noted.
bool resize_contour_points(outline_builder& b, int32_t n) {
    float_shape* node = b.current;
    const unsigned long bytes = sizeof(float_shape_point) * static_cast<unsigned long>(n);
    void* grown = QXrealloc(node->points, bytes);
    if (grown == nullptr && ensure_free_memory()) grown = QXrealloc(node->points, bytes);
    if (grown == nullptr) {
        QXfree(node->points);
        node->points = nullptr;
        b.element_failure = 1;
        return false;
    }
    node->points = static_cast<float_shape_point*>(grown);
    b.capacity = static_cast<int16_t>(n);
    return true;
}

// Room for one more point in an open contour; false when there is no contour to append to.
bool make_room_for_point(outline_builder& b) {
    if (b.current == nullptr || b.element_failure) return false;
    b.current->flags |= kFloatShapeOpen;
    if (b.current->point_count < b.capacity) return true;
    // The count is 16-bit and a closed contour keeps one more record than its count.
    if (b.capacity > INT16_MAX - kOutlinePointStep - 1) {
        b.element_failure = 1;
        return false;
    }
    return resize_contour_points(b, b.capacity + kOutlinePointStep);
}

void append_contour_point(outline_builder& b, float_point p) {
    if (!make_room_for_point(b)) return;
    b.current->points[b.current->point_count++] = float_shape_point{0, p, p, p};
}

void append_contour_line(outline_builder& b, float_point p) {
    if (b.current == nullptr || b.element_failure) return;
    if (b.current->point_count > 0 && b.current->points != nullptr) {
        float_shape_point& last = b.current->points[b.current->point_count - 1];
        last.flags = kOutlineCubicSegment;
        last.control1 = mix_points(last.anchor, kTwoThirds, p, kOneThird);
        last.control2 = mix_points(last.anchor, kOneThird, p, kTwoThirds);
    }
    append_contour_point(b, p);
}

void append_contour_cubic(outline_builder& b, float_point c1, float_point c2, float_point end) {
    if (b.current == nullptr || b.element_failure) return;
    if (b.current->point_count > 0 && b.current->points != nullptr) {
        float_shape_point& last = b.current->points[b.current->point_count - 1];
        last.flags = kOutlineCubicSegment;
        last.control1 = c1;
        last.control2 = c2;
    }
    append_contour_point(b, end);
}

void close_contour(outline_builder& b) {
    float_shape* node = b.current;
    if (node == nullptr || !(node->flags & kFloatShapeOpen) || node->point_count == 0 || node->points == nullptr)
        return;
    node->flags &= ~kFloatShapeOpen;
    float_shape_point* p = node->points;
    const int16_t last = static_cast<int16_t>(node->point_count - 1);
    if (last > 0 && p[last].anchor.x == p[0].anchor.x && p[last].anchor.y == p[0].anchor.y) {
        // The segment that reached the start already closes the contour.
        --node->point_count;
    } else {
        p[last].flags = kOutlineCubicSegment;
        p[last].control2 = p[0].anchor;
    }
    if (node->point_count + 1 != b.capacity && !resize_contour_points(b, node->point_count + 1)) return;
    node->points[node->point_count] = node->points[0];
}

float_shape* take_contour(outline_builder& b) {
    float_shape* node = b.current;
    if (node == nullptr) return nullptr;
    if (node->flags & kFloatShapeOpen) close_contour(b);
    if (b.element_failure || node->points == nullptr || !compute_float_shape_bounds(node)) {
        b.take_failure = 1;
        return nullptr;
    }
    node->state = 1;
    b.current = nullptr;
    return node;
}

// Begins a contour when none is begun; false when it cannot be made.
bool ensure_contour_begun(outline_builder& b) {
    if (b.begun) return true;
    begin_contour(b);
    if (b.current == nullptr || b.element_failure) return false;
    b.begun = 1;
    return true;
}

int32_t step_result(const outline_builder& b) {
    return b.element_failure ? kQXFontErrOutlineAborted : 0;
}

// Puts a finished contour into the tree: under the latest earlier contour that holds its first point and
// runs the other way, or else at the top, taking in the contours of this build that it holds and that run
// the other way. The tree it lands in is then turned outer contours 0, holes 1.
bool nest_contour(outline_builder& b, float_shape* n) {
    growable_array<float_shape*>& list = *b.contours;
    const float_point q = n->points[0].anchor;
    for (uint32_t i = list.count - 1; i-- > 0;) {
        float_shape* c = list[i];
        if (c->orientation == n->orientation || !float_shape_contains_point(c, q)) continue;
        if (!c->children.array_append(n)) return false;
        list.array_remove_range(list.count - 1, 1);
        return orient_float_shape_tree(c, 0);
    }
    for (uint32_t i = list.count - 1; i-- > 0;) {
        float_shape* other = list[i];
        if (other == b.boundary) break;
        if (other->orientation == n->orientation || other->points == nullptr ||
            !float_shape_contains_point(n, other->points[0].anchor))
            continue;
        if (!n->children.array_append(other)) return false;
        list.array_remove_range(i, 1);
    }
    return orient_float_shape_tree(n, 0);
}

// n points (a closed contour's count and its closing copy) moved by the offset.
void move_points(const float_shape_point* in, float_shape_point* out, int32_t n, float_point offset) {
    for (int32_t i = 0; i < n; ++i) {
        float_shape_point p = in[i];
        p.anchor.x += offset.x;
        p.anchor.y += offset.y;
        p.control1.x += offset.x;
        p.control1.y += offset.y;
        p.control2.x += offset.x;
        p.control2.y += offset.y;
        out[i] = p;
    }
}

// Whether two trees have the same nodes and point counts, so that one can be written over the other.
bool same_tree_shape(const float_shape* a, const float_shape* b) {
    if (a->point_count != b->point_count || (a->points == nullptr) != (b->points == nullptr) ||
        a->children.count != b->children.count)
        return false;
    for (uint32_t i = 0; i < a->children.count; ++i)
        if (!same_tree_shape(a->children[i], b->children[i])) return false;
    return true;
}

// A node's own fields (not its points or children) taken from another, its bounds moved by the offset.
void take_node_fields(const float_shape* from, float_shape* to, float_point offset) {
    to->tag = from->tag;
    to->flags = from->flags;
    to->state = from->state;
    to->cap_join = from->cap_join;
    to->fill_color = from->fill_color;
    to->stroke_color = from->stroke_color;
    to->stroke_width = from->stroke_width;
    to->miter_limit = from->miter_limit;
    to->orientation = from->orientation;
    to->fill_opacity = from->fill_opacity;
    to->stroke_opacity = from->stroke_opacity;
    to->bounds = from->bounds;
    offset_float_rect(to->bounds, offset);
}

// Writes the tree from, moved by the offset, over a tree of the same shape: what copy_moved_contour
// makes, in the nodes already there.
void rewrite_moved_contour(const float_shape* from, float_shape* to, float_point offset) {
    take_node_fields(from, to, offset);
    if (from->points != nullptr) move_points(from->points, to->points, from->point_count + 1, offset);
    for (uint32_t i = 0; i < from->children.count; ++i)
        rewrite_moved_contour(from->children[i], to->children[i], offset);
}

// A copy of the tree moved by the offset, every point and every node's bounds; null, with nothing kept,
// when memory runs out.
float_shape* copy_moved_contour(const float_shape* from, float_point offset) {
    auto* node = new (std::nothrow) float_shape;
    if (node == nullptr) return nullptr;
    init_float_shape(node);
    node->children.flags = from->children.flags;
    take_node_fields(from, node, offset);
    if (from->points != nullptr) {
        const int32_t n = from->point_count + 1;
        node->points = static_cast<float_shape_point*>(QXmalloc(sizeof(float_shape_point) * static_cast<unsigned long>(n)));
        if (node->points == nullptr) {
            delete_float_shape(node, 1);
            return nullptr;
        }
        move_points(from->points, node->points, n, offset);
        node->point_count = from->point_count;
    }
    // Room for the holes at once; when it cannot be had, appending grows the array as it can.
    if (from->children.count > 0) node->children.array_set_capacity(from->children.count);
    for (uint32_t i = 0; i < from->children.count; ++i) {
        float_shape* child = copy_moved_contour(from->children[i], offset);
        if (child == nullptr || !node->children.array_append(child)) {
            delete_float_shape(child, 1);
            delete_float_shape(node, 1);
            return nullptr;
        }
    }
    return node;
}

// The vectors of the outline a glyph took from another; its cached bounds go, and it no longer holds
// a cache's copy.
void take_outline_vectors(const text_glyph* from, text_glyph* to) {
    to->metric_vector[0] = from->metric_vector[0];
    to->metric_vector[1] = from->metric_vector[1];
    to->advance[0] = from->advance[0];
    to->advance[1] = from->advance[1];
    to->bounds_valid = 0;
    to->outline_source = 0;
}

} // namespace

bool copy_glyph_outline(const text_glyph* from, text_glyph* to, const float offset[2]) {
    const float_point by{offset[0], offset[1]};
    const uint32_t kept = to->contours.count;
    if (to->contours.capacity < kept + from->contours.count) to->contours.array_set_capacity(kept + from->contours.count);
    for (uint32_t i = 0; i < from->contours.count; ++i) {
        float_shape* c = copy_moved_contour(from->contours[i], by);
        if (c == nullptr || !to->contours.array_append(c)) {
            delete_float_shape(c, 1);
            // Nothing of a copy that did not finish stays with the glyph.
            for (uint32_t k = kept; k < to->contours.count; ++k)
                delete_float_shape(to->contours[k], 1);
            to->contours.array_remove_range(kept, to->contours.count - kept);
            return false;
        }
    }
    take_outline_vectors(from, to);
    return true;
}

bool rewrite_glyph_outline(const text_glyph* from, text_glyph* to, const float offset[2]) {
    if (from->contours.count != to->contours.count) return false;
    for (uint32_t i = 0; i < from->contours.count; ++i)
        if (!same_tree_shape(from->contours[i], to->contours[i])) return false;
    const float_point by{offset[0], offset[1]};
    for (uint32_t i = 0; i < from->contours.count; ++i)
        rewrite_moved_contour(from->contours[i], to->contours[i], by);
    take_outline_vectors(from, to);
    return true;
}

void start_outline_build(outline_builder& b, growable_array<float_shape*>* contours, CFont* font,
                         const float_affine& outline_matrix) {
    outline_build_matrix = outline_matrix;
    b.contours = contours;
    b.font = font;
    b.current = nullptr;
    b.boundary = contours->count > 0 ? (*contours)[contours->count - 1] : nullptr;
    b.begun = 0;
    b.element_failure = 0;
    b.capacity = 0;
    b.take_failure = 0;
    b.current_point = {0.0f, 0.0f};
}

void end_outline_build(outline_builder& b) {
    if (b.current != nullptr) delete_float_shape(b.current, 1);
    b.current = nullptr;
    b.begun = 0;
}

int32_t outline_move_to(const TQXFloatPoint& point, bool new_contour, void* context) {
    (void)new_contour;
    outline_builder& b = builder_of(context);
    b.current_point = {point.x, point.y};
    if (!ensure_contour_begun(b)) return kQXFontErrOutlineAborted;
    append_contour_point(b, map_outline_point(point));
    return step_result(b);
}

int32_t outline_line_to(const TQXFloatPoint& point, void* context) {
    outline_builder& b = builder_of(context);
    b.current_point = {point.x, point.y};
    if (!ensure_contour_begun(b)) return kQXFontErrOutlineAborted;
    append_contour_line(b, map_outline_point(point));
    return step_result(b);
}

int32_t outline_quad_to(const TQXFloatPoint& control, const TQXFloatPoint& end, void* context) {
    const float_point c = builder_of(context).current_point;
    const TQXFloatPoint c1{c.x * kOneThird + control.x * kTwoThirds, c.y * kOneThird + control.y * kTwoThirds};
    const TQXFloatPoint c2{control.x * kTwoThirds + end.x * kOneThird, control.y * kTwoThirds + end.y * kOneThird};
    return outline_cubic_to(c1, c2, end, context);
}

int32_t outline_cubic_to(const TQXFloatPoint& control1, const TQXFloatPoint& control2, const TQXFloatPoint& end,
                         void* context) {
    outline_builder& b = builder_of(context);
    b.current_point = {end.x, end.y};
    if (!ensure_contour_begun(b)) return kQXFontErrOutlineAborted;
    append_contour_cubic(b, map_outline_point(control1), map_outline_point(control2), map_outline_point(end));
    return step_result(b);
}

int32_t outline_close(void* context) {
    outline_builder& b = builder_of(context);
    if (!b.begun) return 0;
    close_contour(b);
    if (b.element_failure) return kQXFontErrOutlineAborted;
    b.begun = 0;
    float_shape* n = take_contour(b);
    if (n == nullptr || b.take_failure) {
        report_error(kOutlineErrorMemory);
        return kQXFontErrOutlineAborted;
    }
    n->orientation = float_shape_orientation(n);
    // A contour the tree cannot take is dropped whole rather than left half in it.
    if (n->orientation < 0 || !b.contours->array_append(n)) {
        delete_float_shape(n, 1);
        return kQXFontErrOutlineAborted;
    }
    return nest_contour(b, n) ? 0 : kQXFontErrOutlineAborted;
}

bool build_glyph_outline(text_glyph* g, uint16_t code, const float_affine& m, CFont* font) {
    if (font == nullptr || font->core_font == nullptr) return false;
    TQXFont* core = font->core_font;
    if (code < 256) {
        const char stored = static_cast<char>(code);
        char shown = stored;
        convert_text_to_display(&stored, &shown, 1, 1);
        code = static_cast<uint8_t>(shown);
    }
    // A font without an em size (a damaged file) has no outline to give.
    const float em = core->GetEmSize();
    if (!(em > 0.0f)) return false;
    const float inverse = 1.0f / em;
    const float_affine outline{m.a * inverse, m.b * inverse, -m.c * inverse, -m.d * inverse, m.tx, m.ty};
    core->SetCallBacks(outline_move_to, outline_line_to, outline_quad_to, outline_cubic_to, outline_close);
    outline_builder b;
    start_outline_build(b, &g->contours, font, outline);
    TQXCharacterMetrics metrics;
    const int32_t result = core->BuildOutline(code, metrics, &b);
    end_outline_build(b);
    if (result != 0) return false;
    g->metric_vector[0] = metric_to_fixed(metrics.fMetrics[0]);
    g->metric_vector[1] = 0;
    g->advance[0] = metric_to_fixed(metrics.fMetrics[1]);
    g->advance[1] = metric_to_fixed(metrics.fMetrics[2]);
    map_metric_vector(g->metric_vector);
    map_metric_vector(g->advance);
    g->bounds_valid = 0;
    g->outline_source = 0;
    return true;
}
