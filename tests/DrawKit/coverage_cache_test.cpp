// The kept coverage itself: spans recorded and handed back moved and clipped, a recording that passes
// its room never kept, a recorder made while another records, and the budget forgetting everything
// while the entries made after it stay whole. A figure's edges beside its coverage: found whatever the
// phase, forgotten with it, under the same budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DrawKit/coverage_cache.h"

namespace {

// Records spans or lines, keeps them under a key, looks them up again and compares what comes back
// with what went in. Coverage goes through coverage_recorder, find_coverage and replay_coverage,
// which calls collect_span to gather replayed_span values; edges go through coverage_edge_recorder
// and find_coverage_edges. The cache is shared by the whole process, so the fixture empties it
// around each test, and the counts the tests check start from nothing. Pointers obtained from the
// cache are read before any later step that may forget entries.
struct replayed_span {
    int32_t row, x;
    std::vector<int32_t> values;
    bool operator==(const replayed_span&) const = default;
};

// The context must point to a vector of replayed_span, since the cast from void* checks nothing.
// The values are copied, so the result does not depend on the coverage pointer once the call
// returns.
void collect_span(void* context, int32_t row, int32_t x, int32_t count, const int32_t* coverage) {
    static_cast<std::vector<replayed_span>*>(context)->push_back({row, x, {coverage, coverage + count}});
}

// The source is the address of a static, the same in every call, so two keys with the same code
// are equal and keys with different codes differ in the code alone. The phases stay zero unless
// at_phase sets them.
coverage_key key_of(uint32_t code) {
    static const int source = 0;
    coverage_key k{};
    k.source = &source;
    k.code = code;
    k.rule = 1;
    return k;
}

constexpr coverage_checks kNoChecks{};

// Records rows spans of width values, each value its row * 1000 + column, at x = row.
const coverage_entry* record_stair(uint32_t code, int32_t rows, int32_t width) {
    // The spans start one column further right on each row, the last ending at rows - 1 + width,
    // so rows + width columns are ample room.
    coverage_recorder r(0, 0, rows, rows + width);
    std::vector<int32_t> values(static_cast<size_t>(width));
    for (int32_t y = 0; y < rows; ++y) {
        for (int32_t i = 0; i < width; ++i)
            values[size_t(i)] = y * 1000 + y + i;
        // For row 2 and width 3 this records 2002, 2003, 2004 at x = 2, so a value tells which row
        // and column it belongs to.
        coverage_recorder::Span(&r, y, y, width, values.data());
    }
    return r.Keep(key_of(code), kNoChecks);
}

// ox moves the columns and oy the rows. The result is empty when the clip leaves nothing.
std::vector<replayed_span> replay_all(const coverage_entry& e, int32_t ox, int32_t oy, LongRect clip) {
    std::vector<replayed_span> out;
    replay_coverage(e, ox, oy, clip, 0, 0, &out, collect_span);
    return out;
}

class CoverageCache : public ::testing::Test {
  protected:
    void SetUp() override { clear_coverage_cache(); }
    void TearDown() override { clear_coverage_cache(); }
};

TEST_F(CoverageCache, SpansComeBackMovedAndClipped) {
    const std::vector<int32_t> a{10, 20, 30}, b{40, 50};
    {
        // Offsets place the recording relative to the origin pixel.
        coverage_recorder r(-2, -5, 4, 8);
        // The recorder's offsets are added to row and column: row 2 - 2 = 0 and x 5 - 5 = 0, so
        // this span starts at the origin. The next one lands at row 1, x 2.
        coverage_recorder::Span(&r, 2, 5, 3, a.data());
        coverage_recorder::Span(&r, 3, 7, 2, b.data());
        coverage_recorder::Span(&r, 3, 9, 0, b.data()); // nothing
        ASSERT_NE(r.Keep(key_of(1), kNoChecks), nullptr);
    }
    const coverage_entry* e = find_coverage(key_of(1), kNoChecks);
    ASSERT_NE(e, nullptr);
    // A lookup under a code that was never kept must find nothing.
    EXPECT_EQ(find_coverage(key_of(2), kNoChecks), nullptr);
    // Right and bottom are exclusive. The second span starts at 100 + 2 and holds two values,
    // which gives 104; two rows from 50 give 52.
    const LongRect bounds = coverage_bounds(*e, 100, 50);
    EXPECT_EQ(bounds.left, 100);
    EXPECT_EQ(bounds.top, 50);
    EXPECT_EQ(bounds.right, 104);
    EXPECT_EQ(bounds.bottom, 52);
    EXPECT_EQ(replay_all(*e, 100, 50, LongRect{0, 0, 1000, 1000}),
              (std::vector<replayed_span>{{50, 100, {10, 20, 30}}, {51, 102, {40, 50}}}));
    // Cut on the left and below the first row.
    EXPECT_EQ(replay_all(*e, 100, 50, LongRect{101, 0, 1000, 51}),
              (std::vector<replayed_span>{{50, 101, {20, 30}}}));
    // Row 52 is the first one past the recording, so nothing is left to replay.
    EXPECT_TRUE(replay_all(*e, 100, 50, LongRect{0, 52, 1000, 60}).empty());
}

// The room is rows * columns values and one span for each row. Three spans of 4 fill 3 * 4 = 12
// values exactly and are kept; one span of 12 in a room of 4 is not.
TEST_F(CoverageCache, ARecordingPastItsRoomIsNotKept) {
    // Twelve values, because the widest case reads that many from it.
    const std::vector<int32_t> v(12, 7);
    const struct {
        const char* name;
        int32_t rows, columns, spans, width;
        bool kept;
    } cases[] = {
        {"the room exactly", 3, 4, 3, 4, true},
        {"a span past the whole room", 1, 4, 1, 12, false},
        {"more spans than rows", 2, 4, 4, 4, false},
        {"no room at all", 0, 0, 1, 1, false},
    };
    uint32_t code = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        coverage_recorder r(0, 0, c.rows, c.columns);
        for (int32_t i = 0; i < c.spans; ++i)
            coverage_recorder::Span(&r, i, 0, c.width, v.data());
        // Each case has a code of its own, so the lookup below cannot be answered by an entry from
        // an earlier case.
        EXPECT_EQ(r.Keep(key_of(++code), kNoChecks) != nullptr, c.kept);
        EXPECT_EQ(find_coverage(key_of(code), kNoChecks) != nullptr, c.kept);
    }
}

