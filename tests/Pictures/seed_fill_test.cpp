// Span seed fill over small bitmaps: the region reported equals a plain flood fill's, each pixel once.
#include <array>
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

TEST(SeedFillRuns, LargeOpenAreaEnds) {
    g_map.assign(300, std::string(400, '.'));
    g_reports = 0;
    EXPECT_EQ(seed_fill(200, 150, inside, fill), 0);
    EXPECT_EQ(g_map, std::vector<std::string>(300, std::string(400, 'o')));
}

} // namespace
