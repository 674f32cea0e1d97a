#include "Controls/ui_elements.h"

#include <cstring>

#include "CommandRegistry/guid_commands.h"
#include "Controls/drop_down_list.h"
#include "Controls/element_ids.h"
#include "Palettes/palette_obj.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"

element_slot element_registry[kElementIdCount];
uint8_t custom_button_refresh_suspended = 0;

namespace {

// Element and command names have at most 63 characters; the zero-terminated copy needs one more byte.
constexpr size_t kNameBufferSize = 64;
// Doubling past this would not fit the 16-bit count.
constexpr int16_t kLargestCount = 16384;
constexpr int32_t kPlaceSize = int32_t(sizeof(palette_obj*));

element_slot* slot_of(int16_t id) {
    return id >= 0 && id < kElementIdCount ? &element_registry[id] : nullptr;
}

// Places are read and written through the handle each time: a widget operation may make the block grow,
// and so move, in the middle of a broadcast.
palette_obj* place(const element_slot& slot, int16_t index) {
    palette_obj* widget;
    std::memcpy(&widget, *slot.instances + size_t(index) * kPlaceSize, sizeof widget);
    return widget;
}

void set_place(element_slot& slot, int16_t index, palette_obj* widget) {
    std::memcpy(*slot.instances + size_t(index) * kPlaceSize, &widget, sizeof widget);
}

template <typename Call> void broadcast(int16_t id, bool refresh_first, Call call) {
    if (refresh_first) refresh_custom_palette_buttons();
    element_slot* slot = slot_of(id);
    if (slot == nullptr || slot->count == 0) return;
    // Widgets that register during the broadcast are past the count read here and are not visited.
    const int16_t count = slot->count;
    for (int16_t i = 0; i < count; ++i) {
        if (palette_obj* widget = place(*slot, i)) call(widget);
    }
}

palette_obj* find_kind(int16_t id, PaletteObjKind kind) {
    element_slot* slot = slot_of(id);
    if (slot == nullptr) return nullptr;
    for (int16_t i = 0; i < slot->count; ++i) {
        palette_obj* widget = place(*slot, i);
        if (widget != nullptr && widget->kind == kind) return widget;
    }
    return nullptr;
}

// Length-prefixed text of at most 63 characters as zero-terminated text; a longer length byte is taken
// as 63 so that nothing past the 64 bytes is read or written.
void copy_short_name(ConstStringPtr name, unsigned char (&buffer)[kNameBufferSize]) {
    copy_pstring(buffer, name, kNameBufferSize);
    pstring_to_cstring(buffer);
}

} // namespace

void reset_element_registry() {
    for (element_slot& slot : element_registry)
        slot = element_slot{0, nullptr};
}

Rect element_widget_bounds(const palette_obj* widget) {
    return widget ? widget->bounds : Rect{};
}

bool pop_up_selector(CDropDownListControl* selector, const palette_obj* widget, event_record* event) {
    if (!selector || !widget || !event) return false;
    const Rect r = element_widget_bounds(widget);
    Point top_left{r.top, r.left}, bottom_right{r.bottom, r.right};
    local_to_global(&top_left);
    local_to_global(&bottom_right);
    selector->Popup(top_left, bottom_right, event);
    return true;
}

Rect element_widget_marker(const palette_obj* widget) {
    return widget ? widget->aux_rect : Rect{};
}

void set_element_widget_marker(palette_obj* widget, const Rect& marker) {
    if (widget) widget->aux_rect = marker;
}

Handle element_widget_picture(const palette_obj* widget) {
    return widget ? widget->WidgetPicture() : nullptr;
}

layer_window* element_widget_window(const palette_obj* widget) {
    return widget ? widget->PaletteWindow() : nullptr;
}

void element_widget_name(const palette_obj* widget, char out[64]) {
    out[0] = 0;
    if (!widget) return;
    unsigned char buffer[kNameBufferSize];
    copy_short_name(widget->element_name, buffer);
    std::memcpy(out, buffer, kNameBufferSize);
    out[kNameBufferSize - 1] = 0;
}

void register_element_by_name(bool add, ConstStringPtr name, palette_obj* widget) {
    if (name == nullptr) return;
    // No element name is longer than 63 characters; a longer one is not cut to a name that might match.
    if (name[0] >= kNameBufferSize) return;
    unsigned char buffer[kNameBufferSize];
    copy_short_name(name, buffer);
    set_element_registration(add, find_element_id(reinterpret_cast<const char*>(buffer)), widget);
}

