// Span seed fill over small bitmaps: the region reported equals a plain flood fill's, each pixel once.
#include <array>
#include <new>
#include <queue>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Pictures/seed_fill.h"

namespace {

// The picture under test: '.' inside, '#' outside; filled pixels become 'o'.
std::vector<std::string> g_map;
int g_reports = 0;
int g_double = 0;

int32_t inside(int32_t x, int32_t y) {
    if (y < 0 || y >= static_cast<int32_t>(g_map.size()) || x < 0 ||
        x >= static_cast<int32_t>(g_map[0].size()))
        return 0;
    return g_map[static_cast<size_t>(y)][static_cast<size_t>(x)] == '.';
}

void fill(int32_t l, int32_t r, int32_t y) {
    ++g_reports;
    for (int32_t x = l; x <= r; ++x) {
        char& c = g_map[static_cast<size_t>(y)][static_cast<size_t>(x)];
        if (c != '.') ++g_double;
        c = 'o';
    }
}

std::vector<std::string> flood(std::vector<std::string> m, int sx, int sy) {
    if (m[static_cast<size_t>(sy)][static_cast<size_t>(sx)] != '.') return m;
    std::queue<std::pair<int, int>> q;
    q.push({sx, sy});
    m[static_cast<size_t>(sy)][static_cast<size_t>(sx)] = 'o';
    while (!q.empty()) {
        auto [x, y] = q.front();
        q.pop();
        const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& s : d) {
            int nx = x + s[0], ny = y + s[1];
            if (ny < 0 || ny >= static_cast<int>(m.size()) || nx < 0 || nx >= static_cast<int>(m[0].size()))
                continue;
            char& c = m[static_cast<size_t>(ny)][static_cast<size_t>(nx)];
            if (c == '.') {
                c = 'o';
                q.push({nx, ny});
            }
        }
    }
    return m;
}

struct fill_case {
    const char* name;
    std::vector<std::string> map;
    int x, y;
};

const fill_case kCases[] = {
    {"seed_outside", {"###", "#.#", "###"}, 0, 0},
    {"single_pixel", {"###", "#.#", "###"}, 1, 1},
    {"u_shape_from_one_arm", {".##.", ".##.", ".##.", "....", "####"}, 0, 0},
    {"spiral",
     {"..........", ".########.", ".#......#.", ".#.####.#.", ".#.#..#.#.", ".#.#.##.#.", ".#.#....#.",
      ".#.######.", ".#........", ".#########"},
     4,
     4},
    {"comb_from_below", {".#.#.#.#.", ".#.#.#.#.", ".........", "#.#.#.#.#", "#.#.#.#.#", "........."}, 8, 5},
    {"diagonal_is_not_connected", {".#", "#."}, 0, 0},
};

void PrintTo(const fill_case& c, std::ostream* os) {
    *os << c.name;
}

class SeedFill : public ::testing::TestWithParam<fill_case> {};

TEST_P(SeedFill, FillsTheRegionOnce) {
    const fill_case& c = GetParam();
    g_map = c.map;
    g_reports = 0;
    g_double = 0;
    EXPECT_EQ(seed_fill(c.x, c.y, inside, fill), 0);
    EXPECT_EQ(g_map, flood(c.map, c.x, c.y));
    EXPECT_EQ(g_double, 0);
}

INSTANTIATE_TEST_SUITE_P(Maps, SeedFill, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<fill_case>& info) { return info.param.name; });

TEST(SeedFillRuns, SinglePixelIsOneRunAndAnOutsideSeedNone) {
    g_map = {"###", "#.#", "###"};
    g_reports = 0;
    EXPECT_EQ(seed_fill(0, 0, inside, fill), 0);
    EXPECT_EQ(g_reports, 0);
    EXPECT_EQ(seed_fill(1, 1, inside, fill), 0);
    EXPECT_EQ(g_reports, 1);
}

// The run tests over the same map, a run at a time; the fill action marks, as with the pixel test.
std::vector<std::array<int32_t, 3>> g_runs;

