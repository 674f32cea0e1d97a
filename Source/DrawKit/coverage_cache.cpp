#include "DrawKit/coverage_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// An entry's header, then its spans one after another: row, x, count and count values each. A figure's
// edges have the same header, their key's phase kEdgesPhase, and their lines after it.
struct coverage_entry {
    coverage_key key;
    uint64_t hash;
    coverage_checks checks;
    LongRect bounds; // relative to the origin pixel; for edges their extent, 16.16
    uint32_t span_count; // or lines
    uint32_t words;      // of the spans or lines
    const int32_t* Spans() const { return reinterpret_cast<const int32_t*>(this + 1); }
    int32_t* Spans() { return reinterpret_cast<int32_t*>(this + 1); }
    const ScanLine* Lines() const { return reinterpret_cast<const ScanLine*>(this + 1); }
    ScanLine* Lines() { return reinterpret_cast<ScanLine*>(this + 1); }
};
static_assert(alignof(int32_t) <= alignof(coverage_entry) && sizeof(coverage_entry) % alignof(coverage_entry) == 0,
              "the spans follow the entry in its block without padding");
static_assert(alignof(ScanLine) <= alignof(coverage_entry) && sizeof(ScanLine) == 4 * sizeof(int32_t),
              "the lines follow the entry in its block without padding");

namespace {

// Words of a span before its values.
constexpr size_t kSpanHead = 3;
// The phase of a figure's edges in their key: no phase of a coverage entry.
constexpr int32_t kEdgesPhase = -1;
// The shared room comes in blocks of this size; a recording that might not fit one gets a block of its own.
constexpr size_t kRoomBlockBytes = kCoverageCacheBudget / 16;

uint64_t key_hash(const coverage_key& k) {
    // Each word of the key folded in by a multiply and a shift: cheap, and every bit reaches the top.
    uint64_t h = 0x9E3779B97F4A7C15ull;
    const auto mix = [&h](uint64_t v) {
        h = (h ^ v) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    };
    mix(reinterpret_cast<uintptr_t>(k.source));
    mix(uint64_t(k.code) << 32 | k.part);
    mix(uint64_t(k.linear[0]) << 32 | k.linear[1]);
    mix(uint64_t(k.linear[2]) << 32 | k.linear[3]);
    mix(uint64_t(uint32_t(k.phase_x)) << 32 | uint32_t(k.phase_y));
    mix(k.rule);
    return h;
}

bool same_key(const coverage_key& a, const coverage_key& b) {
    return a.source == b.source && a.code == b.code && a.part == b.part && a.linear[0] == b.linear[0] &&
           a.linear[1] == b.linear[1] && a.linear[2] == b.linear[2] && a.linear[3] == b.linear[3] &&
           a.phase_x == b.phase_x && a.phase_y == b.phase_y && a.rule == b.rule;
}

size_t rounded_to_entries(size_t bytes) {
    return (bytes + alignof(coverage_entry) - 1) / alignof(coverage_entry) * alignof(coverage_entry);
}

// A row's values are a few dozen at most for a character: copied in line, four at a time, rather than
// through a call. A row of four or more ends with the last four copied again, overlapping those before,
// rather than one at a time: how many are left over differs from row to row.
void copy_values(int32_t* to, const int32_t* from, int32_t count) {
    int32_t i = 0;
#if defined(__SSE2__)
    if (count >= 4) {
        for (; i + 4 <= count; i += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + count - 4),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + count - 4)));
        return;
    }
#endif
    for (; i < count; ++i)
        to[i] = from[i];
}

struct block_release {
    void operator()(void* p) const { ::operator delete(p); }
};
using block = std::unique_ptr<void, block_release>;

// The entries by key, open addressed: a slot is taken when its generation is the table's, so that
// forgetting every entry is one step however many slots there are.
struct coverage_slot {
    uint32_t generation;
    uint32_t tag; // the top of the key's hash
    coverage_entry* entry;
};

struct coverage_store {
    std::vector<coverage_slot> slots; // a power of two of them, or none
    uint32_t generation = 1;
    size_t entries = 0;      // of both kinds
    size_t edge_figures = 0; // of them figures' edges
    // The shared room: its blocks, kept once made, the one being filled and how much of it is used.
    std::vector<block> room;
    size_t room_block = 0, room_used = 0;
    bool room_taken = false;
    // Recordings in blocks of their own, let go when everything is forgotten.
    std::vector<block> own_blocks;
    size_t own_bytes = 0;

