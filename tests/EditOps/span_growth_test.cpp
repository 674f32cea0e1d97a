// The bucket's span growth on pictures wider than a word of 64 pixels and than a tile, with runs ending
// on word and tile seams, odd widths, holes, corridors, spirals and limits with odd edges: it marks the
// pixels and the bounds that the span seed fill marks over a plain pixel test, and stopped after a given
// run (a user abort at the poll) exactly the part the seed fill had marked by then, so its runs come in
// the seed fill's order. The plain painting then writes the fill colour or the clone source into the marked
// pixels alone, keeping their top byte or, by coverage, whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/user_abort.h"
#include "Brushes/clone_state.h"
#include "Controls/alerts.h"
#include "EditOps/fill_painting.h"
#include "EditOps/fill_region.h"
#include "EditOps/fill_tool_settings.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/seed_fill.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/engine_test_setup.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

namespace span_growth {

constexpr uint32_t kPaper = 0x00E0D0C0, kInk = 0x00102030;

// A picture as rows of '.' (paper) and '#' (ink).
using map = std::vector<std::string>;

map blank(int width, int height) {
    return map(size_t(height), std::string(size_t(width), '.'));
}

map noise(int width, int height, int percent, uint32_t state) {
    map m = blank(width, height);
    for (std::string& row : m)
        for (char& c : row) {
            state = state * 1103515245u + 12345u;
            if (int((state >> 16) % 100) < percent) c = '#';
        }
    return m;
}

// Walls on every fourth row and column, pierced at every eighth pixel: rooms opening into each other.
map corridors(int width, int height) {
    map m = blank(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((y % 4 == 0 && x % 8 != 3) || (x % 4 == 0 && y % 8 != 5)) m[size_t(y)][size_t(x)] = '#';
    return m;
}

// A square spiral wall, its passage `gap` wide.
map spiral(int side, int gap) {
    map m = blank(side, side);
    int left = 0, top = 0, right = side - 1, bottom = side - 1;
    const int step = gap + 1;
    while (left <= right && top <= bottom) {
        for (int x = left; x <= right; ++x)
            m[size_t(top)][size_t(x)] = m[size_t(bottom)][size_t(x)] = '#';
        for (int y = top; y <= bottom; ++y)
            m[size_t(y)][size_t(right)] = '#';
        for (int y = top + step; y <= bottom; ++y)
            m[size_t(y)][size_t(left)] = '#';
        left += step;
        top += step;
        right -= step;
        bottom -= step;
        if (left <= right) m[size_t(top - step + 1)][size_t(left - step)] = '.';
    }
    return m;
}

// Ink columns on both sides of every word and tile seam, each pierced on one row: runs that end and
// start on the seams, and long runs over several words between them.
map seams(int width, int height) {
    map m = blank(width, height);
    for (int y = 0; y < height; ++y)
        for (int x : {62, 63, 64, 127, 128, 191, 239, 240, 255, 256, 319, 479, 480})
            if (x < width && y != (x * 7) % height) m[size_t(y)][size_t(x)] = '#';
    return m;
}

// Open paper with round holes of ink.
map holes(int width, int height) {
    map m = blank(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int dx = x % 37 - 18, dy = y % 29 - 14;
            if (dx * dx + dy * dy < 60) m[size_t(y)][size_t(x)] = '#';
        }
    return m;
}

struct growth_case {
    const char* name;
    map picture;
    int seed_x, seed_y;
    Rect limit; // empty: the whole picture
};

std::vector<growth_case> cases() {
    std::vector<growth_case> c;
    c.push_back({"corridors", corridors(301, 77), 1, 1, {}});
    c.push_back({"corridors from the middle", corridors(250, 64), 129, 2, {}});
    c.push_back({"thin spiral from its middle", spiral(97, 1), 49, 48, {}});
    c.push_back({"wide spiral", spiral(260, 3), 1, 1, {}});
    c.push_back({"noise over two tile seams", noise(500, 40, 35, 3), 250, 20, {}});
    c.push_back({"open with holes", holes(481, 30), 0, 0, {}});
    c.push_back({"walls on the word and tile seams", seams(490, 23), 100, 11, {}});
    c.push_back({"noise within a limit of odd edges", noise(300, 60, 20, 5), 130, 30, Rect{3, 5, 57, 251}});
    c.push_back({"a limit one column wide", blank(200, 40), 100, 5, Rect{0, 100, 40, 101}});
    c.push_back({"a limit on word seams", corridors(400, 50), 129, 9, Rect{2, 64, 47, 320}});
    c.push_back({"seeded in the last column", holes(131, 17), 130, 16, {}});
    c.push_back({"one column wide", noise(1, 70, 10, 7), 0, 35, {}});
    c.push_back({"sixty-five wide", noise(65, 90, 30, 8), 64, 45, {}});
    for (growth_case& k : c)
        k.picture[size_t(k.seed_y)][size_t(k.seed_x)] = '.';
    return c;
}

// The plain pixel test of the reference fill, over a map of its own marks.
const growth_case* g_case = nullptr;
Rect g_limit{};
map g_marks;
Rect g_bounds{};
int g_runs = 0, g_stop_at = 0;

int32_t reference_inside(int32_t x, int32_t y) {
    if (x < g_limit.left || x >= g_limit.right || y < g_limit.top || y >= g_limit.bottom) return 0;
    char& c = g_marks[size_t(y)][size_t(x)];
    if (g_case->picture[size_t(y)][size_t(x)] != '.' || c == 'o') return 0;
    c = 'o';
    return 1;
}

void reference_run(int32_t left, int32_t right, int32_t y) {
    g_bounds.left = std::min<int16_t>(g_bounds.left, int16_t(left));
    g_bounds.right = std::max<int16_t>(g_bounds.right, int16_t(right + 1));
    g_bounds.top = std::min<int16_t>(g_bounds.top, int16_t(y));
    g_bounds.bottom = std::max<int16_t>(g_bounds.bottom, int16_t(y + 1));
    if (++g_runs == g_stop_at) stop_seed_fill();
}

class SpanGrowth : public ::testing::Test {
  protected:
    void SetUp() override {
        kept_.keep(current_canvas, g_paint_bucket);
        set_alerts_silenced(true);
        ASSERT_NE(open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                          fsRdPerm),
                  -1);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("span_growth"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
    }
    void TearDown() override {
        free_fill_buffers();
        dispose_test_canvas(doc_);
        flush_events(every_event);
        set_user_abort_latched(false);
        set_alerts_silenced(false);
        kept_.put_back();
    }
    void build(const map& m) {
        const int16_t height = int16_t(m.size()), width = int16_t(m[0].size());
        doc_ = new_canvas(height, width, nullptr, kPaper, false);
        ASSERT_NE(doc_, nullptr);
        current_canvas = doc_;
        std::vector<uint32_t> row(static_cast<size_t>(width));
        for (int16_t y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                row[size_t(x)] = (m[size_t(y)][size_t(x)] == '.' ? kPaper : kInk) | uint32_t(x % 3) << 24;
            slot_database(doc_->image_plane)->pb_put(y, 0, width, row.data());
        }
        discard_undo_lists(doc_);
    }
    // The bucket's growth by exact colour; stopped at run stop_at when that is not 0.
    void grow(const growth_case& k, int stop_at) {
        g_paint_bucket.tolerance_whole = 0;
        g_paint_bucket.feather_whole = 0;
        prepare_bucket_fill(doc_, doc_);
        g_fill_region.match_mode = region_match_exact;
        if (k.limit.right > k.limit.left) g_fill_region.limit_rect = k.limit;
        ASSERT_TRUE(alloc_fill_region());
        if (stop_at > 0) {
            // The abort poll comes at every 1024th run of a count kept across fills.
            g_fill_region.progress_calls = uint32_t(1024 - stop_at);
            post_event(key_down_event, uintptr_t(0x1B) | (uintptr_t(0x35) << 8));
        }
        grow_region_spans(k.seed_x, k.seed_y);
        flush_events(every_event);
        set_user_abort_latched(false);
    }
    // The reference fill's marks and bounds; its run count.
    int reference(const growth_case& k, int stop_at) {
        g_case = &k;
        const int16_t height = int16_t(k.picture.size()), width = int16_t(k.picture[0].size());
        g_limit = k.limit.right > k.limit.left ? k.limit : Rect{0, 0, height, width};
        g_marks = k.picture;
        g_bounds = Rect{int16_t(k.seed_y), int16_t(k.seed_x), int16_t(k.seed_y + 1), int16_t(k.seed_x + 1)};
        g_runs = 0;
        g_stop_at = stop_at;
        (void)seed_fill(k.seed_x, k.seed_y, reference_inside, reference_run);
        return g_runs;
    }
    // The rows of the region's bitmap as the maps draw them.
    map marked(const growth_case& k) {
        map m = k.picture;
        for (size_t y = 0; y < m.size(); ++y)
            for (size_t x = 0; x < m[y].size(); ++x)
                if (test_row_bit(g_fill_region.region_bits + y * size_t(g_fill_region.region_stride),
                                 int32_t(x)))
                    m[y][x] = 'o';
        return m;
    }
    static std::vector<int> sides(const Rect& r) { return {r.top, r.left, r.bottom, r.right}; }

    canvas* doc_ = nullptr;
    saved_globals kept_;
};

TEST_F(SpanGrowth, MarksTheSeedFillsRegionAndBoundsWholeOrStopped) {
    for (const growth_case& k : cases()) {
        SCOPED_TRACE(k.name);
        ASSERT_NO_FATAL_FAILURE(build(k.picture));
        const int runs = reference(k, 0);
        const map whole = g_marks;
        const Rect whole_bounds = g_bounds;
        ASSERT_NO_FATAL_FAILURE(grow(k, 0));
        EXPECT_EQ(marked(k), whole);
        EXPECT_EQ(sides(g_fill_region.filled_bounds), sides(whole_bounds));
        free_fill_buffers();
        // Stopped: the runs of the span under way are still taken, as the seed fill takes them.
        for (int stop_at : {1, 2, 37, 500, 1000}) {
            if (stop_at >= runs) break;
            SCOPED_TRACE(stop_at);
            reference(k, stop_at);
            ASSERT_NO_FATAL_FAILURE(grow(k, stop_at));
            EXPECT_TRUE(g_fill_region.stopped);
            EXPECT_EQ(marked(k), g_marks);
            EXPECT_EQ(sides(g_fill_region.filled_bounds), sides(g_bounds));
            free_fill_buffers();
        }
        dispose_test_canvas(doc_);
    }
}

// The plain painting: marked pixels take the fill colour, or the clone source's pixel at the same place,
// keeping their top byte, or whole where the target is read by coverage (set here as a layer read so sets
// it; on the canvas it changes the painting alone); every other pixel, in every tile the rows cross, stays
// as it was.
TEST_F(SpanGrowth, ThePlainPaintingWritesTheMarkedPixelsAlone) {
    struct paint_case {
        const char* name;
        bool coverage, from_clone;
    };
    const paint_case kinds[] = {
        {"the colour, top byte kept", false, false},
        {"the colour, whole pixels by coverage", true, false},
        {"the clone source, top byte kept", false, true},
        {"the clone source, whole pixels by coverage", true, true},
    };
    picture* const kept_clone = clone_source;
    for (const growth_case& k : cases())
        for (const paint_case& kind : kinds) {
            SCOPED_TRACE(std::string(k.name) + ", " + kind.name);
            ASSERT_NO_FATAL_FAILURE(build(k.picture));
            const int16_t height = int16_t(k.picture.size()), width = int16_t(k.picture[0].size());
            std::vector<uint32_t> before(size_t(height) * size_t(width));
            for (int16_t y = 0; y < height; ++y)
                slot_database(doc_->image_plane)
                    ->pb_get(y, 0, width, before.data() + size_t(y) * size_t(width));
            // The clone source: a document of the same size, its pixels unlike each other and the fill's.
            canvas* clone = nullptr;
            const auto clone_pixel = [](int x, int y) {
                return uint32_t(0x5A000000u | (y * 7919 + x * 31) % 0xFFFFFF);
            };
            if (kind.from_clone) {
                clone = new_canvas(height, width, nullptr, kPaper, false);
                ASSERT_NE(clone, nullptr);
                std::vector<uint32_t> row(static_cast<size_t>(width));
                for (int16_t y = 0; y < height; ++y) {
                    for (int x = 0; x < width; ++x)
                        row[size_t(x)] = clone_pixel(x, y);
                    slot_database(clone->image_plane)->pb_put(y, 0, width, row.data());
                }
                clone->wrap_on = 0;
                clone_source = clone;
                current_canvas = doc_;
            }
            ASSERT_NO_FATAL_FAILURE(grow(k, 0));
            g_paint_bucket.fill_source = kind.from_clone ? fill_source_clone : fill_source_color;
            g_fill_region.fill_color = 0x00FF2010;
            g_fill_region.compare_coverage = kind.coverage;
            const map region = marked(k);
            ASSERT_TRUE(paint_region_plain());
            const uint32_t keep = kind.coverage ? 0u : 0xFF000000u;
            std::vector<uint32_t> row(static_cast<size_t>(width));
            int wrong = 0;
            for (int16_t y = 0; y < height; ++y) {
                slot_database(doc_->image_plane)->pb_get(y, 0, width, row.data());
                for (int x = 0; x < width; ++x) {
                    const uint32_t was = before[size_t(y) * size_t(width) + size_t(x)];
                    const uint32_t source = kind.from_clone ? clone_pixel(x, y) & 0x00FFFFFFu : 0x00FF2010u;
                    const uint32_t want = region[size_t(y)][size_t(x)] == 'o' ? (was & keep) | source : was;
                    wrong += row[size_t(x)] != want;
                }
            }
            EXPECT_EQ(wrong, 0);
            free_fill_buffers();
            clone_source = kept_clone;
            if (clone != nullptr) dispose_test_canvas(clone);
            discard_undo_lists(doc_);
            dispose_test_canvas(doc_);
        }
}

// The painting's step by each road it takes, over runs starting at every pixel of a byte of the bits
// and as long as none, part of, one or several bytes, the marks none, all or mixed: marked pixels take
// the colour and keep the kept bits, all others and the pixels past the run stay.
TEST(PlainPaintingStep, EachRoadTakesTheColourWhereMarkedAlone) {
    const struct {
        const char* name;
        void (*paint)(const uint8_t*, int32_t, int32_t, uint32_t, uint32_t, uint32_t*);
        bool runs;
    } roads[] = {
        {"chosen", paint_marked_colour, true},
        {"two SSE2 vectors a byte", paint_marked_colour_narrow, true},
        {"one AVX2 vector a byte", paint_marked_colour_wide, paint_marked_wide_available()},
    };
    // Marks over 48 bytes: none, all, every other pixel, three of four as the corridors have, noise.
    std::vector<std::vector<uint8_t>> marks = {std::vector<uint8_t>(48, 0x00), std::vector<uint8_t>(48, 0xFF),
                                               std::vector<uint8_t>(48, 0xAA),
                                               std::vector<uint8_t>(48, 0x77)};
    std::vector<uint8_t> noisy(48);
    uint32_t state = 11;
    for (uint8_t& b : noisy) {
        state = state * 1103515245u + 12345u;
        b = uint8_t(state >> 16);
    }
    marks.push_back(noisy);
    const uint32_t colour = 0x00FF2010;
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        if (!road.runs) {
            GTEST_LOG_(INFO) << "the processor has no AVX2: the wide road is not taken here";
            continue;
        }
        for (size_t m = 0; m < marks.size(); ++m)
            for (uint32_t keep : {0u, 0xFF000000u})
                for (int32_t first = 0; first < 9; ++first)
                    for (int32_t count : {0, 1, 6, 7, 8, 9, 15, 16, 17, 63, 64, 65, 240, 300}) {
                        SCOPED_TRACE(testing::Message() << "marks " << m << ", keep " << keep << ", first "
                                                        << first << ", count " << count);
                        std::vector<uint32_t> pixels(size_t(count) + 4);
                        for (size_t i = 0; i < pixels.size(); ++i)
                            pixels[i] = 0x5A000000u | uint32_t(i * 2654435761u >> 8);
                        const std::vector<uint32_t> before = pixels;
                        road.paint(marks[m].data(), first, count, keep, colour, pixels.data());
                        for (size_t i = 0; i < pixels.size(); ++i) {
                            const int32_t x = first + int32_t(i);
                            const bool marked =
                                int32_t(i) < count && (marks[m][size_t(x >> 3)] >> (7 - (x & 7))) & 1;
                            ASSERT_EQ(pixels[i], marked ? (before[i] & keep) | colour : before[i])
                                << "pixel " << i;
                        }
                    }
    }
}

} // namespace span_growth