void note_run(int32_t l, int32_t r, int32_t y) {
    g_runs.push_back({l, r, y});
    fill(l, r, y);
}

int32_t next_run(int32_t x, int32_t lo, int32_t hi, int32_t y, int32_t* right) {
    while (x <= hi && !inside(x, y))
        ++x;
    if (x > hi) return hi + 1;
    int32_t left = x, end = x + 1;
    while (x == lo && inside(left - 1, y))
        --left;
    while (inside(end, y))
        ++end;
    *right = end;
    return left;
}

// Tested a run at a time the fill reports the same runs in the same order as tested a pixel at a time.
TEST(SeedFillRuns, RunTestsReportThePixelTestsRuns) {
    std::vector<std::vector<std::string>> maps;
    for (const fill_case& c : kCases)
        maps.push_back(c.map);
    std::vector<std::string> noise(30, std::string(41, '.'));
    uint32_t state = 12345;
    for (std::string& row : noise)
        for (char& c : row) {
            state = state * 1103515245u + 12345u;
            if ((state >> 16) % 100 < 35) c = '#';
        }
    noise[15][20] = '.';
    maps.push_back(noise);
    for (size_t i = 0; i < maps.size(); ++i) {
        SCOPED_TRACE(i);
        int sx = 0, sy = 0;
        if (i < std::size(kCases)) {
            sx = kCases[i].x;
            sy = kCases[i].y;
        } else {
            sx = 20;
            sy = 15;
        }
        g_map = maps[i];
        g_runs.clear();
        ASSERT_EQ(seed_fill(sx, sy, inside, note_run), 0);
        const auto by_pixel = g_runs;
        const auto filled = g_map;
        g_map = maps[i];
        g_runs.clear();
        ASSERT_EQ(seed_fill(sx, sy, next_run, note_run), 0);
        EXPECT_EQ(g_runs, by_pixel);
        EXPECT_EQ(g_map, filled);
    }
}

