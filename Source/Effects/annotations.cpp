/*
 * Converts a picture's annotation ring to and from a flat block of records, copies rings, and
 * scales or shifts their points. The ring closes on a head node inside the picture, which is no
 * annotation itself; a null next there means it was never made, so readers test for that and
 * appenders call list_init first. New nodes go in after the head's prev, at the end, which keeps
 * the list order through packing, unpacking and copying. The casts between annotation and
 * list_node need next and prev to stay the annotation's first two fields.
 */
#include "Effects/annotations.h"

#include <cstring>

#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

// With the 8 bytes of coordinates this fills the 40-byte record; the last 2 bytes of the 34-byte
// text field are not stored.
constexpr int kStoredTextBytes = 32;

int32_t count_annotations(const picture* owner) {
    int32_t n = 0;
    if (owner->annotations.next)
        for (const list_node* a = owner->annotations.next; a != &owner->annotations; a = a->next)
            ++n;
    return n;
}

} // namespace

Handle pack_annotations(const picture* owner) {
    if (owner == nullptr) return nullptr;
    const int32_t n = count_annotations(owner);
    if (n == 0) return nullptr;
    Handle block = NewHandleClear(n * kAnnotationRecordSize);
    if (block == nullptr) return nullptr;
    // This points into a movable block and stays good because the loop below allocates nothing.
    auto* p = reinterpret_cast<uint8_t*>(*block);
    for (const list_node* node = owner->annotations.next; node != &owner->annotations; node = node->next) {
        const auto* a = reinterpret_cast<const annotation*>(node);
        // The order y, x, source before destination, is the stored layout; unpack_annotations
        // reads the values back by the same positions.
        const int16_t values[4] = {a->source_y, a->source_x, a->dest_y, a->dest_x};
        std::memcpy(p, values, sizeof values);
        std::memcpy(p + 8, a->text, kStoredTextBytes);
        p += kAnnotationRecordSize;
    }
    return block;
}

void unpack_annotations(picture* owner, Handle block) {
    if (owner == nullptr || block == nullptr) return;
    if (owner->annotations.next == nullptr) list_init(&owner->annotations);
    // The division drops an incomplete record at the end: a block of 100 bytes gives 2 annotations
    // and its last 20 bytes are ignored.
    const int32_t n = get_handle_size(block) / kAnnotationRecordSize;
    const auto* p = reinterpret_cast<const uint8_t*>(*block);
    for (int32_t i = 0; i < n; ++i, p += kAnnotationRecordSize) {
        auto* a = reinterpret_cast<annotation*>(alloc_ptr_clear(sizeof(annotation)));
        if (a == nullptr) return;
        int16_t values[4];
        std::memcpy(values, p, sizeof values);
        a->source_y = values[0];
        a->source_x = values[1];
        a->dest_y = values[2];
        a->dest_x = values[3];
        // The stored 32 bytes need not hold a terminator; the node's text always ends within its field.
        std::memcpy(a->text, p + 8, kStoredTextBytes);
        list_insert_after(owner->annotations.prev, reinterpret_cast<list_node*>(a));
    }
}

// Nodes already in destination stay, and the copies follow them. The two heads must differ: in a
// single ring the walk would keep reaching its own copies until memory ran short.
void copy_annotation_list(list_node* destination, const list_node* source) {
    if (destination == nullptr || source == nullptr || source->next == nullptr) return;
    if (destination->next == nullptr) list_init(destination);
    for (const list_node* node = source->next; node != source; node = node->next) {
        auto* a = reinterpret_cast<annotation*>(alloc_ptr_clear(sizeof(annotation)));
        if (a == nullptr) return;
        const auto* from = reinterpret_cast<const annotation*>(node);
        a->source_y = from->source_y;
        a->source_x = from->source_x;
        a->dest_y = from->dest_y;
        a->dest_x = from->dest_x;
        std::memcpy(a->text, from->text, sizeof a->text);
        list_insert_after(destination->prev, reinterpret_cast<list_node*>(a));
    }
}

void copy_annotations(picture* destination, const picture* source) {
    if (destination == nullptr || source == nullptr) return;
    copy_annotation_list(&destination->annotations, &source->annotations);
}

void scale_annotations(picture* owner, int16_t old_height, int16_t old_width, int16_t new_height,
                       int16_t new_width) {
    // Both old sizes are divisors below, so a size under 1 leaves the points unchanged.
    if (owner == nullptr || owner->annotations.next == nullptr || old_height < 1 || old_width < 1) return;
    // Each point goes to the nearest place of the new size.
    const auto across = [&](int16_t v) {
        // Adding half the divisor rounds a point inside the picture: column 3 of a width of 4
        // taken to 10 gives (30 + 2) / 4 = 8. The product is formed in 32 bits because it can
        // exceed 16.
        return int16_t((int32_t(v) * new_width + old_width / 2) / old_width);
    };
    const auto down = [&](int16_t v) {
        return int16_t((int32_t(v) * new_height + old_height / 2) / old_height);
    };
    for (list_node* node = owner->annotations.next; node != &owner->annotations; node = node->next) {
        auto* a = reinterpret_cast<annotation*>(node);
        a->source_x = across(a->source_x);
        a->dest_x = across(a->dest_x);
        a->source_y = down(a->source_y);
        a->dest_y = down(a->dest_y);
    }
}

void offset_annotations(picture* owner, int16_t dh, int16_t dv) {
    if (owner == nullptr || owner->annotations.next == nullptr) return;
    for (list_node* node = owner->annotations.next; node != &owner->annotations; node = node->next) {
        auto* a = reinterpret_cast<annotation*>(node);
        a->source_x = static_cast<int16_t>(a->source_x + dh);
        a->dest_x = static_cast<int16_t>(a->dest_x + dh);
        a->source_y = static_cast<int16_t>(a->source_y + dv);
        a->dest_y = static_cast<int16_t>(a->dest_y + dv);
    }
}
