// Tracing a canvas's selection mask into selection paths: named masks (a lone pixel, a border-touching
// rectangle, a ring, the level 128), random masks that must render back within a pixel with their holes
// nested inside their outlines, pending outlines removed first, and name formats from the string list used
// only when they hold exactly one whole-number conversion.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Selections/frisket.h"
#include "Shapes/coverage_trace.h"
#include "support/engine_test_setup.h"
#include "support/numbered_messages.h"
#include "support/path_test_paths.h"

namespace {

using mask_fn = std::function<uint8_t(int x, int y)>; // the top byte: 0 covered, 255 not

// The fixture owns at most one canvas at a time. Tests that loop over several masks dispose each
// canvas themselves and clear the pointer, and whatever is left when a test ends or stops early
// goes in TearDown.
class CoverageTrace : public ::testing::Test {
  protected:
    // The tile library starts once for the whole test process, so the flag is static. It is set
    // only after a start without fatal failure, because the ASSERT returns first, and the next
    // test then tries again.
    void SetUp() override {
        static bool started = false;
        if (!started) {
            ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("coverage-trace"));
            started = true;
        }
    }
    // A test that disposes its canvas must also set c_ to null, or this would dispose the same
    // picture a second time.
    void TearDown() override {
        if (c_ != nullptr) dispose_picture(c_);
    }
    // Fills a new canvas row by row, with the mask value in the top byte of each pixel and the low
    // 24 bits all set. Height comes before width. An earlier canvas is not disposed here, so the
    // caller has to do that first. The null check is an EXPECT because an ASSERT cannot be used in
    // a function that returns a value.
    canvas* make(int16_t height, int16_t width, const mask_fn& top) {
        c_ = new_canvas(height, width, nullptr, 0x00FFFFFF, false);
        EXPECT_NE(c_, nullptr);
        IPictureDatabase* db = slot_database(c_->image_plane);
        std::vector<uint32_t> row(static_cast<size_t>(width));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                row[static_cast<size_t>(x)] = uint32_t(top(x, y)) << 24 | 0x00FFFFFFu;
            db->pb_put(static_cast<short>(y), 0, width, row.data());
        }
        return c_;
    }
    frisket* trace(const Rect& area) { return trace_coverage_to_friskets(c_, area); }
    // Rect runs top, left, bottom, right, so the height goes third and the width fourth.
    Rect all() const { return Rect{0, 0, c_->height, c_->width}; }
    canvas* c_ = nullptr;
};

// Gathers the direct children only; callers recurse for deeper levels. The pointers still belong
// to the tree and must not be used after its group is freed.
std::vector<frisket*> children(const frisket* f) {
    std::vector<frisket*> out;
    for_each_frisket_child(f, [&](frisket* child) { out.push_back(child); });
    return out;
}

// Even-odd over every polygon of the tree below the group: the traced area as it renders.
void count_crossings(const frisket* f, double x, double y, bool* in) {
    const std::vector<frisket_point> pts = path_test::polygon_of(f);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        // Coordinates are 16.16 fixed point, so dividing by 65536 gives pixels.
        const double x0 = pts[i].x / 65536.0, y0 = pts[i].y / 65536.0;
        const double x1 = pts[i + 1].x / 65536.0, y1 = pts[i + 1].y / 65536.0;
        // Casts a ray to the right and flips the flag at each edge it crosses. Counting an end as
        // below when its y is <= the ray's makes a shared corner count once and skips level edges,
        // so y1 - y0 is never zero here. For a rectangle from (0, 0) to (5, 4) and the point (2.5,
        // 1.5), only the edge at x = 5 lies to the right: one flip, inside.
        if ((y0 <= y) != (y1 <= y) && x0 + (y - y0) * (x1 - x0) / (y1 - y0) > x) *in = !*in;
    }
    // Holes flip the same flag as their outline. In a ring whose outer side ends at x = 17 and
    // inner side at x = 13, a ray from the middle crosses both and ends up outside again.
    for (const frisket* child : children(f))
        count_crossings(child, x, y, in);
}
// Starts at the group's children, since the group itself is only a container. One flag runs
// through all members, so an area covered by two members would count as outside.
bool traced_inside(const frisket* group, double x, double y) {
    bool in = false;
    for (const frisket* member : children(group))
        count_crossings(member, x, y, &in);
    return in;
}

