/*
 * Turns shape layers and their trees into big-endian bytes and back. Each entry is built from a
 * fixed header, the point records and an even-padded note, and one routine both measures and
 * writes it, so sizes and bytes come from the same arithmetic. Two framings share that entry: a
 * flat listing, where the header's child count alone says what follows, and a tree block, where
 * each entry is followed by a counted block of its children. Reading recurses through one entry
 * reader that checks the remaining bytes before each access and moves the caller's position only
 * once an entry and its children are complete.
 */
#include "Shapes/shape_record.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Base/byte_fields.h"
#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_point_marks.h"

namespace {

// One length byte and up to 255 characters; a note read back gets a block of this size however
// short it is.
constexpr int kNoteBytes = 256;
constexpr int kNameCharactersKept = 31; // the header keeps 32 bytes of the name, its length byte first
constexpr int16_t kFlatnessLeast = 1;
constexpr int16_t kFlatnessMost = 100;

constexpr auto put16 = be_put16;
constexpr auto put32 = be_put32;
constexpr auto get16 = be_get16;
constexpr auto get32 = be_get32;

// A list whose head was never linked has a null next and counts as empty; otherwise the list is
// circular and ends on reaching its own head.
int32_t child_count(const shape_layer* shape) {
    int32_t n = 0;
    if (shape->children.next)
        for (const list_node* c = shape->children.next; c != &shape->children; c = c->next)
            ++n;
    return n;
}

// The anchors a stored shape has: its count, when its block holds the records the count needs.
int32_t stored_anchors(const shape_layer* shape) {
    // The closing record must be held as well, so a count of 4 needs 5 records. With only 4 held
    // the shape is stored as having no path, which keeps the writer from reading past the block.
    if (shape->points == nullptr || shape->point_count < 1) return 0;
    return shape_points_held(shape) > shape->point_count ? shape->point_count : 0;
}

// The note's stored length L: its length byte and characters, 0 without a note.
size_t stored_note(const shape_layer* shape) {
    return shape->note && shape->note[0] ? size_t(shape->note[0]) + 1 : 0;
}

// Rounds up to an even length: 5 becomes 6 and 4 stays 4. The length stored in front of the note
// is the unpadded one, so reader and writer must both pad it the same way.
size_t padded(size_t n) {
    return (n + 1) & ~size_t(1);
}

void dispose_shape(shape_layer* shape) {
    dispose_layer(as_picture(shape));
}

// Allocates room for count anchors, then converts the closing record along with them: 3 anchors
// make 4 records of 10 words, 160 bytes. The caller has already checked that p holds that many.
bool points_from_bytes(shape_layer* shape, const uint8_t* p, int32_t count) {
    if (alloc_shape_points(shape, static_cast<int16_t>(count)) != 0) return false;
    auto* words = reinterpret_cast<uint32_t*>(shape_points(shape));
    for (int32_t i = 0; i < (count + 1) * (kPathPointSize / 4); ++i)
        words[i] = get32(p + 4 * i);
    return true;
}

// The entry's own bytes: header, points and note. Writes them at out when out is given; the size.
size_t put_own_entry(uint8_t* out, const shape_layer* shape, int16_t depth) {
    // The header's anchor count comes from the same function, so it agrees with the number of
    // records written here.
    const int32_t anchors = stored_anchors(shape);
    // No path: the one closing record of an empty one.
    const size_t point_bytes = size_t(anchors + 1) * kPathPointSize;
    const size_t note = stored_note(shape);
    // A shape with no path and no note takes 108 + 40 + 2 = 150 bytes; one anchor and a
    // three-character note take 108 + 80 + 2 + 4 = 194.
    const size_t size = kShapeRecordHeaderSize + point_bytes + 2 + padded(note);
    if (out == nullptr) return size;
    // Clearing first supplies the bytes nothing below writes: the empty closing record of a shape
    // without a path, and the pad byte after a note of odd stored length.
    std::memset(out, 0, size);
    write_shape_record_header(out, shape, depth, nullptr);
    uint8_t* at = out + kShapeRecordHeaderSize;
    if (anchors > 0) {
        // The points stay locked while words points into them. The const_cast is for the lock
        // state only; the points themselves are just read.
        const bool locked = lock_shape_points(const_cast<shape_layer*>(shape));
        const auto* words = reinterpret_cast<const uint32_t*>(shape_points(shape));
        for (int32_t i = 0; i < (anchors + 1) * (kPathPointSize / 4); ++i)
            put32(at + 4 * size_t(i), words[i]);
        unlock_shape_points(const_cast<shape_layer*>(shape), locked);
    }
    at += point_bytes;
    put16(at, static_cast<uint16_t>(note));
    if (note) std::memcpy(at + 2, shape->note, note);
    return size;
}

// The tree block of n shapes from first, written at out when out is given; its size, or -1 past 2 GB.
int64_t put_tree_block(uint8_t* out, const shape_layer* first, int16_t n, int nesting) {
    if (nesting > kShapeRecordMaxNesting) return -1;
    // Starts at 2 for the count word. The total is kept in 64 bits so that it can pass INT32_MAX
    // and be noticed rather than wrap. A block of one childless shape with no path and no note is
    // 2 + 150 + 2 = 154 bytes.
    int64_t size = 2;
    if (out) put16(out, static_cast<uint16_t>(n));
    const shape_layer* shape = first;
    for (int16_t i = 0; i < n && shape != nullptr; ++i) {
        size += int64_t(put_own_entry(out ? out + size : nullptr, shape, shape->depth));
        const int32_t children = child_count(shape);
        const shape_layer* first_child =
            children > 0 ? reinterpret_cast<const shape_layer*>(shape->children.next) : nullptr;
        // Called for a childless shape too: its block is then just a zero count, which the framed
        // reader expects after every entry.
        const int64_t block =
            put_tree_block(out ? out + size : nullptr, first_child, static_cast<int16_t>(children), nesting + 1);
        if (block < 0) return -1;
        size += block;
        if (size > INT32_MAX) return -1;
        shape = reinterpret_cast<const shape_layer*>(shape->next);
    }
    return size;
}

// How an entry's children follow it: a document lists them after the entry, as many as the header says;
// a tree block frames them in a block whose count must agree with the header's.
enum class children_form { listed, framed };

// Declared ahead because reading an entry and reading its children call each other.
shape_layer* read_entry(const uint8_t* data, size_t size, size_t* at, int nesting, children_form form,
                        void (*per_shape)(shape_layer*));

// Reads count framed or listed child entries into the shape's child list.
bool read_children(shape_layer* shape, const uint8_t* data, size_t size, size_t* p, int32_t children,
                   int nesting, children_form form, void (*per_shape)(shape_layer*)) {
    if (form == children_form::framed) {
        // The size test comes first so that the count word is read only when both its bytes are
        // there.
        if (size - *p < 2 || int32_t(get16(data + *p)) != children) return false;
        *p += 2;
    }
    // A huge count from damaged data needs no limit of its own, since every entry uses up bytes
    // and the first one that does not fit ends the loop.
    for (int32_t k = 0; k < children; ++k) {
        shape_layer* child = read_entry(data, size, p, nesting + 1, form, per_shape);
        if (child == nullptr) return false;
        // Inserting after the head's prev appends, so stored order is kept. Once linked, the child
        // is freed with its parent if a later sibling fails, so per_shape may already have been
        // given a shape that is then disposed of.
        list_insert_after(shape->children.prev, reinterpret_cast<list_node*>(child));
        if (per_shape) per_shape(child);
    }
    return true;
}

shape_layer* read_entry(const uint8_t* data, size_t size, size_t* at, int nesting, children_form form,
                        void (*per_shape)(shape_layer*)) {
    // The subtraction is unsigned and relies on *at never being past size; the callers start
    // within the data and each advance is checked beforehand.
    if (nesting > kShapeRecordMaxNesting || size - *at < size_t(kShapeRecordHeaderSize)) return nullptr;
    shape_layer* shape = new_shape_record();
    if (shape == nullptr) return nullptr;
    int32_t header_size = 0, children = 0;
    if (!read_shape_record_header(shape, data + *at, &header_size, &children)) {
        dispose_shape(shape);
        return nullptr;
    }
    size_t p = *at + kShapeRecordHeaderSize;
    const int32_t anchors = shape->point_count;
    const size_t point_bytes = size_t(anchors + 1) * kPathPointSize;
    // The count is signed, so a stored 0xFFFF arrives as -1 and is refused here before any points
    // are allocated.
    bool ok = anchors >= 0 && size - p >= point_bytes;
    if (ok) {
        // A shape without anchors was stored with one empty closing record: it has no path.
        ok = anchors == 0 || points_from_bytes(shape, data + p, anchors);
        p += point_bytes;
    }
    if (ok) ok = size - p >= 2;
    if (ok) {
        // This length includes the note's own length byte: "abc" is stored as 4, then 3, a, b, c.
        // The check below therefore wants the length byte strictly less than it, and tests for 0
        // first because an empty note has no length byte to look at.
        const size_t note = get16(data + p);
        p += 2;
        // The note is length-prefixed: its length byte must name the characters stored after it.
        ok = note <= size_t(kNoteBytes) && size - p >= padded(note) && (note == 0 || data[p] < note);
        if (ok && note > 0) {
            shape->note = reinterpret_cast<unsigned char*>(alloc_ptr_clear(kNoteBytes));
            ok = shape->note != nullptr;
            if (ok) std::memcpy(shape->note, data + p, note);
        }
        p += padded(note);
    }
    if (ok) ok = read_children(shape, data, size, &p, children, nesting, form, per_shape);
    // Every failure after the header ends here, with p dropped and *at still at the start of the
    // entry.
    if (!ok) {
        dispose_shape(shape);
        return nullptr;
    }
    *at = p;
    return shape;
}

} // namespace

