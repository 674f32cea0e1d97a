#include "Selections/frisket.h"

#include <cstring>

#include "Platform/DAR32_14/dar_memory.h"

namespace {

bool copy_handle(Handle from, Handle* to) {
    *to = nullptr;
    if (from == nullptr) return true;
    const int32_t size = get_handle_size(from);
    *to = NewHandle(size);
    if (*to == nullptr) return false;
    if (size > 0) std::memcpy(**to, *from, static_cast<size_t>(size));
    return true;
}

} // namespace

frisket* new_frisket() {
    auto* path = reinterpret_cast<frisket*>(alloc_ptr_clear(sizeof(frisket)));
    if (path == nullptr) return nullptr;
    list_init(&path->holes);
    list_init(&path->auxiliary);
    return path;
}

frisket* copy_frisket(const frisket* source) {
    if (source == nullptr) return nullptr;
    frisket* copy = new_frisket();
    if (copy == nullptr) return nullptr;
    copy->flags = static_cast<uint16_t>(source->flags & ~frisket_points_pinned);
    copy->point_count = source->point_count;
    std::memcpy(copy->bounds, source->bounds, sizeof copy->bounds);
    copy->grouplevel = source->grouplevel;
    copy->cpoint_count = source->cpoint_count;
    copy->feather_radius = source->feather_radius;
    copy->opacity = source->opacity;
    copy->group = source->group;
    copy->open = source->open;
    copy->separate_members = source->separate_members;
    std::memcpy(copy->name, source->name, sizeof copy->name);
    bool ok = copy_handle(source->points, &copy->points) && copy_handle(source->cpoints, &copy->cpoints);
    if (ok && source->holes.next != nullptr) {
        for (const list_node* n = source->holes.next; ok && n != &source->holes; n = n->next) {
            frisket* child = copy_frisket(reinterpret_cast<const frisket*>(n));
            if (child == nullptr)
                ok = false;
            else
                list_insert_after(copy->holes.prev, as_node(child));
        }
    }
    if (!ok) {
        free_frisket(copy);
        return nullptr;
    }
    return copy;
}

void free_frisket(frisket* path) {
    if (path == nullptr) return;
    if (!path->group) {
        free_handle(path->points);
        free_handle(path->cpoints);
        if (path->auxiliary.next != nullptr) {
            while (!list_is_empty(&path->auxiliary))
                list_remove_and_free(path->auxiliary.next);
        }
    }
    free_frisket_list(&path->holes);
    free_ptr(reinterpret_cast<Ptr>(path));
}

void free_frisket_list(list_node* head) {
    if (head == nullptr || head->next == nullptr) return;
    while (!list_is_empty(head)) {
        list_node* n = head->next;
        list_remove(n);
        free_frisket(reinterpret_cast<frisket*>(n));
    }
}

bool copy_frisket_list(list_node* destination, const list_node* source) {
    list_init(destination);
    if (source == nullptr || source->next == nullptr) return true;
    for (const list_node* n = source->next; n != source; n = n->next) {
        frisket* copy = copy_frisket(reinterpret_cast<const frisket*>(n));
        if (copy == nullptr) {
            free_frisket_list(destination);
            return false;
        }
        list_insert_after(destination->prev, as_node(copy));
    }
    return true;
}

bool frisket_is_selected(const frisket* path) {
    if (path == nullptr) return false;
    if (!path->group) return (path->flags & frisket_selected) != 0;
    for (const list_node* n = path->holes.next; n != nullptr && n != &path->holes; n = n->next)
        if (frisket_is_selected(reinterpret_cast<const frisket*>(n))) return true;
    return false;
}
