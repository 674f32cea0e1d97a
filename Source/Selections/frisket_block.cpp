/*
 * Turns friskets and their children into one flat block and back. Writing takes two passes:
 * frisket_record_size adds up the bytes, a cleared block of that size is made, and
 * write_frisket_record fills it, so both rest on the same size helpers. Reading goes through
 * block_reader, which checks offsets and lengths before using them and finishes a frisket with its
 * children before it is linked into a list. Offsets count from the start of the block, not of the
 * record, so a record cannot be moved inside a block without rewriting them.
 */
#include "Selections/frisket_block.h"

#include <algorithm>
#include <cstring>

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Selections/frisket.h"
#include "Selections/path_outline.h"

namespace {

// The high bits of a record's third word hold flags and the low 16 the child count, so a new bit
// must overlap neither. A named, selected frisket with two holes gives 0x40000000 + 0x02000000 + 2
// = 0x42000002.
constexpr uint32_t kStoredInverted = 0x80000000u;
constexpr uint32_t kStoredNamed = 0x40000000u;
constexpr uint32_t kStoredOpen = 0x20000000u;
constexpr uint32_t kStoredGroup = 0x10000000u;
constexpr uint32_t kStoredChildCount = 0x0000FFFFu;

// Frisket flags and the bits that keep them in the stored flag word; the pinned and marked bits are never
// stored.
struct flag_bit {
    uint16_t flag;
    uint32_t stored;
};
constexpr flag_bit kFlagBits[] = {
    {frisket_inverted, kStoredInverted},
    {frisket_bezier_closed, 0x08000000u},
    {frisket_control_points, 0x04000000u},
    {frisket_selected, 0x02000000u},
    {frisket_outline_pending, 0x01000000u},
    {frisket_winding, 0x00800000u},
    {0x0400, 0x00400000u},
    {0x0200, 0x00200000u},
};

constexpr int32_t kRecordFixed = 28; // words 0-2 and the four words after the child table
constexpr int kMaxNesting = 32;

// Length byte and characters, rounded up to whole words: a length of 3 gives (3 + 4) & ~3 = 4
// bytes, a length of 4 gives 8. An empty name takes none and leaves the named bit off.
int32_t name_bytes(const frisket* path) {
    return path->name[0] ? (path->name[0] + 4) & ~3 : 0;
}

// Polygon entries held: point_count + 1 when the block holds them all.
int32_t point_entries(const frisket* path, bool omit_points) {
    if (path->group || path->points == nullptr) return 0;
    const int32_t curves = path->cpoints ? path->cpoint_count : 0;
    // The polygon may be left out only when there are curve points to rebuild it from.
    if (curves > 0 && omit_points) return 0;
    return std::min<int32_t>(path->point_count + 1, get_handle_size(path->points) / frisket_point_bytes);
}

int32_t curve_points(const frisket* path) {
    if (path->group || path->cpoints == nullptr || path->cpoint_count <= 0) return 0;
    return std::min<int32_t>(path->cpoint_count, get_handle_size(path->cpoints) / frisket_curve_point_bytes);
}

int32_t child_count(const frisket* path) {
    int32_t n = 0;
    if (path->holes.next)
        for (const list_node* c = path->holes.next; c != &path->holes; c = c->next)
            ++n;
    return n;
}

int32_t header_size(const frisket* path) {
    return kRecordFixed + 4 * child_count(path) + name_bytes(path) +
           frisket_curve_point_bytes * curve_points(path);
}

void put32(uint8_t* at, uint32_t v) {
    std::memcpy(at, &v, 4);
}

uint32_t get32(const uint8_t* at) {
    uint32_t v;
    std::memcpy(&v, at, 4);
    return v;
}

// Its own inverse, so writing and reading share it: the bytes 3 a b c become c b a 3 and back
// again.
void reverse_words(uint8_t* p, int32_t n) {
    for (int32_t i = 0; i + 4 <= n; i += 4) {
        std::swap(p[i], p[i + 3]);
        std::swap(p[i + 1], p[i + 2]);
    }
}

} // namespace