// The span engine as it was when every row's spans were found by walking the whole pending list: the
// order it scans rows, merges spans and reports runs is what the fill keeps.
namespace plain_twin {

struct span_node {
    span_node* next;
    int32_t lo, hi; // inclusive ends
    int32_t y;      // the row to scan
    int32_t from;   // the row of the span that made it
    int32_t active;
};

// One fill at a time: the engine's state.
struct fill_state {
    span_node* free_list;
    span_node* row_list; // spans of the current row, sorted by lo
    span_node* pending;  // new spans, most recent first
    int32_t row;
    span_node* current;
    bool failed;
    bool stopped;
    seed_fill_run next_run;
    seed_fill_action fill;
};

fill_state g_fill{};

void free_chain(span_node* n) {
    while (n) {
        span_node* next = n->next;
        delete n;
        n = next;
    }
}

// Takes a node from the free list (or the heap) and pushes it on the pending list; false when memory
// ran out, after which the fill unwinds.
bool new_span(int32_t lo, int32_t hi, int32_t y, int32_t from) {
    span_node* n = g_fill.free_list;
    if (n) {
        g_fill.free_list = n->next;
    } else {
        n = new (std::nothrow) span_node;
        if (n == nullptr) {
            g_fill.failed = true;
            return false;
        }
    }
    *n = span_node{g_fill.pending, lo, hi, y, from, 1};
    g_fill.pending = n;
    return true;
}

// A stable merge sort of a list by lo.
span_node* sort_by_lo(span_node* list, int32_t count) {
    if (count < 2) return list;
    span_node* second = list;
    for (int32_t i = 1; i < count / 2; ++i)
        second = second->next;
    span_node* rest = second->next;
    second->next = nullptr;
    span_node* a = sort_by_lo(list, count / 2);
    span_node* b = sort_by_lo(rest, count - count / 2);
    span_node* head = nullptr;
    span_node** tail = &head;
    while (a && b) {
        span_node** from = b->lo < a->lo ? &b : &a;
        *tail = *from;
        tail = &(*from)->next;
        *from = (*from)->next;
    }
    *tail = a ? a : b;
    return head;
}

// The spans of a row mostly come in the order their row was scanned: such a list only needs reversing.
span_node* order_by_lo(span_node* list, int32_t count) {
    bool ascending = true, descending = true;
    for (const span_node* n = list; n && n->next && (ascending || descending); n = n->next) {
        ascending = ascending && n->lo <= n->next->lo;
        descending = descending && n->lo > n->next->lo;
    }
    if (ascending) return list;
    if (!descending) return sort_by_lo(list, count);
    span_node* reversed = nullptr;
    while (list) {
        span_node* next = list->next;
        list->next = reversed;
        reversed = list;
        list = next;
    }
    return reversed;
}

// The current row's spans end sorted by lo, a later one before earlier ones of the same lo (as inserting
// each before the first entry whose lo is not smaller would leave them), in one sort rather than a walk
// of the list for every span.
void sort_pending() {
    span_node* n = g_fill.pending;
    g_fill.pending = nullptr;
    span_node* row = nullptr; // the current row's spans, latest first
    int32_t count = 0;
    while (n) {
        span_node* next = n->next;
        if (!n->active) {
            n->next = g_fill.free_list;
            g_fill.free_list = n;
        } else if (row == nullptr && g_fill.row_list == nullptr) {
            g_fill.row = n->y;
            n->next = nullptr;
            row = n;
            count = 1;
        } else if (n->y == g_fill.row) {
            n->next = row;
            row = n;
            ++count;
        } else {
            n->next = g_fill.pending;
            g_fill.pending = n;
        }
        n = next;
    }
    g_fill.row_list = order_by_lo(row, count);
}

// The parts of [lo, hi] sticking out of s by more than one pixel go back towards s's row.
bool add_side_spans(int32_t lo, int32_t hi, int32_t y, const span_node* s) {
    if (lo < s->lo - 1 && !new_span(lo, s->lo - 2, y, s->y)) return false;
    if (hi > s->hi + 1 && !new_span(s->hi + 2, hi, y, s->y)) return false;
    return true;
}

bool merge_span(span_node* n) {
    span_node* p = g_fill.pending;
    while (p && p->y != n->from)
        p = p->next;
    if (p == nullptr) return true;
    if (!add_side_spans(p->lo, p->hi, p->y, n)) return false;
    if (p->hi + 1 < n->hi)
        n->lo = p->hi + 2;
    else
        n->active = 0;
    p->active = 0;
    return true;
}

bool process_run(int32_t left, int32_t right) {
    const span_node* s = g_fill.current;
    const int32_t y = s->y;
    bool ok;
    if (y > s->from)
        ok = new_span(left, right, y + 1, y) && add_side_spans(left, right, y - 1, s);
    else if (y == s->from)
        ok = new_span(left, right, y + 1, y) && new_span(left, right, y - 1, y);
    else
        ok = new_span(left, right, y - 1, y) && add_side_spans(left, right, y + 1, s);
    if (!ok) return false;
    for (span_node* n = g_fill.row_list; n && n->lo <= right; n = n->next)
        if (n->active && !merge_span(n)) return false;
    return true;
}

bool scan_span() {
    span_node* s = g_fill.current;
    const int32_t y = s->y;
    for (int32_t x = s->lo; x <= s->hi;) {
        int32_t right = 0;
        const int32_t left = g_fill.next_run(x, s->lo, s->hi, y, &right);
        if (left > s->hi) break;
        if (g_fill.fill) g_fill.fill(left, right - 1, y);
        if (!process_run(left, right - 1)) return false;
        x = right + 1;
    }
    return true;
}

void run_seed_fill(int32_t x, int32_t y, seed_fill_action fill) {
    g_fill.fill = fill;
    if (!new_span(x, x, y, y)) return;
    while (g_fill.pending && !g_fill.stopped) {
        sort_pending();
        while (g_fill.row_list) {
            span_node* s = g_fill.row_list;
            g_fill.row_list = s->next;
            if (s->active && !g_fill.stopped) {
                g_fill.current = s;
                if (!scan_span()) {
                    s->next = g_fill.free_list;
                    g_fill.free_list = s;
                    return;
                }
            }
            s->next = g_fill.free_list;
            g_fill.free_list = s;
        }
    }
}

int32_t plain_seed_fill(int32_t x, int32_t y, seed_fill_run next_run, seed_fill_action fill) {
    g_fill = fill_state{};
    g_fill.next_run = next_run;
    run_seed_fill(x, y, fill);
    free_chain(g_fill.row_list);
    free_chain(g_fill.pending);
    free_chain(g_fill.free_list);
    const bool failed = g_fill.failed || g_fill.stopped;
    g_fill = fill_state{};
    return failed ? -1 : 0;
}

} // namespace plain_twin