    size_t held() const { return room_block * kRoomBlockBytes + room_used + own_bytes; }

    void forget() {
        if (++generation == 0) {
            for (coverage_slot& s : slots)
                s.generation = 0;
            generation = 1;
        }
        entries = 0;
        edge_figures = 0;
        room_block = 0;
        room_used = 0;
        own_blocks.clear();
        own_bytes = 0;
    }

    bool add_room_block() {
        void* b = ::operator new(kRoomBlockBytes, std::nothrow);
        if (b == nullptr) return false;
        try {
            room.emplace_back(b);
        } catch (const std::bad_alloc&) {
            ::operator delete(b);
            return false;
        }
        return true;
    }

    // The slot of the key, or the empty one it would take.
    coverage_slot* slot_for(const coverage_key& key, uint64_t hash) {
        if (slots.empty()) return nullptr;
        const size_t mask = slots.size() - 1;
        const auto tag = uint32_t(hash >> 32);
        for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
            coverage_slot& s = slots[i];
            if (s.generation != generation) return &s;
            if (s.tag == tag && same_key(s.entry->key, key)) return &s;
        }
    }

    bool next_block_for(size_t bytes) const { return room_used + rounded_to_entries(bytes) > kRoomBlockBytes; }
    // Whether taking the room for bytes would forget every entry.
    bool would_forget(size_t bytes) const {
        const size_t before = next_block_for(bytes) ? (room_block + 1) * kRoomBlockBytes + own_bytes : held();
        return before + bytes > kCoverageCacheBudget;
    }

    // Takes the shared room for a recording of bytes at most: where it would not fit what is left of the
    // current block the next one is started, and where it would pass the budget everything is forgotten
    // first. Null when a block cannot be had.
    char* take_room(size_t bytes) {
        if (next_block_for(bytes)) {
            ++room_block;
            room_used = 0;
        }
        if (held() + bytes > kCoverageCacheBudget) forget();
        if (room_block == room.size() && !add_room_block()) return nullptr;
        room_taken = true;
        return static_cast<char*>(room[room_block].get()) + room_used;
    }

    // Stores an entry written at the room's end, or in a block of its own (not yet among own_blocks), of
    // bytes bytes: the slot of its key is taken, or replaced when its entry failed its checks. False when
    // memory is short.
    bool add_entry(coverage_entry* entry, void* own, size_t bytes) {
        if (!make_room_for_entry()) return false;
        coverage_slot* slot = slot_for(entry->key, entry->hash);
        if (own != nullptr) {
            try {
                own_blocks.emplace_back(own);
            } catch (const std::bad_alloc&) {
                return false;
            }
            own_bytes += bytes;
        } else {
            room_used += bytes;
        }
        // A replaced entry's room is held until everything is forgotten.
        if (slot->generation != generation) {
            ++entries;
            if (entry->key.phase_x == kEdgesPhase) ++edge_figures;
        }
        *slot = coverage_slot{generation, uint32_t(entry->hash >> 32), entry};
        return true;
    }

    // Whether an entry being recorded in the shared room is still where the room expects it: a recorder
    // made meanwhile may have had everything forgotten.
    bool at_room_end(const void* entry) const {
        return room_block < room.size() && entry == static_cast<const char*>(room[room_block].get()) + room_used;
    }

    // Room for one more entry at most half full; false when memory is short.
    bool make_room_for_entry() {
        if ((entries + 1) * 2 <= slots.size()) return true;
        std::vector<coverage_slot> old;
        try {
            old.assign(std::max<size_t>(slots.size() * 2, 1024), coverage_slot{0, 0, nullptr});
        } catch (const std::bad_alloc&) {
            return false;
        }
        old.swap(slots);
        const uint32_t was = generation;
        generation = 1;
        const size_t mask = slots.size() - 1;
        for (const coverage_slot& s : old) {
            if (s.generation != was) continue;
            size_t i = size_t(s.entry->hash) & mask;
            while (slots[i].generation == generation)
                i = (i + 1) & mask;
            slots[i] = coverage_slot{generation, s.tag, s.entry};
        }
        return true;
    }
};

coverage_store& store() {
    static coverage_store s;
    return s;
}

