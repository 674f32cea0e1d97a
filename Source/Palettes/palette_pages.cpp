#include "Palettes/palette_pages.h"

std::vector<palette_window_record*>& palette_window_array() {
    static std::vector<palette_window_record*> windows;
    return windows;
}

palette_page* find_palette_page(palette_window_record* record, int16_t id) {
    if (!record || !record->pages) return nullptr;
    palette_page* p = record->pages;
    do {
        if (p->id == id) return p;
        p = p->next;
    } while (p && p != record->pages);
    return nullptr;
}

palette_obj* last_page_object(const palette_page* page) {
    if (!page || !page->objects) return nullptr;
    palette_obj* o = page->objects;
    // A ring of a page is never longer than its count allows; a broken ring stops at its count.
    for (int32_t i = 0; o->next && o->next != page->objects && i < 0x7FFF; ++i)
        o = o->next;
    return o;
}
