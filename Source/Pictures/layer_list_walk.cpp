#include "Pictures/layer_list_walk.h"

#include <vector>

#include "Base/current_document.h"
#include "Pictures/group_queries.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Selections/layer_area.h"
#include "Shapes/shape_hit_test.h"
#include "Shapes/shape_layer.h"

namespace {

struct list_walk_state {
    int16_t counter;
    bool stop;
    picture* stop_parent;
    picture* stop_top_level;
};

list_walk_state g_list_walk{};

struct all_walk_state {
    int16_t counter;
    bool stop;
};

all_walk_state g_all_walk{};

bool is_group(const layer_header* l) {
    return l->kind == picture_kind_group;
}

bool pixel_with_children(layer_header* l) {
    if (l->kind != picture_kind_pixel) return false;
    list_node* kids = layer_children(l);
    return kids && kids->next && !list_is_empty(kids);
}

void walk(picture* owner, layer_list_fn fn, int16_t depth, void* arg, bool every_group) {
    list_node* head = layer_children(owner);
    if (head == nullptr || head->next == nullptr) return;
    for (list_node* n = head->prev; n != head;) {
        list_node* before = n->prev; // fn may unlink the entry
        picture* entry = as_picture(as_layer(n));
        entry->depth = depth;
        if (fn && fn(owner, entry, g_list_walk.counter, depth, arg) == 0) {
            g_list_walk.stop = true;
            g_list_walk.stop_parent = owner;
            return;
        }
        ++g_list_walk.counter;
        if ((is_group(entry) && (every_group || entry->group_open)) || pixel_with_children(entry)) {
            walk(entry, fn, static_cast<int16_t>(depth + 1), arg, every_group);
            if (g_list_walk.stop) {
                if (depth == 1) g_list_walk.stop_top_level = entry;
                return;
            }
        }
        n = before;
    }
}

canvas* current() {
    return current_canvas;
}

int16_t stop_at_layer(picture*, picture* layer, int16_t, int16_t, void* arg) {
    return layer == static_cast<picture*>(arg) ? 0 : 1;
}

std::vector<picture*> selected_under(picture* owner) {
    std::vector<picture*> found;
    reset_layer_walk();
    walk_layers_with_depth(
        owner,
        [](picture*, picture* l, int16_t, int16_t, void* arg) -> int16_t {
            if (l->selected) static_cast<std::vector<picture*>*>(arg)->push_back(l);
            return 1;
        },
        1, &found);
    return found;
}

} // namespace

void walk_layer_list(picture* owner, layer_list_fn fn, int16_t depth, void* arg) {
    walk(owner, fn, depth, arg, false);
}

void walk_layers_with_depth(picture* owner, layer_list_fn fn, int16_t depth, void* arg) {
    walk(owner, fn, depth, arg, true);
}

void walk_all_layers(picture* owner, all_layers_fn fn, int16_t depth) {
    list_node* head = layer_children(owner);
    if (head == nullptr || head->next == nullptr) return;
    for (list_node* n = head->prev; n != head;) {
        list_node* before = n->prev;
        picture* entry = as_picture(as_layer(n));
        entry->depth = depth;
        if (fn && fn(owner, entry, g_all_walk.counter, depth) == 0) {
            g_all_walk.stop = true;
            return;
        }
        ++g_all_walk.counter;
        if (is_group(entry) || pixel_with_children(entry)) {
            walk_all_layers(entry, fn, static_cast<int16_t>(depth + 1));
            if (g_all_walk.stop) return;
        }
        n = before;
    }
}

void reset_all_layers_walk() {
    g_all_walk = all_walk_state{};
}
void reset_layer_walk() {
    g_list_walk = list_walk_state{};
}
int16_t get_layer_walk_count() {
    return g_list_walk.counter;
}

int16_t count_layer_rows(canvas* c) {
    if (c == nullptr) return 0;
    reset_layer_walk();
    walk_layer_list(c, nullptr, 1, nullptr);
    return g_list_walk.counter;
}

picture* layer_at_row(int16_t row) {
    canvas* c = current();
    if (c == nullptr) return nullptr;
    struct query {
        int16_t row;
        picture* found;
    } q{row, c};
    reset_layer_walk();
    walk_layer_list(
        c,
        [](picture*, picture* l, int16_t r, int16_t, void* arg) -> int16_t {
            auto* qq = static_cast<query*>(arg);
            if (r != qq->row) return 1;
            qq->found = l;
            return 0;
        },
        1, &q);
    return q.found;
}

int16_t row_of_layer(picture* layer) {
    reset_layer_walk();
    if (current()) walk_layer_list(current(), stop_at_layer, 1, layer);
    return g_list_walk.counter;
}

picture* list_walk_parent(picture* layer) {
    reset_layer_walk();
    if (current()) walk_layer_list(current(), stop_at_layer, 1, layer);
    return g_list_walk.stop_parent;
}

picture* list_walk_top_level(picture* layer) {
    reset_layer_walk();
    if (current()) walk_layer_list(current(), stop_at_layer, 1, layer);
    return g_list_walk.stop_top_level;
}

