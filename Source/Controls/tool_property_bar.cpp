#include "Controls/tool_property_bar.h"

#include <new>
#include <vector>

#include "Base/current_document.h"
#include "Brushes/brush_variant.h"
#include "Brushes/variant_kinds.h"
#include "Brushes/variant_swap.h"
#include "Controls/ui_elements.h"
#include "Palettes/property_bar_widgets.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

constexpr int16_t kDividerHeight = 28;
constexpr int16_t kGapAfterAnchor = 6, kGapAfterLabel = 2, kGapAfterItem = 6;
constexpr int16_t kEndOfItems = -1;
// The items of a brush page; the page shows the first three.
constexpr int16_t kShownItems[] = {8, 6, 4};

VariantSwap* g_swap = nullptr;

std::vector<palette_obj*> ring_of(const palette_page* page) {
    std::vector<palette_obj*> all;
    if (!page || !page->objects) return all;
    palette_obj* o = page->objects;
    do {
        all.push_back(o);
        o = o->next;
    } while (o && o != page->objects && all.size() < 0x8000);
    return all;
}

void relink(palette_page* page, const std::vector<palette_obj*>& all) {
    page->objects = all.empty() ? nullptr : all.front();
    for (size_t i = 0; i < all.size(); ++i)
        all[i]->next = all[(i + 1) % all.size()];
}

bool grain_item(int16_t code) {
    return code == 4 || code == 5;
}

} // namespace

int16_t property_bar_build_flag = 0;

int16_t property_bar_page_id(int16_t tool_kind) {
    switch (tool_kind) {
    case tool_kind_brush:
        return 4;
    case tool_kind_rubber_stamp:
        return 12;
    case tool_kind_cloner:
        return 13;
    case tool_kind_eraser:
        return 14;
    default:
        return -1;
    }
}

int16_t property_bar_item_element(int16_t code) {
    static constexpr int16_t kElements[] = {-1, 79, 14,  153, 49, 49, 75, 75, 80, 47, 48, 85,
                                            83, 89, 359, 360, 66, 67, 68, 69, 70, 71, 72, 74};
    if (code < 0 || code >= int16_t(sizeof kElements / sizeof kElements[0])) return -1;
    return kElements[code];
}

VariantSwap* property_bar_variant_swap() {
    if (!g_swap) g_swap = new (std::nothrow) VariantSwap();
    return g_swap;
}

void add_property_bar_widget(palette_obj* widget, palette_window_record* record, palette_page* page,
                             palette_obj* anchor, int16_t* position) {
    if (!widget || !page || !anchor || !position) return;
    widget->flags |= kPropertyBarAdded;
    widget->FitContent();
    widget->number = page->count;
    const int16_t width = int16_t(widget->frame.right - widget->frame.left);
    const int16_t height = int16_t(widget->frame.bottom - widget->frame.top);
    int16_t content = record ? record->content_height : 0;
    if (content <= 0 && record && record->window) {
        Rect port{};
        get_window_port_rect(record->window, &port);
        content = int16_t(port.bottom - port.top);
    }
    const int16_t top = int16_t((content - height) / 2);
    widget->frame = Rect{top, *position, int16_t(top + height), int16_t(*position + width)};
    *position = int16_t(*position + width);
    widget->next = anchor->next ? anchor->next : anchor;
    anchor->next = widget;
    ++page->count;
}

void remove_property_bar_widgets(palette_page* page) {
    if (!page) return;
    std::vector<palette_obj*> kept, added;
    for (palette_obj* o : ring_of(page))
        (o->flags & kPropertyBarAdded ? added : kept).push_back(o);
    relink(page, kept);
    for (palette_obj* o : added) {
        --page->count;
        o->RegisterElement(false);
        delete o;
    }
}

void build_tool_property_bar() {
    std::vector<palette_window_record*>& windows = palette_window_array();
    if (windows.size() <= kPropertyBarIndex) return;
    palette_window_record* record = windows[kPropertyBarIndex];
    const int16_t page_id = property_bar_page_id(current_tool_kind);
    if (!record || page_id < 0) return;
    palette_page* page = find_palette_page(record, page_id);
    if (!page) return;
    remove_property_bar_widgets(page);
    palette_obj* anchor = last_page_object(page);
    if (!anchor) return;
    int16_t position = int16_t(anchor->frame.right + kGapAfterAnchor);
    VariantSwap* swap = property_bar_variant_swap();
    const BrushVariant* variant = swap ? variant_swap_target_or_current(swap) : &current_variant;
    const bool grain = variant && variant_uses_grain(*variant);
    property_bar_build_flag = (page_id != 4 && page_id != 13) ? 1 : 0;
    for (const int16_t code : kShownItems) {
        if (code == kEndOfItems) break;
        if (grain_item(code) && !grain) continue;
        if (code == 0) {
            add_property_bar_widget(new (std::nothrow) vertical_divider_object(kDividerHeight), record, page,
                                    anchor, &position);
            position = int16_t(position + kGapAfterItem);
            continue;
        }
        Str255 label = {};
        get_indexed_pstring(label, kPropertyBarLabels, code);
        if (label[0]) {
            add_property_bar_widget(new (std::nothrow) text_object(label), record, page, anchor, &position);
            position = int16_t(position + kGapAfterLabel);
        }
        const int16_t element = property_bar_item_element(code);
        palette_obj* copy = nullptr;
        if (auto* slider = dynamic_cast<slider_object*>(find_element_slider(element))) {
            auto* field = new (std::nothrow) slider_field_object(*slider, record->window);
            if (field) field->command_flag = property_bar_build_flag;
            copy = field;
        } else if (palette_obj* box = find_element_check_box(element)) {
            copy = new (std::nothrow) check_box_object(*box);
        }
        if (copy) {
            add_property_bar_widget(copy, record, page, anchor, &position);
            copy->RegisterElement(true);
        }
        position = int16_t(position + kGapAfterItem);
    }
    property_bar_build_flag = 0;
    if (record->window) {
        saved_port keep;
        set_port(record->window);
        Rect port{};
        get_window_port_rect(record->window, &port);
        invalidate_window_rect(record->window, &port);
    }
}