void set_element_registration(bool add, int16_t id, palette_obj* widget) {
    if (id == kNoElement) return;
    if (add)
        add_element_instance(id, widget);
    else
        remove_element_instance(id, widget);
}

void add_element_instance(int16_t id, palette_obj* widget) {
    element_slot* slot = slot_of(id);
    if (slot == nullptr) return;
    if (slot->count == 0) {
        Handle block = NewHandleClear(kPlaceSize);
        if (block == nullptr) return;
        slot->instances = block;
        slot->count = 1;
        set_place(*slot, 0, widget);
        return;
    }
    // A widget registered twice takes two places: the registry does not look for it first.
    for (int16_t i = 0; i < slot->count; ++i) {
        if (place(*slot, i) == nullptr) {
            set_place(*slot, i, widget);
            return;
        }
    }
    if (slot->count >= kLargestCount) return;
    const int16_t old_count = slot->count;
    const int16_t new_count = int16_t(old_count * 2);
    if (!set_handle_size(slot->instances, int32_t(new_count) * kPlaceSize)) return;
    slot->count = new_count;
    for (int16_t i = old_count; i < new_count; ++i)
        set_place(*slot, i, nullptr);
    set_place(*slot, old_count, widget);
}

void remove_element_instance(int16_t id, palette_obj* widget) {
    element_slot* slot = slot_of(id);
    if (slot == nullptr) return;
    for (int16_t i = 0; i < slot->count; ++i) {
        if (place(*slot, i) == widget) {
            set_place(*slot, i, nullptr);
            return;
        }
    }
}

void redraw_element(int16_t id, bool now) {
    broadcast(id, id != kElementInfoXY, [&](palette_obj* w) { w->Redraw(now); });
}

void enable_element(bool enabled, int16_t id, bool redraw) {
    broadcast(id, false, [&](palette_obj* w) { w->SetEnabled(enabled, redraw); });
}

void set_element_state(int16_t id, bool on, bool redraw) {
    broadcast(id, id != kElementToggleAlignToPath, [&](palette_obj* w) { w->SetState(on, redraw); });
}

void set_element_short_value(int16_t id, int16_t value, bool redraw) {
    broadcast(id, true, [&](palette_obj* w) { w->SetValue16(value, redraw); });
}

void set_element_value(int16_t id, int32_t value, bool redraw) {
    broadcast(id, true, [&](palette_obj* w) { w->SetValue32(value, redraw); });
}

void set_element_data(int16_t id, const void* data, bool redraw) {
    broadcast(id, true, [&](palette_obj* w) { w->SetData(data, redraw); });
}

void set_element_text(int16_t id, ConstStringPtr text, bool redraw) {
    broadcast(id, true, [&](palette_obj* w) { w->SetText(text, redraw); });
}

void enable_palette_obj(bool enabled, palette_obj* widget, bool redraw) {
    if (widget != nullptr) widget->SetEnabled(enabled, redraw);
}

bool element_has_instance(int16_t id) {
    element_slot* slot = slot_of(id);
    if (slot == nullptr) return false;
    for (int16_t i = 0; i < slot->count; ++i)
        if (place(*slot, i) != nullptr) return true;
    return false;
}

palette_obj* find_element_slider(int16_t id) {
    return find_kind(id, palette_kind_slider);
}
palette_obj* find_element_popup(int16_t id) {
    return find_kind(id, palette_kind_popup);
}
palette_obj* find_element_quickdraw_rect(int16_t id) {
    return find_kind(id, palette_kind_quickdraw_rect);
}
palette_obj* find_element_check_box(int16_t id) {
    return find_kind(id, palette_kind_check_box);
}

void refresh_custom_palette_buttons() {
    if (custom_button_refresh_suspended) return;
    std::vector<score_card_object*>& cards = palette_card_list();
    // The list's length is read again after each card: enabling a button may change the palettes.
    for (size_t i = kBuiltInPaletteCards; i < cards.size(); ++i) {
        score_card_object* card = cards[i];
        if (card == nullptr || card->display_state != 0 || card->collapsed) continue;
        palette_obj* first = card->children;
        palette_obj* child = first;
        while (child != nullptr) {
            if (child->kind == palette_kind_push_btn) {
                unsigned char name[kNameBufferSize];
                copy_short_name(static_cast<push_btn_object*>(child)->command_name, name);
                child->SetEnabled(is_command_enabled_by_guid(reinterpret_cast<const char*>(name)) != 0,
                                  false);
            }
            child = child->next;
            if (child == first) break;
        }
    }
}
