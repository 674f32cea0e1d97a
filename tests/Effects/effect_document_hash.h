#pragma once
// The hash of a whole document the effects' tests compare runs by: the canvas's size and pixels with
// their selection byte, every layer in tree order (kind, depth, bounds, layer mask and, for the pixel
// kinds, opacity and pixels with their transparency), and each mask channel's bounds and values.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Base/ring_list.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Selections/mask_channel.h"
#include "support/document_state.h"

namespace effect_hash {

// FNV-1a over 64 bits; each value goes in from its lowest byte.
class document_hash {
  public:
    void add(uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            hash_ ^= uint8_t(value >> (8 * i));
            hash_ *= 0x100000001b3ull;
        }
    }
    template <typename T> void add_all(const std::vector<T>& values) {
        add(values.size(), 4);
        for (T v : values)
            add(v, sizeof v);
    }
    void add_rect(const Rect& r) {
        for (int16_t side : {r.top, r.left, r.bottom, r.right})
            add(uint16_t(side), 2);
    }
    uint64_t value() const { return hash_; }

  private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

// Each layer in tree order: kind, depth, bounds, layer mask and, for the pixel kinds, the opacity and the
// pixels with their transparency.
inline void hash_layers(list_node* head, int16_t depth, document_hash& h) {
    if (head == nullptr || head->next == nullptr) return;
    h.add(list_count(head), 4);
    for (list_node* n = head->next; n != head; n = n->next) {
        layer_header* l = as_layer(n);
        h.add(uint16_t(l->kind), 2);
        h.add(uint16_t(depth), 2);
        h.add_rect(l->bounds);
        if (is_pixel_layer_kind(l->kind)) {
            h.add(as_picture(l)->opacity, 2);
            h.add_all(document_state::layer_pixels_of(as_picture(l)));
        }
        h.add_all(document_state::values_of(l->layer_mask));
        hash_layers(layer_children(l), int16_t(depth + 1), h);
    }
}

// The canvas's size and pixels with their selection byte, the layers, and each mask channel's bounds and
// values.
inline uint64_t hash_of(canvas* c) {
    document_hash h;
    h.add(uint16_t(c->height), 2);
    h.add(uint16_t(c->width), 2);
    h.add_all(document_state::pixels_of(c));
    hash_layers(&c->children, 0, h);
    h.add(list_count(&c->masks), 4);
    for (list_node* n = c->masks.next; n != &c->masks; n = n->next) {
        const auto* m = reinterpret_cast<const mask_channel*>(n);
        h.add_rect(m->bounds);
        h.add_all(document_state::values_of(m));
    }
    return h.value();
}

inline std::string hex_of(uint64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
    return text;
}

inline std::string hex_of(const std::vector<uint8_t>& bytes) {
    std::string out;
    char two[3];
    for (uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        out += two;
    }
    return out;
}

} // namespace effect_hash
