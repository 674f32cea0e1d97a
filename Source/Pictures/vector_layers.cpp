/*
 * Decides which shape and text layers have to come from pixels, and makes, replaces and drops the
 * pixel renditions of shapes. Classification first clears the marks across the tree, then walks it
 * from the top entry down, so that a layer is judged after the entries drawn over it. The mark,
 * layer_flag_from_pixels, is the state shared by the two halves: classification writes it, and
 * rendering of marked shapes reads it, so classification has to run before that rendering. A shape
 * owns its fill and stroke renditions, and whoever replaces them frees the previous pair.
 */
#include "Pictures/vector_layers.h"

#include <cstddef>
#include <vector>

#include "Controls/alerts.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Selections/frisket.h"
#include "Shapes/shape_layer.h"
#include "Text/text_layer.h"

namespace {


bool is_vector(const layer_header* l) {
    return l->kind == picture_kind_shape || l->kind == picture_kind_text;
}

// A child list counts when its head is linked and it holds something, and then just for groups and
// pixel layers. The test on next comes before list_is_empty, so a head that was never linked is
// passed over.
bool descends(layer_header* l) {
    list_node* kids = layer_children(l);
    return kids != nullptr && kids->next != nullptr && !list_is_empty(kids) &&
           (l->kind == picture_kind_group || l->kind == picture_kind_pixel);
}

// True when an entry from `from` to the end of the list (descending into every group met) is a pixel
// layer, or a shape or text layer already drawn from pixels, whose bounds meet r.
bool forced_from(list_node* from, list_node* head, const Rect& r) {
    // Following next goes towards the top of the stack. The list is circular, so reaching head
    // again ends it; pixel layers count by kind alone, whatever their mark says.
    for (list_node* n = from; n != head; n = n->next) {
        layer_header* x = as_layer(n);
        if (!rects_disjoint(x->bounds, r) &&
            (x->kind == picture_kind_pixel || (is_vector(x) && (x->flags & layer_flag_from_pixels))))
            return true;
        if (descends(x)) {
            list_node* kids = layer_children(x);
            if (forced_from(kids->next, kids, r)) return true;
        }
    }
    return false;
}

// The layer's own list after it, then each enclosing level from its enclosing group (entered again
// from its first child) to the end of that level's list.
bool covered_by_pixels(layer_header* l, const std::vector<layer_header*>& holders) {
    // Relies on walk having pushed the list's owner, so holders is not empty here. The loop stops
    // at index 1 because holders[0] is the canvas, which has no list around it.
    list_node* node = as_node(l);
    list_node* head = holders.empty() ? nullptr : layer_children(holders.back());
    if (forced_from(node->next, head, l->bounds)) return true;
    for (std::size_t i = holders.size() - 1; i > 0; --i) {
        layer_header* group = holders[i];
        list_node* outer = layer_children(holders[i - 1]);
        list_node* kids = layer_children(group);
        // Entries under the layer are met again here. Those not yet classified carry no mark, as
        // clear_marks ran first, so they count just when they are pixel layers.
        if (forced_from(kids->next, kids, l->bounds)) return true;
        if (forced_from(as_node(group)->next, outer, l->bounds)) return true;
    }
    return false;
}

bool frisket_counts(const list_node* head) {
    if (head == nullptr || head->next == nullptr) return false;
    for (const list_node* n = head->next; n != head; n = n->next) {
        // The cast needs the list node to sit at the very start of a frisket.
        const auto* f = reinterpret_cast<const frisket*>(n);
        if (frisket_is_selected(f) && (f->grouplevel != 0 || f->cpoint_count != 0)) return true;
    }
    return false;
}

// State of one walk: drop is set before it, straight counts the layers left unmarked, and holders
// is the path from the canvas down to the list being walked.
struct classifier {
    bool drop = false;
    int16_t straight = 0;
    std::vector<layer_header*> holders; // the canvas, then each enclosing group or pixel parent

    void mark(layer_header* l, bool pixels) {
        if (pixels) {
            l->flags |= layer_flag_from_pixels;
        } else {
            l->flags &= ~layer_flag_from_pixels;
            ++straight;
        }
    }

    void classify(layer_header* l) {
        auto* p = static_cast<picture*>(l);
        if (is_vector(l)) {
            // A hidden shape or text layer leaves unmarked and uncounted, so forced_from does not
            // take it as drawn from pixels.
            if (l->flags & layer_flag_hidden) return;
            if (drop && l->kind == picture_kind_shape) {
                shape_layer* s = as_shape(l);
                dispose_layer(s->fill_rendering);
                dispose_layer(s->stroke_rendering);
                s->fill_rendering = s->stroke_rendering = nullptr;
            }
            const bool effects = l->kind == picture_kind_text && text_needs_pixels_for_effects(as_text(l));
            mark(l, covered_by_pixels(l, holders) || layer_needs_pixel_compositing(p) || effects);
        } else if (l->kind == picture_kind_pixel) {
            // Four conditions together leave a pixel layer straight; failing one marks it. The
            // mark changes the count but not the shapes beneath, since forced_from goes by the
            // pixel kind.
            const bool straight_ok = p->opacity == 0xFFFF && p->composite_method == 0 &&
                                     p->extra_record == nullptr && frisket_counts(&p->friskets);
            mark(l, !straight_ok);
        } else if (l->kind == picture_kind_plugin || l->kind == picture_kind_water_color ||
                   l->kind == picture_kind_liquid_ink) {
            mark(l, false);
        }
    }