bool get_selected_layers_bounds(Rect* rect, int16_t* count, picture** first) {
    struct gather {
        int16_t count;
        Rect rect;
        picture* first;
    } g{0, Rect{}, nullptr};
    if (current()) {
        reset_layer_walk();
        walk_layer_list(
            current(),
            [](picture*, picture* l, int16_t, int16_t, void* arg) -> int16_t {
                if (!l->selected) return 1;
                auto* gg = static_cast<gather*>(arg);
                Rect area;
                layer_area_on_canvas(l, &area);
                if (gg->count++ == 0) {
                    gg->rect = area;
                    gg->first = l;
                } else {
                    gg->rect = rect_union_of_edges(gg->rect, area);
                }
                return 1;
            },
            1, &g);
    }
    if (count) *count = g.count;
    if (g.count == 0) return false;
    if (rect) *rect = g.rect;
    if (first) *first = g.first;
    return true;
}

bool get_selected_layers_info(selected_layers_info* info) {
    selected_layers_info r{};
    r.all_groups_shapes_only = r.all_groups_pixels_only = r.all_groups_plugins_only = r.none_locked = true;
    bool any = false;
    if (current()) {
        for (picture* l : selected_under(current())) {
            ++r.total;
            switch (l->kind) {
            case picture_kind_pixel:
            case picture_kind_water_color:
            case picture_kind_liquid_ink:
                ++r.pixel_layers;
                r.has_pixels = true;
                r.all_groups_shapes_only = false;
                r.all_groups_plugins_only = false;
                break;
            case picture_kind_group: {
                ++r.groups;
                if (group_has_shape(l)) r.has_shapes = true;
                if (group_has_pixel_layer(l)) r.has_pixels = true;
                if (group_has_plugin_layer(l)) r.has_plugins = true;
                if (!(is_shape_group(l) && r.has_shapes))
                    r.all_groups_shapes_only = false;
                if (!(group_all_pixel_layers(l) && r.has_pixels))
                    r.all_groups_pixels_only = false;
                if (!(group_all_plugin_layers(l) && r.has_plugins))
                    r.all_groups_plugins_only = false;
                if (group_has_locked_layer(l)) r.none_locked = false;
                if (l->group_open) r.open_group = l;
                break;
            }
            case picture_kind_shape:
                ++r.shapes;
                // Sub-shapes are kept by the shape records of the shapes code.
                r.all_groups_pixels_only = false;
                r.all_groups_plugins_only = false;
                r.has_shapes = true;
                break;
            case picture_kind_plugin:
                r.has_plugins = true;
                r.all_groups_pixels_only = false;
                r.all_groups_shapes_only = false;
                break;
            case picture_kind_text:
                ++r.text_layers;
                break;
            default:
                break;
            }
            Rect area;
            layer_area_on_canvas(l, &area);
            r.rect = any ? rect_union_of_edges(r.rect, area) : area;
            any = true;
            if (l->flags & layer_flag_locked) r.none_locked = false;
        }
    }
    if (info) *info = r;
    return any;
}

bool all_layers_droppable() {
    bool droppable = true;
    if (current()) {
        reset_layer_walk();
        walk_layers_with_depth(
            current(),
            [](picture*, picture* l, int16_t, int16_t, void* arg) -> int16_t {
                if ((l->flags & layer_flag_locked) ||
                    (l->kind == picture_kind_group && group_has_locked_layer(l)))
                    *static_cast<bool*>(arg) = false;
                return 1;
            },
            1, &droppable);
    }
    return droppable;
}

picture* lowest_selected_layer(picture* owner, picture* fallback) {
    selected_layers_info info;
    get_selected_layers_info(&info);
    if (info.pixel_layers == 1 && info.groups == 0 && info.shapes == 0 && !info.has_plugins) return fallback;
    // The selected layers are gathered first so that the row queries do not share the walk state.
    int16_t lowest = -1;
    for (picture* l : selected_under(owner)) {
        int16_t row = row_of_layer(l);
        if (row > lowest) lowest = row;
    }
    return layer_at_row(lowest);
}

picture* find_layer_of_kind(picture* owner, int16_t kind, const Point* point) {
    if (kind != picture_kind_pixel && kind != picture_kind_water_color && kind != picture_kind_liquid_ink &&
        kind != picture_kind_shape)
        return nullptr;
    struct query {
        int16_t kind;
        const Point* point;
        picture* found;
    } q{kind, kind == picture_kind_shape ? point : nullptr, nullptr};
    reset_layer_walk();
    walk_layer_list(
        owner,
        [](picture*, picture* l, int16_t, int16_t, void* arg) -> int16_t {
            auto* qq = static_cast<query*>(arg);
            if (l->kind != qq->kind) return 1;
            if (qq->point == nullptr) {
                qq->found = l;
                return 0;
            }
            // With a point: the shape whose path passes near it, or the first of its sub-shapes that does.
            const int32_t x = (qq->point->h << 16) + 0x8000, y = (qq->point->v << 16) + 0x8000;
            if (shape_hit_test(as_shape(l), FixedPoint{x, y}, kShapeHitDistance, false)) {
                qq->found = l;
                return 0;
            }
            list_node* subs = &as_shape(l)->children;
            if (subs->next == nullptr) return 1;
            for (list_node* n = subs->next; n != subs; n = n->next) {
                picture* sub = as_picture(as_layer(n));
                if (shape_hit_test(as_shape(sub), FixedPoint{x, y}, kShapeHitDistance, false)) {
                    qq->found = sub;
                    return 0;
                }
            }
            return 1;
        },
        1, &q);
    return q.found;
}
