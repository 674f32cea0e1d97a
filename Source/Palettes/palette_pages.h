#pragma once
// Palette windows with pages: a palette window record leads to its window and holds a ring of pages
// (palette states, each with a 16-bit id), each page a ring of its widgets and their count. The program
// keeps an array of its palette windows; the tool property bar is entry 3.
#include <cstdint>
#include <vector>

#include "Palettes/palette_obj.h"
#include "Platform/DAR32_14/dar_windows.h"

struct palette_page {
    palette_page* next = nullptr; // the ring of the window's pages
    int16_t id = 0;
    palette_obj* objects = nullptr; // the ring's first widget, null for an empty page
    int16_t count = 0;
};

struct palette_window_record {
    uint32_t flags = 0; // bit 0: the window keeps its widgets on cards
    WindowPtr window = nullptr;
    palette_page* pages = nullptr; // the ring's first page
    int16_t content_height = 0;    // the height widgets are centred in
};

constexpr size_t kPropertyBarIndex = 3;

// The program's palette windows, in index order; entries may be null.
std::vector<palette_window_record*>& palette_window_array();
// The page of that id, or null.
palette_page* find_palette_page(palette_window_record* record, int16_t id);
// The page's last widget (the one before its first), or null for an empty page.
palette_obj* last_page_object(const palette_page* page);