void write_shape_record_header(uint8_t* out, const shape_layer* shape, int16_t depth, int32_t* size) {
    // Offsets 12 and 58 to 63 are not filled below and stay zero.
    std::memset(out, 0, kShapeRecordHeaderSize);
    put16(out, kShapeRecordHeaderSize);
    put16(out + 2, kShapeRecordVersion);
    put32(out + 4, static_cast<uint32_t>(child_count(shape)));
    put16(out + 8, static_cast<uint16_t>(picture_kind_shape));
    put16(out + 10, static_cast<uint16_t>(depth));
    out[13] = shape->selected;
    put16(out + 14, static_cast<uint16_t>(shape->bounds.top));
    put16(out + 16, static_cast<uint16_t>(shape->bounds.left));
    put16(out + 18, static_cast<uint16_t>(shape->bounds.bottom));
    put16(out + 20, static_cast<uint16_t>(shape->bounds.right));
    // The points-in-use bit is left out of the stored flags, and the reader masks it as well, so a
    // shape read back never starts out marked as in use.
    put32(out + 22, shape->flags & ~shape_flag_points_in_use);
    std::memcpy(out + 26, shape->name, 32);
    // All 32 name bytes are copied, but a length byte above 31 would claim characters that are not
    // in the header and the reader would refuse the entry.
    if (out[26] > kNameCharactersKept) out[26] = kNameCharactersKept;
    put16(out + 64, static_cast<uint16_t>(shape->shape_type));
    out[66] = shape->cap_join;
    out[67] = shape->attr_reserved;
    put32(out + 68, shape->fill_color);
    put32(out + 72, shape->stroke_color);
    put32(out + 76, static_cast<uint32_t>(shape->stroke_width));
    put32(out + 80, static_cast<uint32_t>(shape->miter_limit));
    put16(out + 84, static_cast<uint16_t>(shape->flatness));
    put16(out + 86, static_cast<uint16_t>(stored_anchors(shape)));
    put32(out + 88, static_cast<uint32_t>(shape->outline_bounds.left));
    put32(out + 92, static_cast<uint32_t>(shape->outline_bounds.top));
    put32(out + 96, static_cast<uint32_t>(shape->outline_bounds.right));
    put32(out + 100, static_cast<uint32_t>(shape->outline_bounds.bottom));
    put16(out + 104, shape->fill_opacity);
    put16(out + 106, shape->stroke_opacity);
    if (size) *size = kShapeRecordHeaderSize;
}

