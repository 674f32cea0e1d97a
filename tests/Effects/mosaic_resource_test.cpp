// The mosaic's stored form: written and read back whole, the empty form's bytes, a version 1 resource
// whose tiles share one style, and damaged resources (every cut, counts out of range, unknown markers)
// refused with message 558 and nothing added.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Controls/alerts.h"
#include "Effects/mosaic_resource.h"
#include "Effects/mosaic_tile_store.h"
#include "Effects/tile_rasteriser.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "support/engine_test_setup.h"
#include "support/mosaic_tiles.h"
#include "support/numbered_messages.h"

using namespace mosaictest;

namespace {

// Corners compared as pairs of numbers.
std::vector<std::pair<int32_t, int32_t>> pairs(const tile_polygon* p) {
    // Bounds and count are left out, so two polygons compare equal when their corners agree in
    // number, order and position.
    std::vector<std::pair<int32_t, int32_t>> out;
    for (LongPoint c : corners_of(p))
        out.emplace_back(c.h, c.v);
    return out;
}

using bytes = std::vector<uint8_t>;

// Appends the high byte first; the casts keep the low 8 bits, so -1 becomes ff ff and counts and
// markers share one helper.
void be16(bytes& b, int32_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
// The shift must be signed: it runs 24, 16, 8, 0 and the loop ends when it reaches -8.
void be32(bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(uint8_t(v >> s));
}

// An empty vector gives a handle of size 0 and skips the copy, which the "cut at 0" case relies
// on. The caller frees the handle.
Handle handle_of(const bytes& b) {
    Handle h = NewHandle(int32_t(b.size()));
    if (h != nullptr && !b.empty()) std::memcpy(*h, b.data(), b.size());
    return h;
}
// Copies the contents out, so the result outlives the handle, which the caller still has to free.
bytes bytes_of(Handle h) {
    const auto* p = reinterpret_cast<const uint8_t*>(*h);
    return bytes(p, p + get_handle_size(h));
}

// Gives each test a fresh 30 by 40 canvas, made current, and helpers to add tiles and to read
// bytes into a second canvas.
class MosaicResource : public ::testing::Test {
  protected:
    canvas* c = nullptr;
    void SetUp() override {
        static bool library = false;
        // The library is started once for the whole process. A failed start returns before the
        // flag is set, so the next test tries again.
        if (!library) {
            ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("mosaicresource"));
            library = true;
        }
        ASSERT_NO_FATAL_FAILURE(ensure_store());
        set_alerts_silenced(true);
        c = fresh();
        current_canvas = c;
    }
    // The current canvas is cleared before the picture goes, so the global does not point at a
    // disposed canvas.
    void TearDown() override {
        set_alerts_silenced(false);
        current_canvas = nullptr;
        if (c != nullptr) dispose_picture(c);
    }
    static canvas* fresh() { return new_canvas(30, 40, nullptr, 0x00ffffff, false); }
    mosaic_tile* add_tile(uint32_t colour, int16_t style, std::initializer_list<LongPoint> visible,
                          std::initializer_list<LongPoint> reserved) {
        mosaic_tile* t = new_mosaic_tile();
        t->colour = colour;
        t->style = style;
        t->visible = polygon(visible);
        t->reserved = polygon(reserved);
        // The list is a ring, so inserting after the head's predecessor appends; tiles are
        // therefore walked in the order they were added.
        list_insert_after(mosaic_tile_list(c)->prev, as_node(t));
        return t;
    }
    // Reads the bytes into a new canvas; the canvas is the caller's.
    static canvas* read_into(const bytes& b, bool* ok) {
        // The canvas comes back even when the read failed, so callers can check that nothing was
        // added and must dispose of it either way.
        canvas* d = fresh();
        Handle h = handle_of(b);
        *ok = read_mosaic_resource(d, h, 0);
        free_handle(h);
        return d;
    }
};

// The eight bytes are the marker ff fe (-2), a two-byte style count and a four-byte tile count,
// both zero here.
TEST_F(MosaicResource, AnEmptyMosaicIsEightBytes) {
    Handle h = write_mosaic_resource(c);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(bytes_of(h), (bytes{0xff, 0xfe, 0, 0, 0, 0, 0, 0}));
    free_handle(h);
}

TEST_F(MosaicResource, StylesAndTilesComeBackWhole) {
    const tile_style_values& d = mosaic_tile_defaults;
    const int16_t one = find_or_add_tile_style(c, nullptr, d.width, d.length, d.pressure, d.grout,
                                               d.random_cut, d.random_width, d.random_length, d.random_grout);
    const int16_t two = find_or_add_tile_style(c, nullptr, 1, 2, 3, 4, 5, 6, 7, -8);
    // The flag is set on the source tile only to show that it is not stored: the tile read back
    // must have flags 0.
    add_tile(0x112233, one, {{1, 1}, {9, 1}, {9, 5}, {1, 5}}, {{-1, -1}, {11, -1}, {11, 7}, {-1, 7}})->flags =
        1;
    add_tile(0x445566, two, {{20, 2}, {30, 2}, {25, 9}}, {{18, 0}, {32, 0}, {25, 12}});
    add_tile(0x778899, 77, {{3, 20}, {8, 20}}, {{2, 19}}); // a style that names none stays as it is
    Handle h = write_mosaic_resource(c);
    ASSERT_NE(h, nullptr);
    // A style takes 34 bytes: a two-byte id and eight four-byte values. A tile takes 10 bytes plus
    // 8 per corner, so 4 + 4, 3 + 3 and 2 + 1 corners give 64, 48 and 24. The total is 242.
    EXPECT_EQ(get_handle_size(h), 8 + 2 * 34 + (10 + 64) + (10 + 48) + (10 + 24));
    const bytes stored = bytes_of(h);
    free_handle(h);

    bool ok = false;
    canvas* d2 = read_into(stored, &ok);
    // Disposes of the second canvas on every way out, including the early return of a failed
    // ASSERT.
    const struct disposer {
        canvas* c;
        ~disposer() { dispose_picture(c); }
    } holder{d2};
    ASSERT_TRUE(ok);
    const std::vector<mosaic_tile*> a = [&] {
        std::vector<mosaic_tile*> v;
        for (list_node* n = mosaic_tile_list(c)->next; n != mosaic_tile_list(c); n = n->next)
            v.push_back(reinterpret_cast<mosaic_tile*>(n));
        return v;
    }();
    std::vector<mosaic_tile*> b;
    for (list_node* n = mosaic_tile_list(d2)->next; n != mosaic_tile_list(d2); n = n->next)
        b.push_back(reinterpret_cast<mosaic_tile*>(n));
    // The loop below indexes b by positions in a, so a difference in size has to stop the test
    // here.
    ASSERT_EQ(b.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b[i]->colour, a[i]->colour);
        EXPECT_EQ(b[i]->style, a[i]->style);
        EXPECT_EQ(b[i]->flags, 0);
        EXPECT_EQ(pairs(b[i]->visible), pairs(a[i]->visible));
        EXPECT_EQ(pairs(b[i]->reserved), pairs(a[i]->reserved));
        // The stored size has no room for bounds, so equal bounds mean that reading worked them
        // out again from the corners.
        EXPECT_EQ(std::memcmp(&b[i]->visible->bounds, &a[i]->visible->bounds, sizeof(LongRect)), 0);
        EXPECT_EQ(std::memcmp(&b[i]->reserved->bounds, &a[i]->reserved->bounds, sizeof(LongRect)), 0);
    }
    list_node* sa = mosaic_style_list(c);
    list_node* sb = mosaic_style_list(d2);
    ASSERT_EQ(list_count(sb), 2u);
    // Both rings are walked in step but only the first ends the loop; the count checked above
    // keeps n off the second ring's head while m passes the two styles.
    for (list_node *m = sa->next, *n = sb->next; m != sa; m = m->next, n = n->next) {
        const auto* x = reinterpret_cast<const tile_style*>(m);
        const auto* y = reinterpret_cast<const tile_style*>(n);
        EXPECT_EQ(y->id, x->id);
        EXPECT_EQ(std::memcmp(&y->values, &x->values, sizeof(tile_style_values)), 0);
    }
    EXPECT_TRUE(database_is_valid(d2->spare_plane)) << "a document with tiles gets its coverage plane";
    // Writing the copy again must give identical bytes, which also pins the order of styles and
    // tiles and their ids.
    Handle again = write_mosaic_resource(d2);
    EXPECT_EQ(bytes_of(again), stored);
    free_handle(again);
}

