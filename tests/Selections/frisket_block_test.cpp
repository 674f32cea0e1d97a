// Frisket blocks: the stored layout, round trips of polygons, names, groups and curve points, the older
// record layout, and damaged blocks that must be refused without reading past the block.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Selections/frisket.h"
#include "Selections/frisket_block.h"
#include "support/path_test_paths.h"

namespace {

using Words = std::vector<uint32_t>;

// Builds a frisket whose outline is the given corners. pts is taken by value because the closing
// copy of the first corner is appended to it, and it must hold at least one corner. The caller
// owns the result until it goes into a list or is freed.
frisket* polygon(std::vector<frisket_point> pts, uint16_t flags = 0, const char* name = nullptr) {
    frisket* f = new_frisket();
    f->flags = flags;
    // The count is taken before the closing corner is added, so four corners give point_count 4
    // but five stored entries. Counting afterwards would put every reader of the points off by
    // one.
    f->point_count = static_cast<int16_t>(pts.size());
    pts.push_back(pts.front());
    f->points = NewHandle(static_cast<int32_t>(pts.size() * sizeof(frisket_point)));
    std::memcpy(*f->points, pts.data(), pts.size() * sizeof(frisket_point));
    if (name) {
        // The name is a length byte followed by its characters, without a terminator, so it can't
        // be longer than 255 characters.
        f->name[0] = static_cast<unsigned char>(std::strlen(name));
        std::memcpy(f->name + 1, name, f->name[0]);
    }
    return f;
}

// Corners run left-top, right-top, right-bottom, left-bottom, all in 16.16 fixed point. Neither
// this helper nor polygon sets the bounds, which is why the tests below check bounds on the
// friskets read back.
frisket* rectangle(Fixed l, Fixed t, Fixed r, Fixed b, uint16_t flags = 0, const char* name = nullptr) {
    return polygon({{l, t}, {r, t}, {r, b}, {l, b}}, flags, name);
}

// Owns every frisket added to it and frees them when it goes out of scope, so a test must not free
// a listed frisket itself. The head is a bare node of a circular list, not a frisket.
struct frisket_list {
    list_node head;
    frisket_list() { list_init(&head); }
    ~frisket_list() { free_frisket_list(&head); }
    // Inserting after the head's previous node appends at the tail, so items() returns the
    // friskets in the order they were added.
    void add(frisket* f) { list_insert_after(head.prev, as_node(f)); }
    std::vector<frisket*> items() const {
        std::vector<frisket*> out;
        // The walk ends when it comes back to the head. Each node is cast straight to its frisket,
        // which works only while the links sit at the very start of the frisket.
        for (list_node* n = head.next; n != &head; n = n->next)
            out.push_back(reinterpret_cast<frisket*>(n));
        return out;
    }
};

// Takes over a block and frees it at the end of the scope. word takes a byte offset, not a word
// index: word(12) is the fourth word, copied out in the machine's own byte order.
struct handle_holder {
    Handle h;
    explicit handle_holder(Handle block) : h(block) {}
    ~handle_holder() { free_handle(h); }
    int32_t size() const { return get_handle_size(h); }
    uint32_t word(int32_t at) const {
        uint32_t v;
        std::memcpy(&v, *h + at, 4);
        return v;
    }
};

std::vector<std::pair<Fixed, Fixed>> points_of(const frisket* f) {
    const auto* p = reinterpret_cast<const frisket_point*>(*f->points);
    std::vector<std::pair<Fixed, Fixed>> out;
    // The bound is inclusive so that the closing entry is compared too.
    for (int i = 0; i <= f->point_count; ++i)
        out.emplace_back(p[i].x, p[i].y);
    return out;
}

// The 80 bytes are 12 for the code, the count and one record offset, 28 for the record header, and
// 40 for five points of 8 bytes each. The record therefore starts at 12 and its points at 12 + 28
// = 40.
TEST(FrisketBlocks, ARectangleGivesTheEightyByteLayoutAndReadsBack) {
    frisket_list list;
    list.add(rectangle(1 << 16, 2 << 16, 9 << 16, 7 << 16, frisket_winding | frisket_marked));
    handle_holder block(write_frisket_list_block(&list.head, 0, false));
    ASSERT_NE(block.h, nullptr);
    EXPECT_EQ(block.size(), 80);
    EXPECT_EQ(block.word(0), kFrisketBlockCode);
    EXPECT_EQ(block.word(4), 1u);
    EXPECT_EQ(block.word(8), 12u);
    EXPECT_EQ(block.word(12), 5u) << "point_count + 1 entries";
    EXPECT_EQ(block.word(16), 40u) << "point data right after the 28-byte record header";
    EXPECT_EQ(block.word(20), 0x00800000u) << "winding kept, the marked bit never stored";

    frisket_list back;
    ASSERT_TRUE(read_frisket_list_block(&back.head, block.h, false, nullptr));
    ASSERT_EQ(back.items().size(), 1u);
    frisket* f = back.items()[0];
    EXPECT_EQ(f->flags, frisket_winding);
    EXPECT_EQ(points_of(f), points_of(list.items()[0]));
    // Bounds are ordered left, top, right, bottom.
    EXPECT_EQ(f->bounds[0], 1 << 16);
    EXPECT_EQ(f->bounds[1], 2 << 16);
    EXPECT_EQ(f->bounds[2], 9 << 16);
    EXPECT_EQ(f->bounds[3], 7 << 16);
}

// The name lies between the record header and the points. Its length byte and five characters make
// 6 bytes, rounded up to two whole words, so the block is 88 bytes long.
TEST(FrisketBlocks, NamesAreStoredWordReversedAndReadInOrder) {
    frisket* f = rectangle(0, 0, 4 << 16, 4 << 16, 0, "Tulip");
    f->opacity = 0x8000;
    f->feather_radius = 3 << 16;
    f->grouplevel = -2;
    handle_holder block(write_frisket_block(f, false));
    ASSERT_NE(block.h, nullptr);
    EXPECT_EQ(block.size(), 12 + 28 + 8 + 40) << "a 5-character name takes 8 bytes";
    // This bit of the flags word tells that a name follows the header; the damaged name case below
    // sets the same bit.
    EXPECT_NE(block.word(20) & 0x40000000u, 0u);
    // Stored big-endian, the words read "\x05Tul" "ip\0\0".
    const uint8_t* name = reinterpret_cast<const uint8_t*>(*block.h) + 40;
    EXPECT_EQ((std::vector<uint8_t>(name, name + 8)),
              (std::vector<uint8_t>{'l', 'u', 'T', 5, 0, 0, 'p', 'i'}));

    frisket* back = read_frisket_block(block.h);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(pstring_text(back->name), "Tulip");
    EXPECT_EQ(back->opacity, 0x8000);
    EXPECT_EQ(back->feather_radius, 3 << 16);
    EXPECT_EQ(back->grouplevel, -2);
    free_frisket(back);
    free_frisket(f);
}

TEST(FrisketBlocks, GroupsKeepTheirMembersAndTheMaskChoosesFriskets) {
    frisket_list list;
    frisket* group = new_frisket();
    group->group = 1;
    group->flags = frisket_selected;
    frisket* outer = rectangle(0, 0, 10 << 16, 10 << 16);
    // One list serves two purposes: under a polygon it carries the holes, under a group the
    // members.
    list_insert_after(outer->holes.prev, as_node(rectangle(2 << 16, 2 << 16, 4 << 16, 4 << 16)));
    list_insert_after(group->holes.prev, as_node(outer));
    list_insert_after(group->holes.prev, as_node(rectangle(20 << 16, 1 << 16, 30 << 16, 5 << 16)));
    list.add(group);
    list.add(rectangle(0, 0, 1 << 16, 1 << 16, frisket_marked));
    list.add(rectangle(0, 0, 2 << 16, 2 << 16, frisket_inverted));

    // A mask of 0 writes every frisket, whatever its flags.
    handle_holder all(write_frisket_list_block(&list.head, 0, false));
    frisket_list back;
    ASSERT_TRUE(read_frisket_list_block(&back.head, all.h, false, nullptr));
    ASSERT_EQ(back.items().size(), 3u);
    frisket* g = back.items()[0];
    EXPECT_EQ(g->group, 1);
    EXPECT_EQ(g->points, nullptr) << "a group owns no points";
    ASSERT_EQ(list_count(&g->holes), 2);
    frisket* o = reinterpret_cast<frisket*>(g->holes.next);
    EXPECT_EQ(list_count(&o->holes), 1);
    // The right edge at 30 comes from the second member, as the first one ends at 10.
    EXPECT_EQ(g->bounds[2], 30 << 16) << "a group's bounds cover its members";
    EXPECT_EQ(back.items()[2]->flags, frisket_inverted);

    // Selected or marked only.
    handle_holder some(write_frisket_list_block(&list.head, frisket_selected | frisket_marked, false));
    // The count covers the top level only: the selected group and the marked rectangle. The
    // group's members are not counted, and the inverted rectangle matches neither bit.
    EXPECT_EQ(some.word(4), 2u);
    frisket_list marked;
    // Reading with true sets both flags on each frisket, even though the group was only selected
    // and the rectangle only marked when written.
    ASSERT_TRUE(read_frisket_list_block(&marked.head, some.h, true, nullptr));
    for (frisket* f : marked.items())
        EXPECT_EQ(f->flags & (frisket_selected | frisket_marked), frisket_selected | frisket_marked);
}

TEST(FrisketBlocks, CurvePointsWithOmittedPolygonKeepTheCurvesAndRebuildThePolygon) {
    frisket* f = rectangle(0, 0, 4 << 16, 4 << 16, frisket_control_points);
    f->cpoint_count = 2;
    f->cpoints = NewHandle(2 * 28);
    // Two curve points of seven words each get fourteen different values, so the byte comparison
    // below notices any word that moves. Words 1 and 2 of the first point, 1000 and 2000, are the
    // anchor expected at the end.
    for (int i = 0; i < 14; ++i)
        reinterpret_cast<int32_t*>(*f->cpoints)[i] = i * 1000;
    handle_holder block(write_frisket_block(f, true));
    EXPECT_EQ(block.word(12), 0u) << "no point entries";
    EXPECT_EQ(block.size(), 12 + 28 + 2 * 28);
    frisket* back = read_frisket_block(block.h);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->cpoint_count, 2);
    EXPECT_EQ(std::memcmp(*back->cpoints, *f->cpoints, 56), 0);
    // The polygon comes back flattened from the curve path, closed on its first point.
    ASSERT_GT(back->point_count, 0);
    ASSERT_NE(back->points, nullptr);
    const auto* p = reinterpret_cast<const frisket_point*>(*back->points);
    EXPECT_EQ(p[0].x, 1000) << "the first anchor";
    EXPECT_EQ(p[0].y, 2000);
    // Index point_count is the closing entry, one past the last distinct corner.
    EXPECT_EQ(p[back->point_count].x, p[0].x);
    EXPECT_EQ(p[back->point_count].y, p[0].y);
    EXPECT_EQ(back->flags & frisket_control_points, 0) << "the polygon is up to date";
    free_frisket(back);
    free_frisket(f);
}

