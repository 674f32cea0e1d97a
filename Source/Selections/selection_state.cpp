#include "Selections/selection_state.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Selections/frisket.h"

int16_t selection_drawing_mode = 0;
int16_t layer_move_delta[2] = {0, 0};

namespace {

constexpr uint32_t kNotSelected = 0xff000000u;

struct edge {
    double x0, y0, x1, y1;
};

void add_polygon_edges(const frisket* path, std::vector<edge>& edges) {
    if (path->points == nullptr || path->point_count < 2) return;
    const auto* p = reinterpret_cast<const frisket_point*>(*path->points);
    const int n = path->point_count;
    for (int i = 0; i < n; ++i) {
        const frisket_point& a = p[i];
        const frisket_point& b = p[(i + 1) % n];
        edges.push_back({a.x / 65536.0, a.y / 65536.0, b.x / 65536.0, b.y / 65536.0});
    }
}

// Covers the pixels whose centres lie inside the outline and its holes by the frisket's fill rule.
void fill_outline(IPictureDatabase* db, const frisket* path, int16_t rows, int16_t columns, Rect* covered) {
    std::vector<edge> edges;
    add_polygon_edges(path, edges);
    for (const list_node* n = path->holes.next; n != nullptr && n != &path->holes; n = n->next)
        add_polygon_edges(reinterpret_cast<const frisket*>(n), edges);
    if (edges.empty()) return;
    const bool winding = (path->flags & frisket_winding) != 0;
    const uint32_t top = (path->flags & frisket_inverted) ? kNotSelected : 0;
    std::vector<std::pair<double, int>> crossings;
    std::vector<uint32_t> row(static_cast<size_t>(columns));
    for (int y = 0; y < rows; ++y) {
        const double v = y + 0.5;
        crossings.clear();
        for (const edge& e : edges) {
            if ((e.y0 <= v) == (e.y1 <= v)) continue;
            const double x = e.x0 + (v - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
            crossings.emplace_back(x, e.y1 > e.y0 ? 1 : -1);
        }
        if (crossings.empty()) continue;
        std::sort(crossings.begin(), crossings.end());
        db->pb_get(static_cast<short>(y), 0, columns, row.data());
        bool changed = false;
        int count = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            count += winding ? crossings[i].second : 1;
            const bool inside = winding ? count != 0 : (count & 1) != 0;
            if (!inside) continue;
            const int from = std::max(0, static_cast<int>(std::ceil(crossings[i].first - 0.5)));
            const int to = std::min<int>(columns, static_cast<int>(std::ceil(crossings[i + 1].first - 0.5)));
            for (int x = from; x < to; ++x)
                row[static_cast<size_t>(x)] = (row[static_cast<size_t>(x)] & 0x00ffffffu) | top;
            if (from < to) {
                changed = true;
                covered->top = std::min<int16_t>(covered->top, static_cast<int16_t>(y));
                covered->bottom = std::max<int16_t>(covered->bottom, static_cast<int16_t>(y + 1));
                covered->left = std::min<int16_t>(covered->left, static_cast<int16_t>(from));
                covered->right = std::max<int16_t>(covered->right, static_cast<int16_t>(to));
            }
        }
        if (changed) db->pb_put(static_cast<short>(y), 0, columns, row.data());
    }
}

void render_list(IPictureDatabase* db, const list_node* list, int16_t rows, int16_t columns, Rect* covered) {
    for (const list_node* n = list->next; n != list; n = n->next) {
        const auto* path = reinterpret_cast<const frisket*>(n);
        if (!frisket_is_selected(path)) continue;
        if (path->flags & (frisket_control_points | frisket_outline_pending)) continue;
        if (path->group)
            render_list(db, &path->holes, rows, columns, covered);
        else
            fill_outline(db, path, rows, columns, covered);
    }
}

void clear_selected_marks(picture* owner) {
    list_node* children = layer_children(owner);
    if (children == nullptr || children->next == nullptr) return;
    for (list_node* n = children->next; n != children; n = n->next) {
        layer_header* l = as_layer(n);
        l->selected = 0;
        clear_selected_marks(as_picture(l));
    }
}

} // namespace

void set_selection_drawing_mode(int16_t mode) {
    selection_drawing_mode = mode;
}