// A figure's edges are kept under its key with the phase left out.
coverage_key figure_edges_key(const coverage_key& key) {
    coverage_key k = key;
    k.phase_x = k.phase_y = kEdgesPhase;
    return k;
}

bool checks_agree(const coverage_checks& a, const coverage_checks& b) {
    for (int i = 0; i < kCoverageChecks; ++i)
        // Written so that a check that is not a number never agrees.
        if (!(std::fabs(a.values[i] - b.values[i]) <= kCoverageCheckSlack)) return false;
    return true;
}

} // namespace

const coverage_entry* find_coverage(const coverage_key& key, const coverage_checks& checks) {
    coverage_store& s = store();
    const coverage_slot* slot = s.slot_for(key, key_hash(key));
    if (slot == nullptr || slot->generation != s.generation || !checks_agree(slot->entry->checks, checks))
        return nullptr;
    return slot->entry;
}

coverage_recorder::coverage_recorder(int32_t row_shift, int32_t column_shift, int32_t rows, int32_t columns,
                                     bool keep_entries)
    : row_offset(row_shift), column_offset(column_shift) {
    const auto r = size_t(std::max(rows, 0)), c = size_t(std::max(columns, 0));
    // Past this the room could not be counted in size_t, let alone be had.
    constexpr size_t kMostWords = (size_t(1) << 40);
    if (r > kMostWords / (c + kSpanHead)) {
        failed = true;
        return;
    }
    const size_t bytes = sizeof(coverage_entry) + r * (c + kSpanHead) * sizeof(int32_t);
    coverage_store& s = store();
    void* at_block = nullptr;
    if (!s.room_taken && bytes <= kRoomBlockBytes && !(keep_entries && s.would_forget(bytes))) {
        at_block = s.take_room(bytes);
        if (at_block == nullptr) {
            failed = true;
            return;
        }
        in_room = true;
    } else {
        own = ::operator new(bytes, std::nothrow);
        if (own == nullptr) {
            failed = true;
            return;
        }
        own_bytes = bytes;
        at_block = own;
    }
    entry = static_cast<coverage_entry*>(at_block);
    entry->bounds = LongRect{0, 0, 0, 0};
    entry->span_count = 0;
    at = entry->Spans();
    end = reinterpret_cast<int32_t*>(static_cast<char*>(at_block) + bytes);
}

coverage_recorder::~coverage_recorder() {
    if (in_room) store().room_taken = false;
    ::operator delete(own);
}

void coverage_recorder::Span(void* context, int32_t row, int32_t x, int32_t count, const int32_t* coverage) {
    auto* r = static_cast<coverage_recorder*>(context);
    if (r->failed || count <= 0) return;
    if (size_t(r->end - r->at) < kSpanHead + size_t(count)) {
        r->failed = true;
        return;
    }
    row += r->row_offset;
    x += r->column_offset;
    r->at[0] = row;
    r->at[1] = x;
    r->at[2] = count;
    copy_values(r->at + kSpanHead, coverage, count);
    r->at += kSpanHead + size_t(count);
    LongRect& b = r->entry->bounds;
    if (r->entry->span_count++ == 0) {
        b = LongRect{x, row, x + count, row + 1};
    } else {
        // Rows come top to bottom.
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x + count);
        b.top = std::min(b.top, row);
        b.bottom = std::max(b.bottom, row + 1);
    }
}

const coverage_entry* coverage_recorder::Keep(const coverage_key& key, const coverage_checks& checks) {
    if (failed || entry == nullptr) return nullptr;
    coverage_store& s = store();
    const size_t bytes = rounded_to_entries(size_t(reinterpret_cast<char*>(at) - reinterpret_cast<char*>(entry)));
    if (bytes > kCoverageCacheBudget / 4) return nullptr;
    if (own == nullptr && !s.at_room_end(entry)) return nullptr;
    entry->key = key;
    entry->hash = key_hash(key);
    entry->checks = checks;
    entry->words = uint32_t(at - entry->Spans());
    if (own != nullptr) {
        // The room of its own becomes the entry's block, the unused rest given back.
        if (s.held() + bytes > kCoverageCacheBudget) s.forget();
        if (bytes < own_bytes) {
            void* fitted = ::operator new(bytes, std::nothrow);
            if (fitted != nullptr) {
                std::memcpy(fitted, own, bytes);
                ::operator delete(own);
                own = fitted;
                entry = static_cast<coverage_entry*>(fitted);
            }
        }
    }
    if (!s.add_entry(entry, own, bytes)) return nullptr;
    own = nullptr;
    const coverage_entry* kept = entry;
    entry = nullptr;
    return kept;
}