// Nothing here checks for room, so the block must already be sized with the same omit_points. A
// childless frisket with a three-character name, no curves and five entries has a head of 28 + 4 =
// 32 bytes, its polygon at offset at + 32, and returns 32 + 40 = 72.
int32_t write_frisket_record(const frisket* path, uint8_t* block, int32_t at, bool omit_points) {
    uint8_t* r = block + at;
    const int32_t h = child_count(path), names = name_bytes(path), curves = curve_points(path);
    const int32_t entries = point_entries(path, omit_points);
    const int32_t head = header_size(path);
    uint32_t stored = static_cast<uint32_t>(h) & kStoredChildCount;
    for (const flag_bit& b : kFlagBits)
        if (path->flags & b.flag) stored |= b.stored;
    if (names) stored |= kStoredNamed;
    if (path->open) stored |= kStoredOpen;
    if (path->group) stored |= kStoredGroup;
    put32(r, static_cast<uint32_t>(entries));
    // Written even when there are no entries, because the reader measures this distance to
    // recognise the layout.
    put32(r + 4, static_cast<uint32_t>(at + head));
    put32(r + 8, stored);
    uint8_t* tail = r + 12 + 4 * h;
    // Sign-extended to 32 bits, so a level of -1 is still -1 after the reader cuts the word back
    // to 16.
    put32(tail, static_cast<uint32_t>(static_cast<int32_t>(path->grouplevel)));
    put32(tail + 4, path->opacity);
    put32(tail + 8, static_cast<uint32_t>(path->feather_radius));
    put32(tail + 12, static_cast<uint32_t>(curves));
    uint8_t* p = tail + 16;
    if (names) {
        std::memset(p, 0, static_cast<size_t>(names));
        std::memcpy(p, path->name, std::min<size_t>(size_t(path->name[0]) + 1, size_t(names)));
        reverse_words(p, names);
        p += names;
    }
    if (curves) {
        std::memcpy(p, *path->cpoints, static_cast<size_t>(curves) * frisket_curve_point_bytes);
        p += curves * frisket_curve_point_bytes;
    }
    if (entries) std::memcpy(p, *path->points, static_cast<size_t>(entries) * frisket_point_bytes);
    int32_t written = head + entries * frisket_point_bytes;
    int32_t k = 0;
    if (h)
        for (const list_node* c = path->holes.next; c != &path->holes; c = c->next, ++k) {
            // A child starts where the bytes written so far end, so its table entry is stored
            // before written grows by the child's own size.
            put32(r + 12 + 4 * k, static_cast<uint32_t>(at + written));
            written +=
                write_frisket_record(reinterpret_cast<const frisket*>(c), block, at + written, omit_points);
        }
    return written;
}

namespace {

// Reads records of one block; every offset, count and length is checked against the block's size, nesting is
// limited and the records read are counted, so that a damaged block whose child tables point back at
// records already read cannot make the read run away.
class block_reader {
  public:
    // A record takes at least 12 bytes, so this budget covers any block whose records do not
    // overlap; 120 bytes allow 11 reads. All records read through one reader share it.
    block_reader(const uint8_t* block, int64_t size) : b_(block), size_(size), budget_(size / 12 + 1) {}

    frisket* read(int64_t at, const unsigned char* default_name, bool mark, int depth) {
        // The three leading words must fit before any is read. Depth starts at 0, so 33 levels are
        // accepted.
        if (depth > kMaxNesting || --budget_ < 0 || !fits(at, 12)) return nullptr;
        const uint32_t entries = get32(b_ + at);
        const int64_t data = get32(b_ + at + 4);
        const uint32_t stored = get32(b_ + at + 8);
        const int64_t h = stored & kStoredChildCount;
        if (!fits(at + 12, 4 * h)) return nullptr;
        // Polygon data closer than this leaves no room for the four words after the child table,
        // so the record is taken as the older layout. With one child the limit is 4 + 28 = 32
        // bytes.
        const bool full = data >= at && data - at >= 4 * h + kRecordFixed;
        frisket* path = new_frisket();
        if (path == nullptr) return nullptr;
        if (!fill(path, at, entries, data, stored, h, full, default_name, mark, depth)) {
            // Children linked so far are freed with their parent, which is itself in no list yet,
            // as free_frisket demands.
            free_frisket(path);
            return nullptr;
        }
        return path;
    }

  private:
    // Compares n with the room left instead of adding it to at, so a huge length cannot overflow
    // the test.
    bool fits(int64_t at, int64_t n) const { return at >= 0 && n >= 0 && at <= size_ && n <= size_ - at; }