// Every hole lies inside the outline it hangs under and carries the hole flag; every polygon is closed.
void expect_nested(const frisket* f, int depth) {
    const std::vector<frisket_point> pts = path_test::polygon_of(f);
    // The smallest closed polygon is a triangle, three corners plus the first one repeated. The
    // ASSERT leaves only this call; the caller goes on with the next member.
    ASSERT_GE(pts.size(), 4u);
    EXPECT_EQ(pts.front().x, pts.back().x);
    EXPECT_EQ(pts.front().y, pts.back().y);
    EXPECT_NE(f->flags & frisket_selected, 0);
    // Callers pass depth 0 for a member of the group, which is an outline and whose hole flag is
    // not looked at. Anything deeper must carry it.
    if (depth > 0) {
        EXPECT_NE(f->flags & frisket_inverted, 0) << "holes carry the hole flag";
    }
    for (const frisket* hole : children(f)) {
        // Only the outline itself, not its other holes, decides where a hole lies.
        const frisket_point first = path_test::polygon_of(hole)[0];
        bool in = false;
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            const double x0 = pts[i].x / 65536.0, y0 = pts[i].y / 65536.0;
            const double x1 = pts[i + 1].x / 65536.0, y1 = pts[i + 1].y / 65536.0;
            // The hole's first point stands for the whole hole. The nudge of 1e-7 is smaller than
            // one fixed-point step (about 1.5e-5), so the ray runs strictly between the heights
            // that corners can have and never through a corner.
            const double x = first.x / 65536.0, y = first.y / 65536.0 + 1e-7;
            if ((y0 <= y) != (y1 <= y) && x0 + (y - y0) * (x1 - x0) / (y1 - y0) > x) in = !in;
        }
        EXPECT_TRUE(in) << "a hole lies inside its outline";
        expect_nested(hole, depth + 1);
    }
}

// One mask with the tree it should trace to. The hole counts are compared sorted, so they need not
// follow the order of the members.
struct named_mask {
    const char* name;
    int16_t height, width;
    mask_fn top;
    int members;            // -1: null
    std::vector<int> holes; // per member
};