bool find_coverage_edges(const coverage_key& key, const coverage_checks& checks, coverage_edges& out) {
    const coverage_key k = figure_edges_key(key);
    const coverage_entry* e = find_coverage(k, checks);
    if (e == nullptr) return false;
    out = coverage_edges{e->Lines(), e->span_count, e->bounds};
    return true;
}

coverage_edge_recorder::coverage_edge_recorder() {
    coverage_store& s = store();
    if (s.room_taken) {
        failed = true;
        return;
    }
    constexpr size_t kLeast = sizeof(coverage_entry) + size_t(kCoverageEdgeRoomLeast) * sizeof(ScanLine);
    static_assert(kLeast <= kRoomBlockBytes, "the least room fits a block");
    // Lines come in without a count known ahead: the recording takes the rest of the block, the least
    // room made as for a recording of that size.
    char* at_block = s.take_room(kLeast);
    if (at_block == nullptr) {
        failed = true;
        return;
    }
    const size_t room = std::min(kRoomBlockBytes - s.room_used, kCoverageCacheBudget - s.held());
    entry = reinterpret_cast<coverage_entry*>(at_block);
    at = entry->Lines();
    end = at + (room - sizeof(coverage_entry)) / sizeof(ScanLine);
}

coverage_edge_recorder::~coverage_edge_recorder() {
    if (entry != nullptr) store().room_taken = false;
}

bool coverage_edge_recorder::Keep(const coverage_key& key, const coverage_checks& checks, coverage_edges& out) {
    if (failed || entry == nullptr) return false;
    coverage_store& s = store();
    if (!s.at_room_end(entry)) return false;
    const auto count = uint32_t(at - entry->Lines());
    LongRect extent{0, 0, 0, 0};
    for (uint32_t i = 0; i < count; ++i) {
        const ScanLine& l = entry->Lines()[i];
        if (i == 0) extent = LongRect{l.x0, l.y0, l.x0, l.y0};
        extent.left = std::min({extent.left, l.x0, l.x1});
        extent.right = std::max({extent.right, l.x0, l.x1});
        extent.top = std::min({extent.top, l.y0, l.y1});
        extent.bottom = std::max({extent.bottom, l.y0, l.y1});
    }
    entry->key = figure_edges_key(key);
    entry->hash = key_hash(entry->key);
    entry->checks = checks;
    entry->bounds = extent;
    entry->span_count = count;
    entry->words = count * 4;
    const size_t bytes = rounded_to_entries(sizeof(coverage_entry) + size_t(count) * sizeof(ScanLine));
    if (!s.add_entry(entry, nullptr, bytes)) return false;
    out = coverage_edges{entry->Lines(), count, extent};
    s.room_taken = false;
    entry = nullptr;
    return true;
}

void replay_coverage(const coverage_entry& entry, int32_t origin_x, int32_t origin_y, const LongRect& clip,
                     int32_t view_left, int32_t view_top, void* context, ScanSpanProc proc) {
    const int32_t* span = entry.Spans();
    for (uint32_t k = 0; k < entry.span_count; ++k) {
        const int32_t row = span[0] + origin_y, x = span[1] + origin_x, count = span[2];
        const int32_t* values = span + kSpanHead;
        span = values + count;
        if (row < clip.top || row >= clip.bottom) continue;
        const int32_t left = std::max(x, clip.left), right = std::min(x + count, clip.right);
        if (left >= right) continue;
        proc(context, row - view_top, left - view_left, right - left, values + (left - x));
    }
}

LongRect coverage_bounds(const coverage_entry& entry, int32_t origin_x, int32_t origin_y) {
    LongRect r = entry.bounds;
    r.left += origin_x;
    r.right += origin_x;
    r.top += origin_y;
    r.bottom += origin_y;
    return r;
}

void clear_coverage_cache() {
    store().forget();
    forget_remembered_windings();
}

size_t coverage_cache_entries() {
    return store().entries - store().edge_figures;
}

size_t coverage_cache_edge_figures() {
    return store().edge_figures;
}

size_t coverage_cache_bytes() {
    return store().held();
}
