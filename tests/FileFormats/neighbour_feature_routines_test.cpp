// The small routines other features reach through the file formats: the pattern commands' tokens, the
// 180-degree canvas turn recorded as one rotation, committing a layer before the canvas turns, and the
// start of the shape blend's search for a path's lowest point.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "EditOps/rotation_state.h"
#include "FileFormats/lowest_point_start.h"
#include "FileFormats/pattern_tokens.h"
#include "FileFormats/rotation_routines.h"
#include "Scripts/script_session.h"
#include "Shapes/lowest_point_search.h"
#include "support/layer_script_support.h"
#include "support/stored_scripts.h"

namespace {

using bytes = std::vector<uint8_t>;

class NeighbourFeatureRoutines : public ::testing::Test {
  protected:
    void SetUp() override { scripts_.start("neighbour_routines"); }
    void TearDown() override { scripts_.stop(); }
    pictest::layer_scripts scripts_;
};

TEST_F(NeighbourFeatureRoutines, RoutinesRecordTheirTokens) {
    struct token_case {
        const char* what;
        void (*run)();
        bytes token;
        const char* printed;
    } cases[] = {
        // The pattern commands print once the pattern library runs them.
        {"define pattern", record_define_pattern, {0, 129, 0, 0, 0, 0, 0, 8}, nullptr},
        {"toggle pattern", record_toggle_pattern, {0x01, 0x21, 0, 0, 0, 0, 0, 8}, nullptr},
        // 180.0 as a big-endian float is 0x43340000.
        {"the canvas turned by 180 degrees",
         record_canvas_rotate_180,
         {0x01, 0x53, 0, 0, 0, 0, 0, 12, 0x43, 0x34, 0, 0},
         "canvas_rotate 180.00\n"},
    };
    for (const token_case& k : cases) {
        SCOPED_TRACE(k.what);
        rotate_angle = 12.5f;
        const int16_t id = scripts_.recorded(k.run);
        EXPECT_EQ(scripts_.bytes_of(id), k.token);
        if (k.printed) {
            EXPECT_EQ(scripts_.printed(id), k.printed);
        }
    }
    EXPECT_EQ(rotate_angle, 180.0f) << "the turn leaves its angle for the rotations to read";
}

// The recorded turn reads back as text and compiles to the same token.
TEST_F(NeighbourFeatureRoutines, CanvasRotateCompilesAndPrints) {
    struct line_case {
        const char* line;
        bytes token; // empty: refused
        const char* printed;
    } cases[] = {
        {"canvas_rotate 180\n", {0x01, 0x53, 0, 0, 0, 0, 0, 12, 0x43, 0x34, 0, 0}, "canvas_rotate 180.00\n"},
        {"canvas_rotate -90.5\n",
         {0x01, 0x53, 0, 0, 0, 0, 0, 12, 0xC2, 0xB5, 0, 0},
         "canvas_rotate -90.50\n"},
        {"canvas_rotate 400\n", {0x01, 0x53, 0, 0, 0, 0, 0, 12, 0x43, 0xB4, 0, 0}, "canvas_rotate 360.00\n"},
        {"canvas_rotate\n", {}, nullptr},
        {"canvas_rotate 90 more\n", {}, nullptr},
    };
    for (const line_case& k : cases)
        stored_scripts::expect_text_round_trip(k.line, k.token, k.printed != nullptr ? k.printed : "");
}

TEST_F(NeighbourFeatureRoutines, TheLowestPointSearchStartsAtTheFirstPoint) {
    // Path records of 40 bytes; the walk offers each point with the record of its segment.
    constexpr size_t kRecord = 40;
    uint8_t records[5 * kRecord] = {};
    struct walk_case {
        const char* what;
        std::vector<path_walk_point> later; // points after the first, one per record from the second
        int16_t segment;
        Fixed largest_v, position;
    } cases[] = {
        {"all points at one height", {{5 << 16, 3 << 16, 0x8000}, {9 << 16, 3 << 16, 0x4000}}, 0, 3 << 16, 0},
        {"a lower point later", {{5 << 16, 2 << 16, 0}, {9 << 16, 7 << 16, 0x4000}}, 2, 7 << 16, 0x4000},
        {"the lowest of two equal ones is the first",
         {{5 << 16, 8 << 16, 0x2000}, {9 << 16, 8 << 16, 0x6000}},
         1,
         8 << 16,
         0x2000},
    };
    for (const walk_case& k : cases) {
        SCOPED_TRACE(k.what);
        lowest_point_search = {nullptr, -1, 99, 99};
        const path_walk_point first{1 << 16, 3 << 16, 0x1234};
        EXPECT_EQ(start_lowest_point_search(&first, records), 0);
        EXPECT_EQ(lowest_point_search.first_record, records);
        EXPECT_EQ(lowest_point_search.largest_v, 3 << 16);
        EXPECT_EQ(lowest_point_search.segment, 0);
        EXPECT_EQ(lowest_point_search.position, 0) << "the first point starts its segment";
        for (size_t i = 0; i < k.later.size(); ++i)
            EXPECT_EQ(lowest_point_search_next(&k.later[i], records + (i + 1) * kRecord, kRecord), 0);
        EXPECT_EQ(lowest_point_search.segment, k.segment);
        EXPECT_EQ(lowest_point_search.largest_v, k.largest_v);
        EXPECT_EQ(lowest_point_search.position, k.position);
    }
}

} // namespace