// Checks each mask twice: the shape of the tree (members, holes, nesting), then the area it
// covers, pixel by pixel.
TEST_F(CoverageTrace, NamedMasks) {
    const named_mask cases[] = {
        {"one covered pixel is a tiny diamond, dropped",
         9,
         9,
         [](int x, int y) { return uint8_t(x == 4 && y == 4 ? 0 : 255); },
         -1,
         {}},
        {"nothing covered", 9, 9, [](int, int) { return uint8_t(255); }, -1, {}},
        {"a top byte of 128 is not covered", 9, 9, [](int, int) { return uint8_t(128); }, -1, {}},
        {"a top byte of 127 is covered",
         9,
         9,
         [](int x, int y) { return uint8_t(x > 1 && y > 1 ? 127 : 255); },
         1,
         {0}},
        {"a rectangle touching the border",
         10,
         12,
         [](int x, int y) { return uint8_t(x < 5 && y < 4 ? 0 : 255); },
         1,
         {0}},
        {"the whole area", 6, 7, [](int, int) { return uint8_t(0); }, 1, {0}},
        {"a ring",
         20,
         20,
         [](int x, int y) {
             // The outer square covers pixels 3 to 16 and the inner one 7 to 12, which leaves a
             // band four pixels wide: one outline with one hole.
             const bool outer = x >= 3 && x < 17 && y >= 3 && y < 17,
                        inner = x >= 7 && x < 13 && y >= 7 && y < 13;
             return uint8_t(outer && !inner ? 0 : 255);
         },
         1,
         {1}},
        {"two squares",
         12,
         20,
         [](int x, int y) {
             // The second shape has no limit on y, so it is a strip over columns 10 to 17 that
             // touches both the top and the bottom border.
             return uint8_t((x >= 1 && x < 5 && y >= 2 && y < 7) || (x >= 10 && x < 18) ? 0 : 255);
         },
         2,
         {0, 0}},
    };
    for (const named_mask& m : cases) {
        SCOPED_TRACE(m.name);
        make(m.height, m.width, m.top);
        frisket* group = trace(all());
        // Where null is expected, a group that comes back anyway is still freed, so one failure
        // does not also leak.
        if (m.members < 0) {
            EXPECT_EQ(group, nullptr);
            if (group != nullptr) free_frisket(group);
        } else {
            ASSERT_NE(group, nullptr);
            EXPECT_TRUE(group->group);
            const std::vector<frisket*> members = children(group);
            ASSERT_EQ(members.size(), size_t(m.members));
            std::vector<int> holes;
            for (const frisket* member : members) {
                // Counts the holes directly under the outline; expect_nested looks at anything
                // deeper.
                holes.push_back(int(children(member).size()));
                expect_nested(member, 0);
            }
            std::sort(holes.begin(), holes.end());
            std::vector<int> want = m.holes;
            std::sort(want.begin(), want.end());
            EXPECT_EQ(holes, want);
            // Sampling at pixel centres keeps the points half a pixel away from the pixel borders,
            // where the contour of a hard-edged mask runs. Covered means a top byte below 128, so
            // 127 is inside and 128 outside.
            for (int y = 0; y < m.height; ++y)
                for (int x = 0; x < m.width; ++x)
                    EXPECT_EQ(traced_inside(group, x + 0.5, y + 0.5), m.top(x, y) < 128) << x << ", " << y;
            EXPECT_EQ(c_->selection_bounds.bottom, m.height)
                << "the selection bounds become the whole picture";
            EXPECT_EQ(c_->selection_bounds.right, m.width);
            free_frisket(group);
        }
        dispose_picture(c_);
        c_ = nullptr;
    }
}

TEST_F(CoverageTrace, ARectangleTouchingTheBorderClosesAlongIt) {
    make(10, 12, [](int x, int y) { return uint8_t(x < 5 && y < 4 ? 0 : 255); });
    frisket* group = trace(all());
    ASSERT_NE(group, nullptr);
    const frisket* outline = children(group).at(0);
    // The contour runs a hair outside the covered pixels, the outside samples counting as uncovered.
    EXPECT_NEAR(outline->bounds[0] / 65536.0, 0.0, 0.01);
    EXPECT_NEAR(outline->bounds[1] / 65536.0, 0.0, 0.01);
    // Unlike Rect, these bounds run left, top, right, bottom. Five covered columns give 5 at index
    // 2, and four covered rows give 4 at index 3.
    EXPECT_NEAR(outline->bounds[2] / 65536.0, 5.0, 0.01);
    EXPECT_NEAR(outline->bounds[3] / 65536.0, 4.0, 0.01);
    free_frisket(group);
}

// The rectangles are top, left, bottom, right: {8, 0, 2, 10} ends above its own top, and {0, 40,
// 10, 60} starts right of a picture ten pixels wide. The last one lies wholly within the covered
// square, so its outline has to close along the area's own border.
TEST_F(CoverageTrace, TheAreaIsClippedToThePicture) {
    const struct {
        const char* name;
        Rect area;
        bool traced;
    } cases[] = {
        {"wider than the picture", Rect{-5, -5, 100, 100}, true},
        {"empty", Rect{3, 3, 3, 8}, false},
        {"upside down", Rect{8, 0, 2, 10}, false},
        {"beyond the picture", Rect{0, 40, 10, 60}, false},
        {"a part of the covered area", Rect{2, 2, 6, 6}, true},
    };
    for (const auto& tc : cases) {
        make(10, 10, [](int x, int y) { return uint8_t(x >= 1 && x < 9 && y >= 1 && y < 9 ? 0 : 255); });
        frisket* group = trace(tc.area);
        EXPECT_EQ(group != nullptr, tc.traced) << tc.name;
        if (group != nullptr) {
            // The same clipping worked out here: {-5, -5, 100, 100} becomes {0, 0, 10, 10}. Only
            // pixels within the clipped area are compared.
            const Rect r{std::max<int16_t>(tc.area.top, 0), std::max<int16_t>(tc.area.left, 0),
                         std::min<int16_t>(tc.area.bottom, 10), std::min<int16_t>(tc.area.right, 10)};
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    EXPECT_EQ(traced_inside(group, x + 0.5, y + 0.5), x >= 1 && x < 9 && y >= 1 && y < 9)
                        << tc.name << " at " << x << ", " << y;
            free_frisket(group);
        }
        dispose_picture(c_);
        c_ = nullptr;
    }
}