    // Top to bottom: each list from its last entry; a pixel node's children come before the node.
    void walk(layer_header* owner) {
        list_node* head = layer_children(owner);
        if (head == nullptr || head->next == nullptr) return;
        holders.push_back(owner);
        // Starting at prev takes the top entry first. Marks above are then final when
        // covered_by_pixels reads them; walking the other way would miss a text layer that is
        // itself marked for its effects.
        for (list_node* n = head->prev; n != head;) {
            list_node* below = n->prev;
            layer_header* l = as_layer(n);
            if (descends(l)) walk(l);
            if (l->kind != picture_kind_group) classify(l);
            n = below;
        }
        holders.pop_back();
    }
};

// Stale marks from an earlier run would otherwise make forced_from force layers that no longer
// need it.
void clear_marks(layer_header* owner) {
    list_node* head = layer_children(owner);
    if (head == nullptr || head->next == nullptr) return;
    for (list_node* n = head->next; n != head; n = n->next) {
        as_layer(n)->flags &= ~layer_flag_from_pixels;
        if (descends(as_layer(n))) clear_marks(as_layer(n));
    }
}

} // namespace

int16_t classify_vector_layers(canvas* c, bool drop_renditions) {
    if (c == nullptr) return 0;
    clear_marks(c);
    classifier k;
    k.drop = drop_renditions;
    k.walk(c);
    return k.straight;
}

bool remake_shape_renditions(picture* layer) {
    if (layer == nullptr || layer->kind != picture_kind_shape) return false;
    shape_layer* shape = as_shape(layer);
    picture* fill = nullptr;
    picture* stroke = nullptr;
    // Both renditions are made into locals first, so a failure returns with the shape still
    // holding its old pair.
    if (!rasterize_shape(shape, &fill, &stroke)) return false;
    // Renditions replaced here are freed, so that none is left without an owner.
    dispose_layer(shape->fill_rendering);
    dispose_layer(shape->stroke_rendering);
    shape->fill_rendering = fill;
    shape->stroke_rendering = stroke;
    return true;
}

namespace {
// The parts of a shape that are drawn: its fill when filled, its stroke when stroked with a width.
struct drawn_parts {
    bool fill, stroke;
};
drawn_parts parts_drawn(const picture* layer) {
    const shape_layer* shape = as_shape(layer);
    return {(layer->flags & shape_flag_filled) != 0,
            (layer->flags & shape_flag_stroked) != 0 && shape->stroke_width > 0};
}
} // namespace

bool shape_draws_something(const picture* layer) {
    if (layer == nullptr || layer->kind != picture_kind_shape) return false;
    const drawn_parts parts = parts_drawn(layer);
    return (parts.fill || parts.stroke) && as_shape(layer)->point_count != 1;
}

bool ensure_shape_renditions(picture* layer) {
    if (!shape_draws_something(layer)) return false;
    const drawn_parts parts = parts_drawn(layer);
    const shape_layer* shape = as_shape(layer);
    // Just the parts that are drawn can be missing: a filled shape without a stroke needs no
    // stroke rendition. One missing part has both made anew.
    const bool missing = (parts.fill && !shape->fill_rendering) || (parts.stroke && !shape->stroke_rendering);
    return !missing || remake_shape_renditions(layer);
}

int16_t render_vector_layer_renditions(canvas* c, bool only_marked, bool include_hidden) {
    if (c == nullptr) return 0;
    std::vector<picture*> shapes;
    // The shapes bottom to top, gathered first: rendering never changes the tree.
    struct gather {
        static void into(layer_header* owner, std::vector<picture*>& out) {
            list_node* head = layer_children(owner);
            if (head == nullptr || head->next == nullptr) return;
            for (list_node* n = head->next; n != head; n = n->next) {
                layer_header* l = as_layer(n);
                if (l->kind == picture_kind_shape) out.push_back(static_cast<picture*>(l));
                if (descends(l)) into(l, out);
            }
        }
    };
    gather::into(c, shapes);
    int16_t made = 0;
    bool reported = false;
    for (picture* l : shapes) {
        prepare_desired_memory();
        // With only_marked the marks must be current, which means classify_vector_layers has run
        // since the layers last changed.
        if (only_marked && !(l->flags & layer_flag_from_pixels)) continue;
        if ((l->flags & layer_flag_hidden) && !include_hidden) continue;
        if (!shape_draws_something(l)) continue;
        if (remake_shape_renditions(l)) {
            // One is added per shape, even when both its fill and its stroke were made.
            ++made;
        } else if (!reported) {
            // Later failures stay silent and the loop goes on, so shapes that still fit in memory
            // get their renditions.
            report_error(message_out_of_memory);
            reported = true;
        }
        if (!only_marked) l->flags |= layer_flag_from_pixels;
    }
    return made;
}

int16_t render_shape_layers(canvas* c, bool include_hidden) {
    return render_vector_layer_renditions(c, false, include_hidden);
}

int16_t render_marked_shape_layers(canvas* c) {
    return render_vector_layer_renditions(c, true, false);
}

// Classifying again also replaces the marks that render_shape_layers put on the shapes it drew.
void clear_shape_renderings(canvas* c) {
    (void)classify_vector_layers(c, true);
}