// A version 1 tile carries its eight style values itself instead of a style id. With 3 + 4 corners
// it takes 4 + 32 + 4 + 56 = 96 bytes. Corner i lies at x = 3i, with y alternating between 0 and
// 5.
bytes version1_tile(uint32_t colour, const tile_style_values& v, int16_t p, int16_t q) {
    bytes b;
    be32(b, colour);
    for (Fixed f : {v.width, v.length, v.pressure, v.grout, v.random_cut, v.random_width, v.random_length,
                    v.random_grout})
        be32(b, uint32_t(f));
    be16(b, p);
    be16(b, q);
    for (int i = 0; i < p + q; ++i) {
        be32(b, uint32_t((i * 3) << 16));
        be32(b, uint32_t((i % 2 * 5) << 16));
    }
    return b;
}

TEST_F(MosaicResource, AVersionOneResourceSharesAStyleBetweenEqualTiles) {
    const tile_style_values v{10 << 16, 8 << 16, 0x8000, 2 << 16, 1, 2, 3, 4};
    bytes b;
    // Marker -1 is followed directly by the four-byte tile count; this form has no style count.
    be16(b, -1);
    be32(b, 3);
    for (uint32_t colour : {0x010203u, 0x040506u}) {
        const bytes t = version1_tile(colour, v, 3, 4);
        b.insert(b.end(), t.begin(), t.end());
    }
    // One differing value out of eight is enough to need a second style.
    tile_style_values other = v;
    other.random_grout = 9;
    const bytes t = version1_tile(0x070809, other, 2, 1);
    b.insert(b.end(), t.begin(), t.end());
    bool ok = false;
    canvas* d = read_into(b, &ok);
    const struct disposer {
        canvas* c;
        ~disposer() { dispose_picture(c); }
    } holder{d};
    ASSERT_TRUE(ok);
    std::vector<const mosaic_tile*> tiles;
    for (list_node* n = mosaic_tile_list(d)->next; n != mosaic_tile_list(d); n = n->next)
        tiles.push_back(reinterpret_cast<const mosaic_tile*>(n));
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0]->style, tiles[1]->style);
    EXPECT_NE(tiles[2]->style, tiles[0]->style);
    EXPECT_EQ(list_count(mosaic_style_list(d)), 2u);
    EXPECT_EQ(tiles[1]->colour, 0x040506u);
    EXPECT_EQ(tiles[2]->visible->count, 2);
    EXPECT_EQ(tiles[2]->reserved->count, 1);
    // Reserved corners follow the three visible ones, so the first of them is corner 3, at x = 3 x
    // 3 = 9.
    EXPECT_EQ(corners_of(tiles[0]->reserved)[0].h, 9 << 16);
}