// Random blobs, rings and noise, hard-edged and soft: every pixel centre more than a pixel from where the
// coverage changes lies inside the traced paths exactly when it is covered, and every hole hangs inside
// its outline.
TEST_F(CoverageTrace, RandomMasksRenderBackWithinAPixel) {
    // The fixed seed gives the same masks on every run. Adding, removing or reordering a draw
    // changes all masks after it.
    std::mt19937 random(38105);
    size_t holes = 0;
    for (int n = 0; n < 24; ++n) {
        SCOPED_TRACE(n);
        const int16_t height = int16_t(20 + random() % 50), width = int16_t(20 + random() % 60);
        std::vector<uint8_t> top(size_t(height) * width, 255);
        const int blobs = 1 + int(random() % 6);
        for (int b = 0; b < blobs; ++b) {
            const double cx = random() % width, cy = random() % height, r = 2 + random() % 15;
            const double hole = (random() % 2) ? r * 0.5 : 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                    if (d < r && d >= hole) {
                        // Soft masks carry grey edges; the level 128 still decides.
                        const double edge = std::min(r - d, hole > 0 ? d - hole : r);
                        // Odd rounds are soft: the value falls by 200 for each pixel of distance
                        // from the nearest rim. At 0.5 it is 155, not covered; at 1 it is 55,
                        // covered; the level is crossed at about 0.635, and the max stops it at 0
                        // further in. A later blob overwrites an earlier one, but leaves the
                        // pixels in its own hole as they were.
                        top[size_t(y) * width + x] = n % 2 ? uint8_t(std::max(0.0, 255 - edge * 200)) : 0;
                    }
                }
        }
        for (int k = 0; k < int(random() % 30); ++k)
            top[random() % top.size()] = uint8_t(random() % 256);
        make(height, width, [&](int x, int y) { return top[size_t(y) * width + x]; });
        frisket* group = trace(all());
        // Everything beyond the picture counts as uncovered, as it does for the tracing. A covered
        // pixel on the border therefore never has uniform neighbours and is skipped below.
        auto is_covered = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < width && y < height && top[size_t(y) * width + x] < 128;
        };
        bool any = false;
        for (uint8_t t : top)
            any = any || t < 128;
        if (group == nullptr) {
            // Only lone pixels (each dropped as too small) may trace to nothing.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (is_covered(x, y)) {
                        // Looking right and down from each covered pixel finds every pair that
                        // shares a side. Pixels that touch only at a corner are let through.
                        EXPECT_FALSE(is_covered(x + 1, y) || is_covered(x, y + 1)) << x << ", " << y;
                    }
            dispose_picture(c_);
            c_ = nullptr;
            continue;
        }
        for (const frisket* member : children(group)) {
            expect_nested(member, 0);
            holes += children(member).size();
        }
        int checked = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // A pixel is compared only if its whole 3 by 3 neighbourhood has the same
                // coverage. Nearer to a change the smoothed contour may pass on either side of the
                // centre.
                bool uniform = true;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        uniform = uniform && is_covered(x + dx, y + dy) == is_covered(x, y);
                if (!uniform) continue;
                ++checked;
                EXPECT_EQ(traced_inside(group, x + 0.5, y + 0.5), is_covered(x, y)) << x << ", " << y;
            }
        // Guards against a round in which no pixel qualified and the comparison proved nothing.
        EXPECT_GT(checked, 0);
        free_frisket(group);
        dispose_picture(c_);
        c_ = nullptr;
    }
    EXPECT_GT(holes, 0u) << "the rings gave holes to nest";
}