// The inner recording starts and is kept between two spans of the outer one. Distinct values show
// that neither recording picks up spans of the other.
TEST_F(CoverageCache, ARecorderMadeWhileAnotherRecordsKeepsBoth) {
    const std::vector<int32_t> outer_values{1, 2}, inner_values{3, 4, 5};
    coverage_recorder outer(0, 0, 2, 4);
    coverage_recorder::Span(&outer, 0, 0, 2, outer_values.data());
    {
        coverage_recorder inner(0, 0, 1, 4);
        coverage_recorder::Span(&inner, 0, 1, 3, inner_values.data());
        ASSERT_NE(inner.Keep(key_of(2), kNoChecks), nullptr);
    }
    coverage_recorder::Span(&outer, 1, 1, 2, outer_values.data());
    ASSERT_NE(outer.Keep(key_of(1), kNoChecks), nullptr);
    EXPECT_EQ(coverage_cache_entries(), 2u);
    EXPECT_EQ(replay_all(*find_coverage(key_of(1), kNoChecks), 0, 0, LongRect{0, 0, 9, 9}),
              (std::vector<replayed_span>{{0, 0, {1, 2}}, {1, 1, {1, 2}}}));
    EXPECT_EQ(replay_all(*find_coverage(key_of(2), kNoChecks), 0, 0, LongRect{0, 0, 9, 9}),
              (std::vector<replayed_span>{{0, 1, {3, 4, 5}}}));
}

