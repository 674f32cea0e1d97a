#include "Selections/path_library_places.h"

#include <algorithm>

#include "Base/ring_list.h"
#include "Selections/frisket.h"
#include "Selections/frisket_block.h"

namespace {
int32_t g_chosen_path = 0;
placed_path g_placed{0, 0, 0, 0};
} // namespace

bool path_bounds(Handle path, Fixed bounds[4]) {
    if (!path || !bounds) return false;
    list_node head{};
    list_init(&head);
    if (!read_frisket_list_block(&head, path, false, nullptr)) return false;
    bool any = false;
    for (list_node* n = head.next; n != &head; n = n->next) {
        const frisket* f = reinterpret_cast<const frisket*>(n);
        if (!any) {
            std::copy(f->bounds, f->bounds + 4, bounds);
            any = true;
            continue;
        }
        bounds[0] = std::min(bounds[0], f->bounds[0]);
        bounds[1] = std::min(bounds[1], f->bounds[1]);
        bounds[2] = std::max(bounds[2], f->bounds[2]);
        bounds[3] = std::max(bounds[3], f->bounds[3]);
    }
    free_frisket_list(&head);
    return any;
}

void remember_chosen_path(int32_t id) {
    g_chosen_path = id;
}
int32_t chosen_path_id() {
    return g_chosen_path;
}

bool record_path_body(ConstStringPtr) {
    return true;
}

void place_library_path(Fixed dx, Fixed dy, int32_t id) {
    g_placed.id = id;
    g_placed.dx = dx;
    g_placed.dy = dy;
    ++g_placed.placements;
}

placed_path last_placed_path() {
    return g_placed;
}

void show_placed_selection() {}

void record_place_path(Fixed, Fixed, ConstStringPtr) {}