void turn_selection_drawing_on() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    c->selection_active = 1;
    c->marquee_visible = 1;
    set_selection_drawing_mode(2);
}

void drop_empty_selection_mode() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    const bool friskets = c->friskets.next != nullptr && !list_is_empty(&c->friskets);
    if (friskets || c->mask_present) return;
    set_selection_drawing_mode(0);
    c->marquee_visible = 0;
}

void clear_selection_mask(picture* pic, const Rect* rect, int16_t flag) {
    (void)flag;
    if (pic == nullptr || rect == nullptr) return;
    IPictureDatabase* db = slot_database(pic->image_plane);
    if (db == nullptr) return;
    const int top = std::max<int>(rect->top, 0), left = std::max<int>(rect->left, 0);
    const int bottom = std::min<int>(rect->bottom, pic->height),
              right = std::min<int>(rect->right, pic->width);
    if (top >= bottom || left >= right) return;
    std::vector<uint32_t> row(static_cast<size_t>(right - left));
    for (int y = top; y < bottom; ++y) {
        db->pb_get(static_cast<short>(y), static_cast<short>(left), static_cast<short>(right - left),
                   row.data());
        for (uint32_t& p : row)
            p |= kNotSelected;
        db->pb_put(static_cast<short>(y), static_cast<short>(left), static_cast<short>(right - left),
                   row.data());
    }
}

void drop_selection_mask() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    const Rect whole{0, 0, c->height, c->width};
    clear_selection_mask(c, &whole, 0);
    c->mask_present = 0;
    c->selection_bounds = Rect{0, 0, 0, 0};
}

void rebuild_selection_outline(const Rect* changed) {
    (void)changed;
    canvas* c = current_canvas;
    IPictureDatabase* db = c ? slot_database(c->image_plane) : nullptr;
    if (db == nullptr) return;
    Rect found{c->height, c->width, 0, 0};
    std::vector<uint32_t> row(static_cast<size_t>(c->width));
    for (int16_t y = 0; y < c->height; ++y) {
        db->pb_get(y, 0, c->width, row.data());
        for (int16_t x = 0; x < c->width; ++x) {
            if ((row[static_cast<size_t>(x)] >> 24) == 0xff) continue;
            found.top = std::min(found.top, y);
            found.bottom = std::max<int16_t>(found.bottom, static_cast<int16_t>(y + 1));
            found.left = std::min(found.left, x);
            found.right = std::max<int16_t>(found.right, static_cast<int16_t>(x + 1));
        }
    }
    const bool any = found.top < found.bottom;
    c->mask_present = any ? 1 : 0;
    c->selection_bounds = any ? found : Rect{0, 0, 0, 0};
}

bool set_marquee_visible(bool visible) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    const bool before = c->marquee_visible != 0;
    c->marquee_visible = visible ? 1 : 0;
    return before;
}

void render_friskets_to_mask(picture* pic, const list_node* friskets, Rect* selection_bounds) {
    if (pic == nullptr) return;
    Rect covered{32767, 32767, -32767, -32767};
    IPictureDatabase* db = slot_database(pic->image_plane);
    if (db != nullptr && friskets != nullptr && friskets->next != nullptr)
        render_list(db, friskets, pic->height, pic->width, &covered);
    if (selection_bounds == nullptr) return;
    *selection_bounds = covered.top < covered.bottom ? covered : Rect{0, 0, 0, 0};
}

void deselect_layers(canvas* c, int16_t flag) {
    (void)flag;
    if (c == nullptr) return;
    clear_selected_marks(c);
    set_current_layer(c, nullptr);
}

void move_layer_by(picture* layer) {
    if (layer == nullptr) return;
    const int16_t dh = layer_move_delta[0], dv = layer_move_delta[1];
    layer->origin_h = static_cast<int16_t>(layer->origin_h + dh);
    layer->origin_v = static_cast<int16_t>(layer->origin_v + dv);
    layer->bounds.left = static_cast<int16_t>(layer->bounds.left + dh);
    layer->bounds.right = static_cast<int16_t>(layer->bounds.right + dh);
    layer->bounds.top = static_cast<int16_t>(layer->bounds.top + dv);
    layer->bounds.bottom = static_cast<int16_t>(layer->bounds.bottom + dv);
}