TEST_F(CoverageCache, ThePastBudgetForgetsAndWhatFollowsStaysWhole) {
    // Entries of about 64 KB each: the budget holds a few hundred.
    constexpr int32_t kRows = 64, kWidth = 250;
    // Counts three budgets' worth by the values alone, 64 * 250 * 4 = 64000 bytes an entry, so the
    // cache must forget on the way.
    const uint32_t many = uint32_t(kCoverageCacheBudget / (size_t(kRows) * kWidth * 4)) * 3;
    size_t most = 0;
    for (uint32_t code = 1; code <= many; ++code) {
        ASSERT_NE(record_stair(code, kRows, kWidth), nullptr) << code;
        // The peak is checked at the end: it must pass half the budget, or the cache would be
        // forgetting far too early.
        most = std::max(most, coverage_cache_bytes());
        ASSERT_LE(coverage_cache_bytes(), kCoverageCacheBudget);
    }
    // By the size of their values no more than a third of the entries can fit at once, so fewer
    // than half must remain.
    EXPECT_LT(coverage_cache_entries(), many / 2);
    EXPECT_EQ(find_coverage(key_of(1), kNoChecks), nullptr);
    // Every entry still held gives back exactly what it was given.
    size_t held = 0;
    for (uint32_t code = 1; code <= many; ++code) {
        const coverage_entry* e = find_coverage(key_of(code), kNoChecks);
        // Forgotten entries are expected and passed over. Those found are counted, and the count
        // must agree with the cache's own number.
        if (e == nullptr) continue;
        ++held;
        const std::vector<replayed_span> spans = replay_all(*e, 0, 0, LongRect{0, 0, 1000, 1000});
        ASSERT_EQ(spans.size(), size_t(kRows));
        for (int32_t y = 0; y < kRows; ++y) {
            ASSERT_EQ(spans[size_t(y)].x, y);
            // The last value of row 63 is 63000 + 63 + 249 = 63312. The last value is compared
            // because it would show a span cut short.
            ASSERT_EQ(spans[size_t(y)].values.back(), y * 1000 + y + kWidth - 1) << code;
        }
    }
    EXPECT_EQ(held, coverage_cache_entries());
    EXPECT_GT(held, 0u);
    EXPECT_GT(most, kCoverageCacheBudget / 2);
}

TEST_F(CoverageCache, AnEntryThatFailsItsChecksIsReplaced) {
    coverage_checks checks{};
    // One differing check value is enough to make a lookup under the same key fail.
    checks.values[0] = 3.0f;
    const std::vector<int32_t> v{9, 9};
    {
        coverage_recorder r(0, 0, 1, 2);
        coverage_recorder::Span(&r, 0, 0, 2, v.data());
        ASSERT_NE(r.Keep(key_of(1), checks), nullptr);
    }
    EXPECT_NE(find_coverage(key_of(1), checks), nullptr);
    coverage_checks other = checks;
    other.values[0] = 4.0f;
    EXPECT_EQ(find_coverage(key_of(1), other), nullptr);
    {
        coverage_recorder r(0, 0, 1, 2);
        // One value at x = 5 in a room of two columns: the room limits how many values are
        // recorded, not where they lie.
        coverage_recorder::Span(&r, 0, 5, 1, v.data());
        ASSERT_NE(r.Keep(key_of(1), other), nullptr);
    }
    // The second keep took the place of the first under the same key, so the count stays at one
    // and the old checks no longer find anything.
    EXPECT_EQ(coverage_cache_entries(), 1u);
    EXPECT_EQ(find_coverage(key_of(1), checks), nullptr);
    const coverage_entry* e = find_coverage(key_of(1), other);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(replay_all(*e, 0, 0, LongRect{0, 0, 9, 9}), (std::vector<replayed_span>{{0, 5, {9}}}));
}

// Copies the lines out, so the result outlives the entry; the entry itself must still be held when
// this is called.
std::vector<ScanLine> lines_of(const coverage_edges& e) {
    return {e.lines, e.lines + e.count};
}

// The form of std::equal with both ends also compares the lengths. Order matters, and so does the
// direction of a line: the same line with its ends exchanged is different.
bool same_lines(const std::vector<ScanLine>& a, const std::vector<ScanLine>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ScanLine& p, const ScanLine& q) {
        return p.x0 == q.x0 && p.y0 == q.y0 && p.x1 == q.x1 && p.y1 == q.y1;
    });
}

// True means that the lines were accepted and also that the edges handed back match them in order.
// kept is read after Keep has succeeded and not otherwise.
bool keep_lines(const coverage_key& key, const std::vector<ScanLine>& lines, const coverage_checks& checks = kNoChecks) {
    coverage_edge_recorder r;
    for (const ScanLine& l : lines)
        r.Line(l.x0, l.y0, l.x1, l.y1);
    coverage_edges kept;
    return r.Keep(key, checks, kept) && same_lines(lines_of(kept), lines);
}

