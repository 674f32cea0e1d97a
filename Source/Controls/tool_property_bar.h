#pragma once
// The brush tools' pages of the tool property bar: each rebuild takes away the widgets the bar added to
// the current tool's page before and adds, after the page's own widgets, a label and a copy of the live
// control of each setting shown (brush size, opacity, and grain where the variant uses it).
#include <cstdint>

#include "Palettes/palette_pages.h"

struct VariantSwap;

// Marks the widgets the property bar added.
constexpr uint32_t kPropertyBarAdded = 0x80000;
// Labels of the settings, by item code.
constexpr int16_t kPropertyBarLabels = 9877;

// Set while the pages of the rubber stamp and the eraser are built; the numeric fields made then keep it
// and hand it to their command.
extern int16_t property_bar_build_flag;

// The page of a tool kind (1: 4, 10: 12, 9: 13, 11: 14); -1 for other kinds.
int16_t property_bar_page_id(int16_t tool_kind);
// The element an item code shows; -1 for the divider (0) and unknown codes.
int16_t property_bar_item_element(int16_t code);
// The property bar's variant swap, made on first use; null when memory is short.
VariantSwap* property_bar_variant_swap();

// Rebuilds the page of the current tool kind.
void build_tool_property_bar();
// Adds a widget after the anchor at *position (advanced by its width), centred in the content height.
void add_property_bar_widget(palette_obj* widget, palette_window_record* record, palette_page* page,
                             palette_obj* anchor, int16_t* position);
// Takes away, unregisters and deletes the widgets the bar added to the page.
void remove_property_bar_widgets(palette_page* page);