    bool fill(frisket* path, int64_t at, uint32_t entries, int64_t data, uint32_t stored, int64_t h,
              bool full, const unsigned char* default_name, bool mark, int depth) {
        uint16_t flags = 0;
        for (const flag_bit& b : kFlagBits)
            if (stored & b.stored) flags |= b.flag;
        path->flags = flags;
        path->open = (stored & kStoredOpen) ? 1 : 0;
        path->group = (stored & kStoredGroup) ? 1 : 0;
        // A group owns no point blocks.
        if (!path->group) {
            if (entries > 0) {
                // The stored count includes the closing entry: five entries make a point_count of
                // 4, and 32768 make 32767, the most an int16_t holds.
                if (entries > 32768 || !fits(data, int64_t(entries) * frisket_point_bytes)) return false;
                path->points = NewHandle(static_cast<int32_t>(entries * frisket_point_bytes));
                if (path->points == nullptr) return false;
                std::memcpy(*path->points, b_ + data, size_t(entries) * frisket_point_bytes);
                path->point_count = static_cast<int16_t>(entries - 1);
            } else {
                // An empty polygon gets a block too short for one point, so point_entries later
                // counts 4 / 8 = 0 entries and not the one that point_count + 1 suggests.
                path->points = NewHandleClear(4);
                if (path->points == nullptr) return false;
            }
        }
        if (full) {
            const int64_t tail = at + 12 + 4 * h;
            if (!fits(tail, 16)) return false;
            path->grouplevel = static_cast<int16_t>(get32(b_ + tail));
            path->opacity = static_cast<uint16_t>(get32(b_ + tail + 4));
            path->feather_radius = static_cast<Fixed>(get32(b_ + tail + 8));
            const int64_t curves = get32(b_ + tail + 12);
            int64_t p = tail + 16;
            if (stored & kStoredNamed) {
                if (!fits(p, 4)) return false;
                // The length byte is the last byte of the first stored word, so that word is
                // turned round in a copy before the name's size can be worked out.
                uint8_t word[4];
                std::memcpy(word, b_ + p, 4);
                reverse_words(word, 4);
                const int64_t names = (word[0] + 4) & ~3;
                if (!fits(p, names)) return false;
                uint8_t name[260] = {};
                std::memcpy(name, b_ + p, size_t(names));
                reverse_words(name, static_cast<int32_t>(names));
                // The record's name field holds 63 characters; a longer stored name is cut there.
                copy_pstring(path->name, name, 64);
                p += names;
            }
            if (curves > 0 && !path->group) {
                if (curves > 32767 || !fits(p, curves * frisket_curve_point_bytes)) return false;
                path->cpoints = NewHandle(static_cast<int32_t>(curves * frisket_curve_point_bytes));
                if (path->cpoints == nullptr) return false;
                std::memcpy(*path->cpoints, b_ + p, size_t(curves) * frisket_curve_point_bytes);
                path->cpoint_count = static_cast<int16_t>(curves);
                // The polygon was left out: it is rebuilt from the curve path.
                if (entries == 0) {
                    // The placeholder is dropped first, so that a handle still null after
                    // flatten_path shows that no polygon was made.
                    free_handle(path->points);
                    path->points = nullptr;
                    path->point_count = 0;
                    flatten_path(path);
                    // Without room for the polygon the curve path stays the outline to rebuild from.
                    if (path->points == nullptr) path->flags |= frisket_control_points;
                }
            }
        } else if (default_name) {
            std::memcpy(path->name, default_name, std::min<size_t>(size_t(default_name[0]) + 1, 64));
            if (path->name[0] > 63) path->name[0] = 63;
        }
        for (int64_t k = 0; k < h; ++k) {
            // Children are given no default name, so in the older layout only the top frisket
            // receives it.
            frisket* child = read(get32(b_ + at + 12 + 4 * k), nullptr, mark, depth + 1);
            if (child == nullptr) return false;
            list_insert_after(path->holes.prev, as_node(child));
        }
        if (mark) {
            path->flags &= static_cast<uint16_t>(
                ~(frisket_selected | frisket_outline_pending | frisket_control_points | frisket_marked));
            path->flags |= frisket_selected | frisket_marked;
        }
        // Bounds are not stored. They are computed after the child loop so that the children count
        // towards them.
        compute_frisket_bounds(path);
        return true;
    }

    const uint8_t* b_;
    int64_t size_;
    int64_t budget_;
};

bool passes(const frisket* path, uint16_t mask) {
    return mask == 0 || (path->flags & mask) != 0;
}

// A polygon out of date with its curve path is rebuilt before it is stored; with mask 0 the flags stay as
// they were, so that the list itself keeps its state.
void flatten_for_writing(frisket* path, uint16_t mask) {
    if ((path->flags & frisket_control_points) == 0 || path_segment_count(path) == 0) return;
    const uint16_t flags = path->flags;
    flatten_path(path);
    compute_frisket_bounds(path);
    if (mask == 0) path->flags = flags;
}

} // namespace