TEST_F(CoverageTrace, PendingOutlinesAreRemovedFirst) {
    make(10, 10, [](int x, int y) { return uint8_t(x >= 2 && x < 8 && y >= 2 && y < 8 ? 0 : 255); });
    // A null next pointer means the canvas's list was never set up, and inserting needs a valid
    // head.
    if (c_->friskets.next == nullptr) list_init(&c_->friskets);
    frisket* kept = path_test::square_path(1, 1, 3, 3);
    frisket* pending = path_test::square_path(4, 4, 6, 6);
    pending->flags |= frisket_outline_pending;
    frisket* group = new_frisket();
    group->group = 1;
    frisket* pending_member = path_test::square_path(0, 0, 2, 2);
    pending_member->flags |= frisket_outline_pending;
    // Inserting after the head's prev node appends to the circular list. A group keeps its members
    // in the same holes list that an outline uses for its holes. The cast relies on the list node
    // being at the start of a frisket.
    list_insert_after(group->holes.prev, reinterpret_cast<list_node*>(pending_member));
    for (frisket* f : {kept, pending, group})
        list_insert_after(c_->friskets.prev, reinterpret_cast<list_node*>(f));
    frisket* traced = trace(all());
    ASSERT_NE(traced, nullptr);
    std::vector<frisket*> left;
    for_each_frisket_in_list(&c_->friskets, [&](frisket* f) { left.push_back(f); });
    // Three entries went in. The pending square is removed directly, and the group goes because
    // its only member was pending. The new tracing is not in this list either, so it is freed on
    // its own below.
    ASSERT_EQ(left.size(), 1u) << "the pending path goes, and the group it emptied";
    EXPECT_EQ(left[0], kept);
    free_frisket(traced);
    free_frisket_list(&c_->friskets);
}

// Memory refused at each allocation of a tracing in turn: the tracing gives what it could make, whole
// outlines only, and says when outlines were lost; nothing leaks.
TEST_F(CoverageTrace, RefusedMemoryLosesOutlinesNotTheTracing) {
    const std::string strings = std::filesystem::temp_directory_path().string() + "/coverage-trace-messages-" +
                                std::to_string(::getpid()) + ".rsrc";
    int lost = 0;
    for (int32_t fail_at = 1; fail_at <= 12; ++fail_at) {
        SCOPED_TRACE(fail_at);
        make(24, 30, [](int x, int y) {
            // A ring three pixels wide with one hole, beside a solid block of 9 by 16 pixels. A
            // tracing that loses nothing has two members.
            const bool ring = x >= 2 && x < 14 && y >= 2 && y < 14 && !(x >= 5 && x < 11 && y >= 5 && y < 11);
            return uint8_t(ring || (x >= 18 && x < 27 && y >= 4 && y < 20) ? 0 : 255);
        });
        frisket* group = nullptr;
        const int shown = numbered_messages::shown_by(strings, [&] {
            // The countdown is armed only around the tracing, so building the canvas and freeing
            // the results are not hit by a refusal.
            set_memory_fail_countdown(fail_at);
            group = trace(all());
            set_memory_fail_countdown(0);
        });
        if (shown == 296) ++lost;
        EXPECT_TRUE(shown == 0 || shown == 296 || shown == numbered_messages::kNoSingleMessage) << shown;
        // A null group is accepted, as an early refusal can leave nothing to return. Any outline
        // that does come back has to be whole and properly nested.
        if (group != nullptr) {
            for (const frisket* member : children(group))
                expect_nested(member, 0);
            EXPECT_LE(children(group).size(), 2u);
            free_frisket(group);
        }
        dispose_picture(c_);
        c_ = nullptr;
    }
    std::filesystem::remove(strings);
    EXPECT_GT(lost, 0) << "some refusal cost an outline and said so";
}