// A random map: '#' at the given percentage, the seed kept inside.
std::vector<std::string> noise_map(int width, int height, int percent, uint32_t state) {
    std::vector<std::string> m(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
    for (std::string& row : m)
        for (char& c : row) {
            state = state * 1103515245u + 12345u;
            if (static_cast<int>((state >> 16) % 100) < percent) c = '#';
        }
    return m;
}

// Walls every 4th row and column with gaps, as rooms opening into each other.
std::vector<std::string> corridor_map(int width, int height) {
    std::vector<std::string> m(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((y % 4 == 0 && x % 8 != 3) || (x % 4 == 0 && y % 8 != 5))
                m[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
    return m;
}

// A square spiral wall, one pixel thick, its passage `gap` wide.
std::vector<std::string> spiral_map(int side, int gap) {
    std::vector<std::string> m(static_cast<size_t>(side), std::string(static_cast<size_t>(side), '.'));
    int left = 0, top = 0, right = side - 1, bottom = side - 1;
    const int step = gap + 1;
    for (int turn = 0; left <= right && top <= bottom; ++turn) {
        for (int x = left; x <= right; ++x)
            m[static_cast<size_t>(top)][static_cast<size_t>(x)] = '#';
        for (int y = top; y <= bottom; ++y)
            m[static_cast<size_t>(y)][static_cast<size_t>(right)] = '#';
        for (int x = left; x <= right; ++x)
            m[static_cast<size_t>(bottom)][static_cast<size_t>(x)] = '#';
        for (int y = top + step; y <= bottom; ++y)
            m[static_cast<size_t>(y)][static_cast<size_t>(left)] = '#';
        left += step;
        top += step;
        right -= step;
        bottom -= step;
        if (left <= right) m[static_cast<size_t>(top - step + 1)][static_cast<size_t>(left - step)] = '.';
    }
    return m;
}

// Walls on the seams of 64-pixel tiles, each pierced once off its middle, and round holes in the tiles.
std::vector<std::string> tile_seam_map(int width, int height) {
    std::vector<std::string> m(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int tx = x % 64, ty = y % 64;
            const bool seam = (tx == 63 && ty != 17) || (ty == 63 && tx != 41);
            const int dx = tx - 30, dy = ty - 28;
            const bool hole = dx * dx + dy * dy < 90 && (x / 64 + y / 64) % 2 == 0;
            if (seam || hole) m[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
        }
    return m;
}

struct order_case {
    const char* name;
    std::vector<std::string> map;
    int x, y;
};

std::vector<order_case> order_cases() {
    std::vector<order_case> cases;
    for (const auto& [percent, width, height, seed] : {std::array<int, 4>{10, 97, 61, 1},
                                                       {25, 64, 64, 2},
                                                       {35, 131, 77, 3},
                                                       {40, 63, 129, 4},
                                                       {45, 200, 150, 5},
                                                       {20, 1, 300, 6},
                                                       {20, 300, 1, 7},
                                                       {30, 513, 257, 8}}) {
        order_case c{"noise", noise_map(width, height, percent, static_cast<uint32_t>(seed)), width / 2,
                     height / 2};
        c.map[static_cast<size_t>(c.y)][static_cast<size_t>(c.x)] = '.';
        cases.push_back(std::move(c));
    }
    cases.push_back({"corridors", corridor_map(203, 151), 1, 1});
    cases.push_back({"corridors_from_the_middle", corridor_map(128, 128), 65, 66});
    cases.push_back({"spiral_thin_from_the_middle", spiral_map(97, 1), 49, 48});
    cases.push_back({"spiral_wide", spiral_map(160, 3), 1, 1});
    cases.push_back({"tile_seams", tile_seam_map(321, 259), 5, 5});
    cases.push_back({"open_with_holes", noise_map(256, 256, 3, 9), 0, 0});
    cases.back().map[0][0] = '.';
    for (const fill_case& c : kCases)
        cases.push_back({c.name, c.map, c.x, c.y});
    return cases;
}

// The fill reports the same runs in the same order as the plain engine, and with them the same pixels.
TEST(SeedFillRuns, RunsComeInThePlainEnginesOrder) {
    for (const order_case& c : order_cases()) {
        SCOPED_TRACE(c.name);
        g_map = c.map;
        g_runs.clear();
        g_double = 0;
        ASSERT_EQ(plain_twin::plain_seed_fill(c.x, c.y, next_run, note_run), 0);
        const auto plain_runs = g_runs;
        const auto plain_map = g_map;
        EXPECT_EQ(plain_map, flood(c.map, c.x, c.y));
        EXPECT_EQ(plain_runs.empty(), std::string(c.name) == "seed_outside");
        g_map = c.map;
        g_runs.clear();
        ASSERT_EQ(seed_fill(c.x, c.y, next_run, note_run), 0);
        EXPECT_EQ(g_runs, plain_runs);
        EXPECT_EQ(g_map, plain_map);
        EXPECT_EQ(g_double, 0);
    }
}

// Stopped from the run callback, the fill has reported what the plain engine had, and a fill after it
// starts clean.
int g_stop_after = 0;

void note_run_then_stop(int32_t l, int32_t r, int32_t y) {
    note_run(l, r, y);
    if (static_cast<int>(g_runs.size()) == g_stop_after) stop_seed_fill();
}

void note_run_then_stop_plain(int32_t l, int32_t r, int32_t y) {
    note_run(l, r, y);
    if (static_cast<int>(g_runs.size()) == g_stop_after) plain_twin::g_fill.stopped = true;
}

TEST(SeedFillRuns, StoppedFillReportsThePlainEnginesRuns) {
    const std::vector<std::string> map = noise_map(120, 90, 30, 11);
    for (int stop : {1, 2, 7, 50, 333}) {
        SCOPED_TRACE(stop);
        g_stop_after = stop;
        g_map = map;
        g_map[45][60] = '.';
        g_runs.clear();
        EXPECT_EQ(plain_twin::plain_seed_fill(60, 45, next_run, note_run_then_stop_plain), -1);
        const auto plain_runs = g_runs;
        g_map = map;
        g_map[45][60] = '.';
        g_runs.clear();
        EXPECT_EQ(seed_fill(60, 45, next_run, note_run_then_stop), -1);
        EXPECT_EQ(g_runs, plain_runs);
    }
    g_map = {"...", "...", "..."};
    g_runs.clear();
    EXPECT_EQ(seed_fill(1, 1, next_run, note_run), 0);
    EXPECT_EQ(g_map, std::vector<std::string>(3, "ooo"));
}

TEST(SeedFillRuns, LargeOpenAreaEnds) {
    g_map.assign(300, std::string(400, '.'));
    g_reports = 0;
    EXPECT_EQ(seed_fill(200, 150, inside, fill), 0);
    EXPECT_EQ(g_map, std::vector<std::string>(300, std::string(400, 'o')));
}

} // namespace