frisket* read_frisket_record(const uint8_t* block, int32_t block_size, int32_t offset,
                             const unsigned char* default_name, bool mark) {
    if (block == nullptr || block_size <= 0) return nullptr;
    block_reader reader(block, block_size);
    return reader.read(offset, default_name, mark, 0);
}

// Must add up exactly what write_frisket_record writes for the same omit_points; a change to the
// layout has to be made in both.
int32_t frisket_record_size(const frisket* path, bool omit_points) {
    if (path == nullptr) return 0;
    int32_t size = header_size(path) + point_entries(path, omit_points) * frisket_point_bytes;
    if (path->holes.next)
        for (const list_node* c = path->holes.next; c != &path->holes; c = c->next)
            size += frisket_record_size(reinterpret_cast<const frisket*>(c), omit_points);
    return size;
}

Handle write_frisket_list_block(list_node* head, uint16_t mask, bool omit_points) {
    int32_t count = 0, records = 0;
    if (head && head->next)
        for (list_node* n = head->next; n != head; n = n->next) {
            frisket* path = reinterpret_cast<frisket*>(n);
            if (!passes(path, mask)) continue;
            // Rebuilding can change the number of entries, so it comes before the record is
            // measured.
            flatten_for_writing(path, mask);
            ++count;
            records += frisket_record_size(path, omit_points);
        }
    // Code, count and one offset per frisket: two friskets need 8 + 8 = 16 bytes, and the first
    // record starts at 16.
    const int32_t header = 8 + 4 * count;
    Handle block = NewHandleClear(header + records);
    if (block == nullptr) return nullptr;
    // Taken once the block exists; the record writing below allocates nothing, so the raw pointer
    // stays good.
    auto* b = reinterpret_cast<uint8_t*>(*block);
    put32(b, kFrisketBlockCode);
    put32(b + 4, static_cast<uint32_t>(count));
    int32_t at = header, i = 0;
    if (count)
        for (const list_node* n = head->next; n != head; n = n->next) {
            const frisket* path = reinterpret_cast<const frisket*>(n);
            if (!passes(path, mask)) continue;
            put32(b + 8 + 4 * i++, static_cast<uint32_t>(at));
            at += write_frisket_record(path, b, at, omit_points);
        }
    return block;
}

Handle write_frisket_block(const frisket* path, bool omit_points) {
    if (path == nullptr) return nullptr;
    const int32_t size = 12 + frisket_record_size(path, omit_points);
    Handle block = NewHandleClear(size);
    if (block == nullptr) return nullptr;
    auto* b = reinterpret_cast<uint8_t*>(*block);
    put32(b, kFrisketBlockCode);
    put32(b + 4, 1);
    put32(b + 8, 12);
    write_frisket_record(path, b, 12, omit_points);
    return block;
}

// The list must be initialised, since friskets are appended after head->prev. A wrong code leaves
// it as it was, but a later failure also frees the friskets that were in it before the call.
bool read_frisket_list_block(list_node* head, Handle block, bool mark, const unsigned char* default_name) {
    if (head == nullptr || block == nullptr) return false;
    const int64_t size = get_handle_size(block);
    const auto* b = reinterpret_cast<const uint8_t*>(*block);
    if (size < 8 || get32(b) != kFrisketBlockCode) {
        beep();
        return false;
    }
    const int64_t count = get32(b + 4) & 0xFFFF;
    if (8 + 4 * count > size) {
        free_frisket_list(head);
        return false;
    }
    // One reader serves the whole list, so table entries that repeat an offset draw on the same
    // budget.
    block_reader reader(b, size);
    for (int64_t i = 0; i < count; ++i) {
        frisket* path = reader.read(get32(b + 8 + 4 * i), default_name, mark, 0);
        if (path == nullptr) {
            free_frisket_list(head);
            return false;
        }
        list_insert_after(head->prev, as_node(path));
    }
    return true;
}

frisket* read_frisket_block(Handle block) {
    if (block == nullptr) return nullptr;
    const int64_t size = get_handle_size(block);
    const auto* b = reinterpret_cast<const uint8_t*>(*block);
    if (size < 12 || get32(b) != kFrisketBlockCode || (get32(b + 4) & 0xFFFF) != 1) {
        beep();
        return nullptr;
    }
    block_reader reader(b, size);
    return reader.read(get32(b + 8), nullptr, false, 0);
}

// The size is tested before the word is read, and a mismatch gives no beep, so blocks of unknown
// kind can be tried here.
bool is_frisket_block(Handle block) {
    return block && *block && get_handle_size(block) >= 4 &&
           get32(reinterpret_cast<const uint8_t*>(*block)) == kFrisketBlockCode;
}