coverage_key at_phase(coverage_key k, int32_t x, int32_t y) {
    k.phase_x = x;
    k.phase_y = y;
    return k;
}

TEST_F(CoverageCache, AFiguresEdgesAreFoundAtEveryPhaseBesideItsCoverage) {
    // A closed triangle: each line starts where the one before ends. Its smallest and largest ends
    // give the extent checked below, -0x4000 to 0x30000 across and -0x8000 to 0x20000 down.
    const std::vector<ScanLine> lines{{0x10000, -0x8000, 0x30000, 0x20000}, {0x30000, 0x20000, -0x4000, 0x10000},
                                      {-0x4000, 0x10000, 0x10000, -0x8000}};
    ASSERT_TRUE(keep_lines(at_phase(key_of(1), 5, 7), lines));
    {
        coverage_recorder r(0, 0, 1, 2);
        const std::vector<int32_t> v{1, 2};
        coverage_recorder::Span(&r, 0, 0, 2, v.data());
        ASSERT_NE(r.Keep(at_phase(key_of(1), 5, 7), kNoChecks), nullptr);
    }
    // Coverage and edges kept under one key are counted apart, one of each.
    EXPECT_EQ(coverage_cache_entries(), 1u);
    EXPECT_EQ(coverage_cache_edge_figures(), 1u);
    // The edges were kept at phase 5, 7 but must be found at any of these, so the phase plays no
    // part in finding them.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{5, 7}, std::pair{63, 1}}) {
        SCOPED_TRACE(testing::Message() << "phase " << x << ", " << y);
        coverage_edges e;
        ASSERT_TRUE(find_coverage_edges(at_phase(key_of(1), x, y), kNoChecks, e));
        EXPECT_TRUE(same_lines(lines_of(e), lines));
        EXPECT_EQ(e.extent.left, -0x4000);
        EXPECT_EQ(e.extent.top, -0x8000);
        EXPECT_EQ(e.extent.right, 0x30000);
        EXPECT_EQ(e.extent.bottom, 0x20000);
    }
    EXPECT_NE(find_coverage(at_phase(key_of(1), 5, 7), kNoChecks), nullptr);
    // Coverage does depend on the phase: it was kept at 5, 7 and is not found at 0, 0.
    EXPECT_EQ(find_coverage(at_phase(key_of(1), 0, 0), kNoChecks), nullptr) << "edges are no coverage";
    coverage_edges e;
    EXPECT_FALSE(find_coverage_edges(key_of(2), kNoChecks, e));

    // Other checks under the name: not found, and replaced when kept.
    coverage_checks other{};
    other.values[0] = 2.0f;
    EXPECT_FALSE(find_coverage_edges(key_of(1), other, e));
    const std::vector<ScanLine> fewer{{0, 0, 0x10000, 0x10000}};
    // Kept at phase 0, 0, these lines still replace the ones kept at 5, 7, so there is one figure
    // and not two.
    ASSERT_TRUE(keep_lines(key_of(1), fewer, other));
    EXPECT_EQ(coverage_cache_edge_figures(), 1u);
    EXPECT_FALSE(find_coverage_edges(key_of(1), kNoChecks, e));
    ASSERT_TRUE(find_coverage_edges(key_of(1), other, e));
    EXPECT_TRUE(same_lines(lines_of(e), fewer));

    clear_coverage_cache();
    EXPECT_FALSE(find_coverage_edges(key_of(1), other, e));
    EXPECT_EQ(coverage_cache_edge_figures(), 0u);
    EXPECT_EQ(coverage_cache_entries(), 0u);
}