// The control points flag marks a polygon that is behind its curve path. Both rows must store the
// rebuilt polygon; they differ in whether the source frisket still carries the flag after the
// write.
TEST(FrisketBlocks, StalePolygonsAreRebuiltBeforeWriting) {
    struct row {
        const char* what;
        uint16_t mask;
        bool keeps_flags;
    };
    const row rows[] = {{"every frisket: its flags are put back", 0, true},
                        {"selected ones: the flags stay as rebuilt", frisket_selected, false}};
    for (const row& r : rows) {
        frisket_list list;
        // The polygon says 0..1 while the curve path says 5..9.
        frisket* f = rectangle(0, 0, 1 << 16, 1 << 16, frisket_control_points | frisket_selected);
        frisket* curve = path_test::square_path(5, 5, 9, 9);
        path_test::set_segments(f, path_test::segments_of(curve));
        free_frisket(curve);
        list.add(f);
        handle_holder block(write_frisket_list_block(&list.head, r.mask, false));
        // The square flattens to four corners plus the closing entry.
        EXPECT_EQ(block.word(12), 5u) << r.what;
        EXPECT_EQ((f->flags & frisket_control_points) != 0, r.keeps_flags) << r.what;
        frisket_list back;
        ASSERT_TRUE(read_frisket_list_block(&back.head, block.h, false, nullptr)) << r.what;
        const frisket* b = back.items().front();
        EXPECT_EQ(b->bounds[0], 5 << 16) << r.what;
        EXPECT_EQ(b->bounds[3], 9 << 16) << r.what;
    }
}