bool read_shape_record_header(shape_layer* shape, const uint8_t* header, int32_t* size,
                              int32_t* child_count) {
    const int32_t stored_size = get16(header);
    // Size and child count are handed out before the checks, so a caller gets them even when the
    // header is refused; the shape is untouched in that case.
    if (size) *size = stored_size;
    if (child_count) *child_count = static_cast<int32_t>(get32(header + 4));
    if (stored_size != kShapeRecordHeaderSize ||
        static_cast<int16_t>(get16(header + 2)) != kShapeRecordVersion)
        return false;
    // A count or name past what the record can hold is damage, not something to cut.
    if (static_cast<int32_t>(get32(header + 4)) < 0 || header[26] > kNameCharactersKept) return false;
    shape->kind = picture_kind_shape;
    shape->depth = static_cast<int16_t>(get16(header + 10));
    shape->selected = header[13];
    shape->bounds = Rect{static_cast<int16_t>(get16(header + 14)), static_cast<int16_t>(get16(header + 16)),
                         static_cast<int16_t>(get16(header + 18)), static_cast<int16_t>(get16(header + 20))};
    shape->origin_h = shape->bounds.left;
    shape->origin_v = shape->bounds.top;
    shape->flags = get32(header + 22) & ~shape_flag_points_in_use;
    std::memcpy(shape->name, header + 26, 32);
    shape->shape_type = static_cast<int16_t>(get16(header + 64));
    shape->cap_join = header[66];
    shape->attr_reserved = header[67];
    shape->fill_color = get32(header + 68);
    shape->stroke_color = get32(header + 72);
    shape->stroke_width = static_cast<int32_t>(get32(header + 76));
    shape->miter_limit = static_cast<int32_t>(get32(header + 80));
    // A flatness outside 1 to 100 is pulled into range instead of refusing the shape: 0 becomes 1
    // and 500 becomes 100.
    shape->flatness = std::clamp(static_cast<int16_t>(get16(header + 84)), kFlatnessLeast, kFlatnessMost);
    shape->point_count = static_cast<int16_t>(get16(header + 86));
    shape->outline_bounds = LongRect{static_cast<int32_t>(get32(header + 88)), static_cast<int32_t>(get32(header + 92)),
                                     static_cast<int32_t>(get32(header + 96)),
                                     static_cast<int32_t>(get32(header + 100))};
    shape->fill_opacity = get16(header + 104);
    shape->stroke_opacity = get16(header + 106);
    return true;
}