// A string list of the program's messages in a resource file of the test's own, searched first.
class CoverageTraceNames : public CoverageTrace {
  protected:
    // Writes a string list: a two-byte count, high byte first, then each text behind a length
    // byte. Indexes not given become empty strings, so items 297 and 302 make a list of 302 (bytes
    // 1 and 46). A text may have at most 255 characters to fit its length byte. The file of an
    // earlier call must be closed by then, because it is deleted and created again.
    void add_messages(const std::vector<std::pair<int, std::string>>& items) {
        const std::string path = std::filesystem::temp_directory_path().string() + "/coverage-trace-names-" +
                                 std::to_string(::getpid()) + ".rsrc";
        std::filesystem::remove(path);
        ASSERT_EQ(create_resource_file_path(path, 0x72737263, 0x3f3f3f3f), 0);
        ref_ = open_resource_file_path(path, 3);
        ASSERT_GT(ref_, 0);
        int count = 0;
        for (const auto& [index, text] : items)
            count = std::max(count, index);
        std::vector<uint8_t> data{uint8_t(count >> 8), uint8_t(count)};
        for (int i = 1; i <= count; ++i) {
            std::string text;
            for (const auto& [index, t] : items)
                if (index == i) text = t;
            data.push_back(uint8_t(text.size()));
            data.insert(data.end(), text.begin(), text.end());
        }
        Handle h = NewHandle(int32_t(data.size()));
        std::memcpy(*h, data.data(), data.size());
        const unsigned char name[] = "\x00";
        AddResource(h, 0x53545223, 1, name); // 'STR#'
        // Once added, the handle belongs to the resource file, so it is written first and then
        // released through the resource calls rather than disposed directly.
        write_resource(h);
        release_resource(h);
        path_ = path;
    }
    // Closes the file before deleting it, then calls the base version, which this override would
    // otherwise replace and leave the canvas undisposed. A ref_ of -1 means the test has already
    // closed the file.
    void TearDown() override {
        if (ref_ > 0) close_resource_file(ref_);
        if (!path_.empty()) std::filesystem::remove(path_);
        CoverageTrace::TearDown();
    }
    int16_t ref_ = -1;
    std::string path_;
};

// Names are length-prefixed: the first byte holds the count and the text starts at the second.
std::string text_of(const unsigned char* p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// The group takes number 7 and its outline 8. Each format is judged on its own, and a rejected one
// falls back to the built-in name. "Edge %d%n" is refused although it holds a whole number,
// because of the second conversion. Names keep 63 characters: "%090d" gives 89 zeros and an 8, so
// the cut leaves only zeros.
TEST_F(CoverageTraceNames, NameFormatsNeedExactlyOneWholeNumber) {
    const struct {
        const char* name;
        std::string group_format, outline_format;
        std::string group_name, outline_name; // with the counter at 7
    } cases[] = {
        {"single numbers", "Area %d", "Edge %03d", "Area 7", "Edge 008"},
        {"a text conversion", "%s", "Edge %s %s", "Selection Paths 7", "Path 8"},
        {"two numbers", "%d and %d", "%d%d", "Selection Paths 7", "Path 8"},
        {"a write conversion", "%n", "Edge %d%n", "Selection Paths 7", "Path 8"},
        {"a long result is cut to the name", "%d" + std::string(200, 'x'), "%090d",
         "7" + std::string(62, 'x'), std::string(63, '0')},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        add_messages({{297, tc.outline_format}, {302, tc.group_format}});
        make(10, 10, [](int x, int y) { return uint8_t(x >= 2 && x < 8 && y >= 2 && y < 8 ? 0 : 255); });
        // The counter is shared by all tracings, so it is set again for each case to keep the
        // expected numbers independent of earlier ones.
        frisket_name_counter = 7;
        frisket* group = trace(all());
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(text_of(group->name), tc.group_name);
        EXPECT_EQ(text_of(children(group).at(0)->name), tc.outline_name);
        free_frisket(group);
        dispose_picture(c_);
        c_ = nullptr;
        // The next case deletes and rebuilds the file at the same path, so this one is closed
        // first. Clearing ref_ keeps TearDown from closing it again.
        close_resource_file(ref_);
        ref_ = -1;
    }
}

} // namespace