// This record header has only three words: the entry count 4, the point offset 24 and an empty
// flags word. Points start at 12 + 12 = 24 and fill the block to its end at 56, so there are no
// stored fields for opacity, curve points or name.
TEST(FrisketBlocks, OlderRecordsTakeTheDefaultName) {
    // Record at 12: one point entry pair of a triangle, point data right after the (empty) child table.
    Words w = {kFrisketBlockCode, 1, 12, 4, 24, 0, 0, 0, 1 << 16, 0, 0, 1 << 16, 0, 0};
    Handle h = NewHandle(static_cast<int32_t>(w.size() * 4));
    std::memcpy(*h, w.data(), w.size() * 4);
    handle_holder block(h);
    frisket_list back;
    // The hex escape stops at P because P is no hex digit. A name starting with a letter from A to
    // F would be swallowed into the length byte.
    const unsigned char name[] = "\x04Path";
    ASSERT_TRUE(read_frisket_list_block(&back.head, block.h, false, name));
    frisket* f = back.items()[0];
    EXPECT_EQ(f->point_count, 3);
    EXPECT_EQ(f->opacity, 0);
    EXPECT_EQ(f->cpoint_count, 0);
    EXPECT_EQ(pstring_text(f->name), "Path");
}

TEST(FrisketBlocks, DamagedBlocksAreRefusedWithoutReadingPastThem) {
    struct Case {
        const char* what;
        Words words;
        bool beeps;
    };
    // The own-parent row lists offset 12 as its child, which is the record itself, so following it
    // would never end. In the name row the length is the top byte of the last word, 255, with
    // nothing stored behind it.
    const Case cases[] = {
        {"wrong code", {0x12345678, 1, 12}, true},
        {"offset table past the end", {kFrisketBlockCode, 5, 12}, false},
        {"record past the end", {kFrisketBlockCode, 1, 400}, false},
        {"points past the end", {kFrisketBlockCode, 1, 12, 1000, 40, 0, 0, 0, 0, 0}, false},
        {"a child that is its own parent",
         {kFrisketBlockCode, 1, 12, 0, 44, 0x10000001, 12, 0, 0, 0, 0},
         false},
        {"a name longer than the record",
         {kFrisketBlockCode, 1, 12, 0, 40, 0x40000000, 0, 0, 0, 0, 0xFF000000},
         false},
    };
    for (const Case& c : cases) {
        Handle h = NewHandle(static_cast<int32_t>(c.words.size() * 4));
        std::memcpy(*h, c.words.data(), c.words.size() * 4);
        handle_holder block(h);
        frisket_list list;
        // A frisket already in the list shows what a refusal does to earlier contents.
        list.add(rectangle(0, 0, 1, 1));
        // The beep counter keeps running across cases, so only the difference counts.
        const uint32_t beeps = beep_count();
        EXPECT_FALSE(read_frisket_list_block(&list.head, block.h, false, nullptr)) << c.what;
        // A wrong code only beeps; a damaged record empties the list.
        EXPECT_EQ(list_is_empty(&list.head), !c.beeps) << c.what;
        EXPECT_EQ(beep_count() - beeps, c.beeps ? 1u : 0u) << c.what;
    }

    // Every truncation and random damage of a real block: refused or read, never past the end.
    frisket_list source;
    frisket* outer = rectangle(0, 0, 10 << 16, 10 << 16, 0, "Outer path");
    list_insert_after(outer->holes.prev, as_node(rectangle(2 << 16, 2 << 16, 4 << 16, 4 << 16)));
    source.add(outer);
    source.add(rectangle(1, 2, 3, 4));
    // A curve path stored without its polygon, rebuilt on every read that gets that far.
    source.add(path_test::square_path(5, 5, 9, 9));
    handle_holder good(write_frisket_list_block(&source.head, 0, true));
    std::vector<uint8_t> bytes(*good.h, *good.h + good.size());
    // A fixed seed makes each run damage the same bytes, so a failure can be repeated.
    std::mt19937 rng(1217);
    // The first trials cut the block to each length from 0 up to one byte short; the last 300 keep
    // the full length and damage three bytes. The XOR value is 1 to 255, so each hit changes its
    // byte.
    for (size_t trial = 0; trial < bytes.size() + 300; ++trial) {
        std::vector<uint8_t> bad = bytes;
        if (trial < bytes.size())
            bad.resize(trial);
        else
            for (int i = 0; i < 3; ++i)
                bad[rng() % bad.size()] ^= static_cast<uint8_t>(1 + rng() % 255);
        Handle h = NewHandle(static_cast<int32_t>(bad.size()));
        // The first trial is empty, and an empty vector may give a null pointer, which memcpy must
        // not receive.
        if (!bad.empty()) std::memcpy(*h, bad.data(), bad.size());
        handle_holder block(h);
        frisket_list list;
        // The result is ignored because a changed coordinate can still leave a readable block.
        // What counts is that the read returns, without a crash or a memory checker's report.
        read_frisket_list_block(&list.head, block.h, false, nullptr);
    }
}

} // namespace
