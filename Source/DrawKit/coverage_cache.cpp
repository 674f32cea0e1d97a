#include "DrawKit/coverage_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>

// One block: the entry, then its spans, then their values.
struct coverage_entry {
    coverage_checks checks;
    LongRect bounds; // relative to the origin pixel
    uint32_t span_count, value_count;
    const coverage_recorder::row_span* Spans() const {
        return reinterpret_cast<const coverage_recorder::row_span*>(this + 1);
    }
    const int32_t* Values() const { return reinterpret_cast<const int32_t*>(Spans() + span_count); }
    static size_t BytesFor(size_t spans, size_t values) {
        return sizeof(coverage_entry) + spans * sizeof(coverage_recorder::row_span) + values * sizeof(int32_t);
    }
    size_t Bytes() const { return BytesFor(span_count, value_count); }
};
static_assert(alignof(coverage_recorder::row_span) <= alignof(coverage_entry) &&
                  alignof(int32_t) <= alignof(coverage_recorder::row_span),
              "the spans and values follow the entry in its block without padding");

namespace {

struct key_hash {
    size_t operator()(const coverage_key& k) const {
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
        return size_t(h);
    }
};

struct key_equal {
    bool operator()(const coverage_key& a, const coverage_key& b) const {
        return a.source == b.source && a.code == b.code && a.part == b.part && a.linear[0] == b.linear[0] &&
               a.linear[1] == b.linear[1] && a.linear[2] == b.linear[2] && a.linear[3] == b.linear[3] &&
               a.phase_x == b.phase_x && a.phase_y == b.phase_y && a.rule == b.rule;
    }
};

struct entry_release {
    void operator()(coverage_entry* e) const { ::operator delete(static_cast<void*>(e)); }
};
using entry_block = std::unique_ptr<coverage_entry, entry_release>;
using coverage_map = std::unordered_map<coverage_key, entry_block, key_hash, key_equal>;

struct coverage_store {
    coverage_map entries;
    size_t bytes = 0;
    coverage_recorder::recording room;
};

coverage_store& store() {
    static coverage_store s;
    return s;
}

bool checks_agree(const coverage_checks& a, const coverage_checks& b) {
    for (int i = 0; i < kCoverageChecks; ++i)
        // Written so that a check that is not a number never agrees.
        if (!(std::fabs(a.values[i] - b.values[i]) <= kCoverageCheckSlack)) return false;
    return true;
}

} // namespace

const coverage_entry* find_coverage(const coverage_key& key, const coverage_checks& checks) {
    const coverage_map& map = store().entries;
    const auto found = map.find(key);
    if (found == map.end() || !checks_agree(found->second->checks, checks)) return nullptr;
    return found->second.get();
}

coverage_recorder::coverage_recorder(int32_t row_shift, int32_t column_shift, int32_t rows, int32_t columns)
    : row_offset(row_shift), column_offset(column_shift) {
    recording& room = store().room;
    into = room.taken ? &own : &room;
    into->taken = true;
    into->spans.clear();
    into->values.clear();
    try {
        into->spans.reserve(size_t(std::max(rows, 0)));
        into->values.reserve(size_t(std::max(rows, 0)) * size_t(std::max(columns, 0)));
    } catch (const std::bad_alloc&) {
        failed = true;
    }
}

coverage_recorder::~coverage_recorder() {
    into->taken = false;
}

void coverage_recorder::Span(void* context, int32_t row, int32_t x, int32_t count, const int32_t* coverage) {
    auto* r = static_cast<coverage_recorder*>(context);
    if (r->failed || count <= 0) return;
    try {
        r->into->spans.push_back({row + r->row_offset, x + r->column_offset, count, uint32_t(r->into->values.size())});
        r->into->values.insert(r->into->values.end(), coverage, coverage + count);
    } catch (const std::bad_alloc&) {
        r->failed = true;
    }
}

const coverage_entry* coverage_recorder::Keep(const coverage_key& key, const coverage_checks& checks) {
    if (failed) return nullptr;
    const std::vector<row_span>& spans = into->spans;
    const std::vector<int32_t>& values = into->values;
    const size_t bytes = coverage_entry::BytesFor(spans.size(), values.size());
    if (bytes > kCoverageCacheBudget / 4) return nullptr;
    entry_block entry(static_cast<coverage_entry*>(::operator new(bytes, std::nothrow)));
    if (entry == nullptr) return nullptr;
    entry->checks = checks;
    entry->bounds = LongRect{0, 0, 0, 0};
    entry->span_count = uint32_t(spans.size());
    entry->value_count = uint32_t(values.size());
    bool first = true;
    for (const row_span& s : spans) {
        const LongRect r{s.x, s.row, s.x + s.count, s.row + 1};
        if (first) {
            entry->bounds = r;
            first = false;
        } else {
            entry->bounds.left = std::min(entry->bounds.left, r.left);
            entry->bounds.top = std::min(entry->bounds.top, r.top);
            entry->bounds.right = std::max(entry->bounds.right, r.right);
            entry->bounds.bottom = std::max(entry->bounds.bottom, r.bottom);
        }
    }
    if (!spans.empty())
        std::memcpy(const_cast<row_span*>(entry->Spans()), spans.data(), spans.size() * sizeof(row_span));
    if (!values.empty())
        std::memcpy(const_cast<int32_t*>(entry->Values()), values.data(), values.size() * sizeof(int32_t));
    coverage_store& s = store();
    try {
        const auto old = s.entries.find(key);
        if (old != s.entries.end()) {
            s.bytes -= old->second->Bytes();
            s.entries.erase(old);
        }
        if (s.bytes + bytes > kCoverageCacheBudget) clear_coverage_cache();
        const coverage_entry* kept = entry.get();
        s.entries.emplace(key, std::move(entry));
        s.bytes += bytes;
        return kept;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void replay_coverage(const coverage_entry& entry, int32_t origin_x, int32_t origin_y, const LongRect& clip,
                     int32_t view_left, int32_t view_top, void* context, ScanSpanProc proc) {
    const coverage_recorder::row_span* spans = entry.Spans();
    const int32_t* values = entry.Values();
    for (uint32_t k = 0; k < entry.span_count; ++k) {
        const coverage_recorder::row_span& s = spans[k];
        const int32_t row = s.row + origin_y;
        if (row < clip.top || row >= clip.bottom) continue;
        const int32_t left = std::max(s.x + origin_x, clip.left);
        const int32_t right = std::min(s.x + origin_x + s.count, clip.right);
        if (left >= right) continue;
        proc(context, row - view_top, left - view_left, right - left,
             values + s.start + (left - (s.x + origin_x)));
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
    store().entries.clear();
    store().bytes = 0;
}

size_t coverage_cache_entries() {
    return store().entries.size();
}

size_t coverage_cache_bytes() {
    return store().bytes;
}