// Every cut of a good resource, and resources whose counts the data cannot hold: nothing is added.
TEST_F(MosaicResource, DamagedResourcesAreRefusedAndChangeNothing) {
    const tile_style_values& d = mosaic_tile_defaults;
    const int16_t s = find_or_add_tile_style(c, nullptr, d.width, d.length, d.pressure, d.grout, d.random_cut,
                                             d.random_width, d.random_length, d.random_grout);
    add_tile(0x112233, s, {{1, 1}, {9, 1}, {9, 5}, {1, 5}}, {{-1, -1}, {11, -1}, {11, 7}});
    add_tile(0x445566, s, {{20, 2}, {30, 2}, {25, 9}}, {{18, 0}, {32, 0}, {25, 12}});
    Handle h = write_mosaic_resource(c);
    const bytes good = bytes_of(h);
    free_handle(h);

    std::vector<std::pair<std::string, bytes>> cases;
    // The good resource has 8 + 34 + 66 + 58 = 166 bytes, giving cuts of 0 to 165 bytes. The cut
    // at 108 ends exactly after the first tile and must still fail, since the header announces
    // two.
    for (size_t n = 0; n < good.size(); ++n)
        cases.emplace_back("cut at " + std::to_string(n), bytes(good.begin(), good.begin() + long(n)));
    // Overwrites bytes in a copy without changing its length, so these cases differ from the good
    // resource only in the value named.
    auto with = [&](size_t at, std::initializer_list<uint8_t> v) {
        bytes b = good;
        std::copy(v.begin(), v.end(), b.begin() + long(at));
        return b;
    };
    // The first tile starts at 42, behind the header and one style; its visible count lies at 48
    // and its reserved count at 50.
    const size_t first_tile = 8 + 34;
    const std::string strings = std::string(GESSARY_BUILD_DIR) + "/mosaic_resource_messages.rsr";
    cases.emplace_back("marker -3", with(0, {0xff, 0xfd}));
    cases.emplace_back("marker 0", with(0, {0, 0}));
    cases.emplace_back("a style more than stored", with(2, {0, 2}));
    cases.emplace_back("a negative style count", with(2, {0x80, 0}));
    cases.emplace_back("a tile more than stored", with(4, {0, 0, 0, 3}));
    cases.emplace_back("a negative tile count", with(4, {0xff, 0xff, 0xff, 0xff}));
    cases.emplace_back("one visible corner", with(first_tile + 6, {0, 1}));
    cases.emplace_back("no reserved corner", with(first_tile + 8, {0, 0}));
    cases.emplace_back("1001 visible corners", with(first_tile + 6, {0x03, 0xe9}));
    cases.emplace_back("1001 reserved corners", with(first_tile + 8, {0x03, 0xe9}));
    // With 5 visible corners the first tile would end at 42 + 10 + 64 = 116, eight bytes into the
    // second, so what follows is misread and not merely missing.
    cases.emplace_back("a corner more than stored", with(first_tile + 6, {0, 5}));
    for (const auto& [name, b] : cases) {
        SCOPED_TRACE(name);
        // Starts as true, so the false expected below can only come from the read.
        bool ok = true;
        canvas* d2 = nullptr;
        const int shown = numbered_messages::shown_by(strings, [&] { d2 = read_into(b, &ok); });
        EXPECT_FALSE(ok);
        EXPECT_TRUE(list_is_empty(mosaic_tile_list(d2)));
        EXPECT_TRUE(list_is_empty(mosaic_style_list(d2)));
        EXPECT_EQ(shown, 558);
        dispose_picture(d2);
    }
}

} // namespace