TEST_F(CoverageCache, EdgesThatCannotBeKept) {
    // More lines than the largest room, a whole block, holds.
    const std::vector<ScanLine> too_many(size_t(kCoverageCacheBudget / 16 / sizeof(ScanLine)) + 1, ScanLine{0, 0, 1, 1});
    // The list is one line longer than a sixteenth of the budget can hold.
    EXPECT_FALSE(keep_lines(key_of(1), too_many));
    // Made while a coverage recording is under way.
    {
        coverage_recorder outer(0, 0, 1, 2);
        // The outer recording is still open here, so the edges must be refused; the same single
        // line is accepted further down, when no recording is open.
        EXPECT_FALSE(keep_lines(key_of(2), {{0, 0, 1, 1}}));
        const std::vector<int32_t> v{4, 5};
        coverage_recorder::Span(&outer, 0, 0, 2, v.data());
        EXPECT_NE(outer.Keep(key_of(3), kNoChecks), nullptr) << "the coverage recording is not disturbed";
    }
    EXPECT_EQ(coverage_cache_edge_figures(), 0u);
    coverage_edges e;
    EXPECT_FALSE(find_coverage_edges(key_of(1), kNoChecks, e));
    EXPECT_FALSE(find_coverage_edges(key_of(2), kNoChecks, e));
    // The room is given back either way.
    EXPECT_TRUE(keep_lines(key_of(4), {{0, 0, 1, 1}}));
}

TEST_F(CoverageCache, EdgesAndCoverageShareTheBudget) {
    // Edges of 64 KB and coverage of about 16 KB in turn, three budgets' worth.
    constexpr uint32_t kLines = 4096;
    // Again three budgets' worth, counted by the edges alone; the coverage recorded between them
    // only adds to the pressure.
    const uint32_t many = uint32_t(kCoverageCacheBudget / (kLines * sizeof(ScanLine))) * 3;
    const auto lines_for = [](uint32_t code) {
        std::vector<ScanLine> lines(kLines);
        for (uint32_t i = 0; i < kLines; ++i)
            lines[i] = ScanLine{int32_t(code), int32_t(i), int32_t(code + i), -int32_t(i)};
        return lines;
    };
    for (uint32_t code = 1; code <= many; ++code) {
        ASSERT_TRUE(keep_lines(key_of(code), lines_for(code))) << code;
        ASSERT_NE(record_stair(code, 16, 250), nullptr) << code;
        ASSERT_LE(coverage_cache_bytes(), kCoverageCacheBudget);
    }
    size_t held = 0;
    for (uint32_t code = 1; code <= many; ++code) {
        coverage_edges e;
        if (!find_coverage_edges(key_of(code), kNoChecks, e)) continue;
        ++held;
        ASSERT_TRUE(same_lines(lines_of(e), lines_for(code))) << code;
    }
    EXPECT_EQ(held, coverage_cache_edge_figures());
    EXPECT_GT(held, 0u);
    EXPECT_LT(held, many / 2);
}

// A figure's edges are scanned while its coverage is recorded: a recorder made to keep the entries
// forgets nothing however full the cache, so that the edges found before stay whole until it is kept.
TEST_F(CoverageCache, ARecorderKeepingTheEntriesLeavesTheEdgesWhole) {
    std::vector<ScanLine> lines(64);
    for (size_t i = 0; i < lines.size(); ++i)
        lines[i] = ScanLine{int32_t(i), 1, 2, int32_t(i) * 3};
    ASSERT_TRUE(keep_lines(key_of(1), lines));
    constexpr int32_t kRows = 64, kWidth = 250;
    // A value that no field of the lines has, so coverage written over the edges would show up in
    // the comparison.
    const std::vector<int32_t> values(kWidth, 0x5A5A5A5A);
    const uint32_t many = uint32_t(kCoverageCacheBudget / (size_t(kRows) * kWidth * 4)) * 2;
    uint32_t code = 2;
    for (; code < many; ++code) {
        coverage_edges e;
        // The loop ends when the edges have been forgotten, which the checks after it require to
        // happen before many is reached.
        if (!find_coverage_edges(key_of(1), kNoChecks, e)) break;
        // The last argument asks the recorder to keep the existing entries, so e, found just
        // before, stays readable while the spans are recorded.
        coverage_recorder r(0, 0, kRows, kWidth, true);
        for (int32_t y = 0; y < kRows; ++y)
            coverage_recorder::Span(&r, y, 0, kWidth, values.data());
        // This must come before Keep, which may forget entries and leave e pointing at lines no
        // longer held.
        ASSERT_TRUE(same_lines(lines_of(e), lines)) << code;
        ASSERT_NE(r.Keep(key_of(code), kNoChecks), nullptr) << code;
        ASSERT_LE(coverage_cache_bytes(), kCoverageCacheBudget);
    }
    EXPECT_GT(code, many / 3) << "the budget was reached";
    EXPECT_LT(code, many) << "and the keeping forgot";
}

} // namespace
