#include "Selections/channel_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Base/ring_list.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Selections/mask_channel.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr int16_t kCanvasMaskName = 14;
constexpr int16_t kLayerMaskSuffix = 23;
constexpr int16_t kLayerMaskChannelSuffix = 208;
constexpr int kNameCapacity = 67; // characters after the length byte

// Appends a length-prefixed text, dropping what does not fit the entry's name.
void append_capped(unsigned char* dst, const unsigned char* src, int src_len) {
    const int n = std::min(src_len, kNameCapacity - dst[0]);
    if (n <= 0) return;
    std::memcpy(dst + 1 + dst[0], src, static_cast<size_t>(n));
    dst[0] = static_cast<unsigned char>(dst[0] + n);
}

void append_pstring_capped68(unsigned char* dst, const unsigned char* src) {
    append_capped(dst, src + 1, src[0]);
}

void append_list_text(unsigned char* dst, int16_t index) {
    unsigned char text[256] = {};
    get_indexed_pstring(text, kChannelNamesList, index);
    append_pstring_capped68(dst, text);
}

channel_entry* first_of_kind(canvas* c, int16_t kind) {
    for (list_node* n = c->channels.next; n != &c->channels; n = n->next) {
        auto* e = reinterpret_cast<channel_entry*>(n);
        if (e->kind == kind) return e;
    }
    return nullptr;
}

void ensure_channels(canvas* c) {
    if (c->channels.next == nullptr) list_init(&c->channels);
}

} // namespace

void make_mask_name(canvas* c, picture* layer, unsigned char* out, bool for_layer) {
    out[0] = 0;
    if (for_layer && layer != nullptr) {
        append_pstring_capped68(out, layer->name);
        append_list_text(out, kLayerMaskSuffix);
    } else {
        append_list_text(out, kCanvasMaskName);
    }
    char number[16];
    const int n = std::snprintf(number, sizeof number, " %d", c->next_mask_number);
    append_capped(out, reinterpret_cast<const unsigned char*>(number), n);
    ++c->next_mask_number;
}

channel_entry* new_channel_entry(canvas* c, picture* layer, int16_t kind, const unsigned char* name,
                                 mask_channel* mask) {
    if (c == nullptr || kind < channel_composite || kind == channel_transparency || kind > channel_layer_mask)
        return nullptr;
    ensure_channels(c);
    auto* e = reinterpret_cast<channel_entry*>(alloc_ptr_clear(sizeof(channel_entry)));
    if (e == nullptr) return nullptr;
    list_node* after = nullptr; // the entry goes after this node
    switch (kind) {
    case channel_composite:
        after = &c->channels;
        break;
    case channel_canvas_mask:
        e->mask = mask;
        after = c->channels.prev;
        break;
    case channel_layer_own_mask: {
        e->layer = layer;
        e->mask = mask;
        channel_entry* first_canvas_mask = first_of_kind(c, channel_canvas_mask);
        after = first_canvas_mask ? as_node(first_canvas_mask)->prev : c->channels.prev;
        break;
    }
    case channel_layer_mask:
        e->layer = layer;
        e->mask = layer ? layer->layer_mask : nullptr;
        if (layer) {
            append_pstring_capped68(e->name, layer->name);
            append_list_text(e->name, kLayerMaskChannelSuffix);
        }
        after = c->channels.next; // directly after the composite, or first in an empty list
        break;
    }
    if (kind != channel_layer_mask) {
        if (name != nullptr)
            append_pstring_capped68(e->name, name);
        else
            make_mask_name(c, layer, e->name, kind == channel_layer_own_mask);
    }
    e->kind = kind;
    e->selected = 0;
    list_insert_after(after, as_node(e));
    return e;
}

void remove_channel_entry(canvas* c, channel_entry* entry) {
    if (c == nullptr || entry == nullptr) return;
    if (c->current_channel == entry) {
        list_node* n = as_node(entry);
        list_node* heir = n->next != &c->channels ? n->next : n->prev;
        set_current_channel(c, heir != &c->channels ? reinterpret_cast<channel_entry*>(heir) : nullptr);
    }
    list_remove(as_node(entry));
    free_ptr(reinterpret_cast<Ptr>(entry));
}

void set_current_channel(canvas* c, channel_entry* entry) {
    if (c == nullptr) return;
    ensure_channels(c);
    for (list_node* n = c->channels.next; n != &c->channels; n = n->next)
        reinterpret_cast<channel_entry*>(n)->selected = 0;
    if (entry != nullptr) {
        entry->selected = 1;
        redraw_element(kElementMaskList, false);
    }
    c->current_channel = entry;
}

void free_canvas_masks(picture* pic) {
    if (pic == nullptr) return;
    if (pic->is_canvas) {
        auto* c = static_cast<canvas*>(pic);
        ensure_channels(c);
        while (!list_is_empty(&c->channels)) {
            list_node* n = c->channels.next;
            list_remove(n);
            free_ptr(reinterpret_cast<Ptr>(n));
        }
        c->current_channel = nullptr;
    }
    free_mask_channels(pic);
}

int16_t count_channel_entries(const canvas* c) {
    if (c == nullptr || c->channels.next == nullptr) return 0;
    return static_cast<int16_t>(list_count(&c->channels));
}