void append_shape_entry(std::vector<uint8_t>& out, const shape_layer* shape, int16_t depth) {
    // Kept as an offset because resize can move the vector's storage, and the recursion for the
    // children resizes it again.
    const size_t start = out.size();
    out.resize(start + put_own_entry(nullptr, shape, depth));
    put_own_entry(out.data() + start, shape, depth);
    for_each_child_shape(shape, [&](const shape_layer* child) { append_shape_entry(out, child, depth); });
}

shape_layer* read_shape_entry(const uint8_t* data, size_t size, size_t* at) {
    // A start past the end is turned away here, since the entry reader subtracts it from size
    // without a sign.
    if (data == nullptr || at == nullptr || *at > size) return nullptr;
    return read_entry(data, size, at, 0, children_form::listed, nullptr);
}

int32_t shape_tree_block_size(const shape_layer* first, int16_t n) {
    const int64_t size = put_tree_block(nullptr, first, n, 0);
    return size < 0 ? -1 : static_cast<int32_t>(size);
}

uint8_t* write_shape_tree_block(uint8_t* out, const shape_layer* first, int16_t n) {
    const int64_t size = put_tree_block(out, first, n, 0);
    // A refused tree gives back out itself, though entries before the refusal may already be
    // written; measuring first, as make_shape_tree_block does, avoids that.
    return size < 0 ? out : out + size;
}

Handle make_shape_tree_block(const shape_layer* first, int16_t n) {
    const int32_t size = shape_tree_block_size(first, n);
    if (size < 0 || !RIP_instance().GetTileManager().memory_prep(uint64_t(size))) return nullptr;
    Handle block = NewHandle(size);
    if (block == nullptr) return nullptr;
    write_shape_tree_block(reinterpret_cast<uint8_t*>(*block), first, n);
    return block;
}

const uint8_t* read_shape_tree_block(const uint8_t* data, int32_t* remaining, list_node* destination,
                                     void (*per_shape)(shape_layer* shape)) {
    if (data == nullptr || remaining == nullptr || *remaining < 2 || destination == nullptr) return nullptr;
    // From here the bounds are checked against the bytes remaining, which may run on past this
    // block; *remaining is lowered only on success, so a failed read leaves it as it was.
    const size_t size = size_t(*remaining);
    size_t at = 2;
    const int32_t n = get16(data);
    for (int32_t i = 0; i < n; ++i) {
        shape_layer* shape = read_entry(data, size, &at, 0, children_form::framed, per_shape);
        if (shape == nullptr) return nullptr;
        list_insert_after(destination->prev, reinterpret_cast<list_node*>(shape));
        if (per_shape) per_shape(shape);
    }
    *remaining -= static_cast<int32_t>(at);
    return data + at;
}

bool load_shape_tree_block(Handle block, list_node* destination, void (*per_shape)(shape_layer* shape)) {
    // A null or empty handle counts as 0 bytes, so it fails in the reader and is reported like
    // damaged data. A block holding only a zero count succeeds and adds nothing.
    int32_t remaining = block != nullptr && *block != nullptr ? get_handle_size(block) : 0;
    if (read_shape_tree_block(reinterpret_cast<const uint8_t*>(block ? *block : nullptr), &remaining, destination,
                              per_shape) == nullptr) {
        report_error(message_shape_unreadable);
        return false;
    }
    return true;
}
