// The stored form of shape layers: the header layout, the point array of straight and curved segments,
// the note, children, refused headers and damaged entries.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <unistd.h>
#include <string>
#include <vector>

#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_record.h"
#include "support/damaged_bytes.h"
#include "support/numbered_messages.h"
#include "support/polygon_shape.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The byte is widened to uint32_t before the shift: a uint8_t promotes to signed int, and a value
// of 0x80 or more moved up 24 bits would run into the sign. The caller must know that at + 3 lies
// inside the buffer, so the tests assert a size before reading fields.
uint32_t be32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
uint16_t be16(const Bytes& b, size_t at) {
    return static_cast<uint16_t>(b[at] << 8 | b[at + 1]);
}

// Gives the caller a shape to own, either through a shape_holder or by linking it into a list. The
// attributes get distinct, mostly nonzero values, so a field that is dropped or stored in
// another's place shows up in the comparison. Bounds are computed after the path is set, since
// they follow from the points.
shape_layer* make_shape(const std::vector<FixedPoint>& pts, const char* note = nullptr) {
    shape_layer* s = new_plain_shape();
    set_polygon_path(s, pts);
    s->flags = shape_flag_filled | shape_flag_stroked | (13u << kShapeFillMethodShift);
    s->fill_color = 0x00CC2211;
    s->stroke_color = 0x00113355;
    s->stroke_width = 0x28000;
    s->fill_opacity = 0x8000;
    s->stroke_opacity = 0xFFFF;
    s->selected = 1;
    // Names and notes are length-prefixed: byte 0 holds the count, the characters start at byte 1,
    // and no terminator is written.
    s->name[0] = 5;
    std::memcpy(s->name + 1, "Shape", 5);
    compute_shape_bounds(s);
    if (note) {
        // 256 bytes hold the length byte and the most characters it can count, 255. The copy takes
        // its count from note[0] rather than from strlen again, so it stays inside the block.
        s->note = reinterpret_cast<unsigned char*>(alloc_ptr_clear(256));
        s->note[0] = static_cast<unsigned char>(std::strlen(note));
        std::memcpy(s->note + 1, note, s->note[0]);
    }
    return s;
}

// Disposes the shape when the test leaves its scope, also when an ASSERT returns early. It accepts
// null, which is what a refused read gives, so read_shape_entry can be wrapped before its result
// is checked.
struct shape_holder {
    shape_layer* s;
    explicit shape_holder(shape_layer* shape) : s(shape) {}
    ~shape_holder() {
        if (s) dispose_layer(as_picture(s));
    }
};

// Copies point_count + 1 records, because the closing copy of point 0 is held after the counted
// points: 5 records for a square. The shape must therefore have a point block.
std::vector<path_point> outline(const shape_layer* s) {
    const path_point* p = shape_points(s);
    return std::vector<path_point>(p, p + s->point_count + 1);
}

// Compares whole records as bytes, so flags, control points and the kept words must match too, not
// just the anchors.
bool same(const std::vector<path_point>& a, const std::vector<path_point>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(path_point)) == 0;
}

const std::vector<FixedPoint> kSquare = {
    {1 << 16, 2 << 16}, {9 << 16, 2 << 16}, {9 << 16, 8 << 16}, {1 << 16, 8 << 16}};

TEST(ShapeRecords, HeaderAndPointsAreBigEndianAndReadBackEqual) {
    shape_holder s(make_shape(kSquare));
    Bytes out;
    append_shape_entry(out, s.s, 3);
    // Header, five point records of 40 bytes for four points, and the two-byte note length: 108 +
    // 200 + 2 = 310. It is an ASSERT because the reads below index into these bytes unchecked.
    ASSERT_EQ(out.size(), size_t(108 + 5 * 40 + 2));
    EXPECT_EQ(be16(out, 0), 108);
    EXPECT_EQ(be16(out, 2), 2);
    EXPECT_EQ(be32(out, 4), 0u);
    EXPECT_EQ(be16(out, 8), 2);
    EXPECT_EQ(be16(out, 10), 3) << "the depth";
    EXPECT_EQ(out[13], 1);
    EXPECT_EQ(be32(out, 22), s.s->flags);
    EXPECT_EQ(out[26], 5);
    EXPECT_EQ(be32(out, 68), 0x00CC2211u);
    EXPECT_EQ(be32(out, 76), 0x28000u);
    // The stored count leaves out the closing copy: 4 here, although five records follow the
    // header.
    EXPECT_EQ(be16(out, 86), 4);
    EXPECT_EQ(be16(out, 104), 0x8000);
    // The first point: a straight cubic segment, corner, its controls on the anchors.
    EXPECT_EQ(be32(out, 108), 0x110000u);
    // Within a record the flags take bytes 0 to 3, the anchor starts at 4 and the second control
    // point at 20, hence 112 and 128 for the record at 108.
    EXPECT_EQ(be32(out, 112), uint32_t(1 << 16));
    EXPECT_EQ(be32(out, 128), uint32_t(9 << 16)) << "second control point on the next anchor";
    EXPECT_EQ(be32(out, 108 + 4 * 40 + 4), uint32_t(1 << 16)) << "the closing copy of point 0";

    // The offset goes in as the start of the entry and comes out just past it, so equality with
    // the size shows that nothing was left unread. After a refusal it stays where it was.
    size_t at = 0;
    shape_holder back(read_shape_entry(out.data(), out.size(), &at));
    ASSERT_NE(back.s, nullptr);
    EXPECT_EQ(at, out.size());
    EXPECT_TRUE(same(outline(back.s), outline(s.s)));
    EXPECT_EQ(back.s->flags, s.s->flags);
    // The depth comes from the argument given to append_shape_entry; make_shape sets none.
    EXPECT_EQ(back.s->depth, 3);
    EXPECT_EQ(back.s->fill_color, s.s->fill_color);
    EXPECT_EQ(back.s->stroke_color, s.s->stroke_color);
    EXPECT_EQ(back.s->stroke_width, s.s->stroke_width);
    EXPECT_EQ(back.s->fill_opacity, 0x8000);
    EXPECT_EQ(back.s->bounds.top, s.s->bounds.top);
    EXPECT_EQ(back.s->bounds.right, s.s->bounds.right);
    // There is no counterpart in the source shape to compare with: the origin of a shape that was
    // read is expected to be the left edge of its bounds.
    EXPECT_EQ(back.s->origin_h, s.s->bounds.left);
    EXPECT_EQ(pstring_text(back.s->name), "Shape");
}

// The stored length counts the note's own length byte, and the padding is left out of it. "abc"
// gives 1 + 3 = 4 in 4 bytes; "abcd" gives 1 + 4 = 5, padded to 6. A missing note is a length of 0
// with nothing after it, and reads back as null rather than as an empty note.
TEST(ShapeRecords, NotesAreLengthPrefixedAndPaddedToEven) {
    struct Case {
        const char* note;
        uint16_t stored_length;
        size_t stored_bytes;
    };
    for (const Case& c : {Case{nullptr, 0, 0}, Case{"abc", 4, 4}, Case{"abcd", 5, 6}}) {
        shape_holder s(make_shape(kSquare, c.note));
        Bytes out;
        append_shape_entry(out, s.s, 1);
        const size_t at_note = 108 + 5 * 40;
        ASSERT_EQ(out.size(), at_note + 2 + c.stored_bytes);
        EXPECT_EQ(be16(out, at_note), c.stored_length);
        size_t at = 0;
        shape_holder back(read_shape_entry(out.data(), out.size(), &at));
        ASSERT_NE(back.s, nullptr);
        if (c.note)
            EXPECT_EQ(pstring_text(back.s->note), c.note);
        else
            EXPECT_EQ(back.s->note, nullptr);
    }
}

TEST(ShapeRecords, ChildrenFollowTheirParent) {
    shape_holder s(make_shape(kSquare));
    // The list is a ring through its head, so inserting after children.prev appends, and on an
    // empty list prev is the head itself. The casts rely on the list links being at the start of a
    // shape_layer.
    for (int i = 0; i < 2; ++i)
        list_insert_after(s.s->children.prev,
                          reinterpret_cast<list_node*>(make_shape({{0, 0}, {1 << 16, 0}, {0, 1 << 16}})));
    Bytes out;
    append_shape_entry(out, s.s, 1);
    EXPECT_EQ(be32(out, 4), 2u);
    size_t at = 0;
    shape_holder back(read_shape_entry(out.data(), out.size(), &at));
    ASSERT_NE(back.s, nullptr);
    EXPECT_EQ(at, out.size());
    ASSERT_EQ(list_count(&back.s->children), 2);
    // The children have three points and the parent four, so this count shows that a child was
    // read here and not the parent's record again.
    EXPECT_EQ(reinterpret_cast<shape_layer*>(back.s->children.next)->point_count, 3);
}

TEST(ShapeRecords, CurvedSegmentsAndEveryAttributeReadBackAsStored) {
    shape_holder s(make_shape(kSquare));
    // The first segment bows upwards: both control points at y = -1.0.
    path_point* p = shape_points(s.s);
    // Both anchors of this segment are at y = 2.0. Halfway along, the curve is at (2 + 3 * -1 + 3
    // * -1 + 2) / 8 = -0.25, well above them, so bounds taken from the anchors alone would fail
    // the check on outline_bounds.top.
    p[0].control1.v = p[0].control2.v = -(1 << 16);
    p[0].flags &= ~path_point_corner;
    // A kept word is given a value to show that it travels with its point unchanged.
    p[2].kept[1] = 0x12345678;
    s.s->shape_type = kShapeTypeEllipse;
    s.s->cap_join = 0x02;
    s.s->attr_reserved = 7;
    s.s->miter_limit = 0x18000;
    s.s->flatness = 40;
    s.s->flags |= shape_flag_even_odd;
    // The path has changed since make_shape computed the bounds, so they must be computed again
    // before the entry is written.
    compute_shape_bounds(s.s);
    EXPECT_LT(s.s->outline_bounds.top, 2 << 16) << "the curve rises above its anchors";
    Bytes out;
    append_shape_entry(out, s.s, 1);
    EXPECT_EQ(be16(out, 64), kShapeTypeEllipse);
    EXPECT_EQ(out[66], 0x02);
    EXPECT_EQ(out[67], 7);
    EXPECT_EQ(be32(out, 80), 0x18000u);
    EXPECT_EQ(be16(out, 84), 40);
    EXPECT_EQ(be32(out, 92), uint32_t(s.s->outline_bounds.top));
    size_t at = 0;
    shape_holder back(read_shape_entry(out.data(), out.size(), &at));
    ASSERT_NE(back.s, nullptr);
    EXPECT_TRUE(same(outline(back.s), outline(s.s))) << "the points word for word, curves kept";
    EXPECT_EQ(back.s->point_count, 4);
    EXPECT_EQ(back.s->shape_type, kShapeTypeEllipse);
    EXPECT_EQ(back.s->cap_join, 0x02);
    EXPECT_EQ(back.s->attr_reserved, 7);
    EXPECT_EQ(back.s->miter_limit, 0x18000);
    EXPECT_EQ(back.s->flatness, 40);
    EXPECT_EQ(back.s->flags, s.s->flags) << "the even-odd rule stays in the flags";
    EXPECT_EQ(std::memcmp(&back.s->outline_bounds, &s.s->outline_bounds, sizeof(LongRect)), 0);
}

TEST(ShapeRecords, AStoredFlatnessOfZeroReadsAsOne) {
    shape_holder s(make_shape(kSquare));
    Bytes out;
    append_shape_entry(out, s.s, 1);
    // Flatness is the two-byte field at 84. Both bytes are cleared in the stored form, so the
    // change from 0 to 1 can only come from the reader.
    out[84] = out[85] = 0;
    size_t at = 0;
    shape_holder back(read_shape_entry(out.data(), out.size(), &at));
    ASSERT_NE(back.s, nullptr);
    EXPECT_EQ(back.s->flatness, 1);
}

TEST(ShapeRecords, RefusedHeadersAndDamagedEntriesGiveNothing) {
    shape_holder s(make_shape(kSquare, "note"));
    list_insert_after(s.s->children.prev, reinterpret_cast<list_node*>(make_shape(kSquare)));
    Bytes good;
    append_shape_entry(good, s.s, 1);
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
    };
    // Each case alters one byte of a big-endian field. Byte 86 is the high byte of the point
    // count, making 4 into 0x7F04 = 32516 points; byte 308 is the high byte of the note length,
    // making 5 into 32517. Both ask for far more bytes than the entry has.
    for (const Case& c :
         {Case{"version 1", 3, 1}, Case{"size 110", 1, 110}, Case{"more children", 7, 9},
          Case{"more points than stored", 86, 0x7F}, Case{"a note past the end", 108 + 200, 0x7F}}) {
        Bytes bad = good;
        bad[c.at] = c.value;
        size_t at = 0;
        EXPECT_EQ(read_shape_entry(bad.data(), bad.size(), &at), nullptr) << c.what;
        EXPECT_EQ(at, 0u) << c.what;
    }
    // Every proper prefix must be refused, the empty one included. The entry ends with a child, so
    // a cut inside that child refuses the parent as well, although the parent's own bytes are
    // complete.
    for (size_t n = 0; n < good.size(); ++n) {
        size_t at = 0;
        EXPECT_EQ(read_shape_entry(good.data(), n, &at), nullptr) << n;
    }
    // The fixed seed makes a failing trial repeatable. Some changes hit colours or coordinates and
    // still read as a valid shape, so the result may be either; what must hold is that the offset
    // stays within the buffer and that any shape returned can be disposed.
    std::mt19937 rng(17);
    for (int trial = 0; trial < 300; ++trial) {
        Bytes bad = good;
        for (int i = 0; i < 3; ++i)
            bad[rng() % bad.size()] ^= static_cast<uint8_t>(1 + rng() % 255);
        size_t at = 0;
        shape_holder back(read_shape_entry(bad.data(), bad.size(), &at));
        EXPECT_LE(at, bad.size());
    }
}

TEST(ShapeRecords, NamesAndNotesPastTheirBytesAndNegativeChildCountsAreRefused) {
    shape_holder s(make_shape(kSquare, "note"));
    Bytes good;
    append_shape_entry(good, s.s, 1);
    const size_t at_note = 108 + 5 * 40;
    // The name field is 32 bytes from offset 26: a length byte and 31 characters, so a length of
    // 32 would reach into the next field. The note "note" is stored with length 5, which leaves 4
    // characters after its own length byte at 310. Setting the top byte of the child count to 0x80
    // makes it negative as a signed number.
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
        bool read;
    } const cases[] = {
        {"a name of 31 characters", 26, 31, true},
        {"a name of 32: its last character is not stored", 26, 32, false},
        {"a name of 200", 26, 200, false},
        {"a note length byte naming its stored characters", at_note + 2, 4, true},
        {"a note length byte past them", at_note + 2, 5, false},
        {"a child count below zero", 4, 0x80, false},
    };
    for (const Case& c : cases) {
        Bytes bytes = good;
        bytes[c.at] = c.value;
        size_t at = 0;
        shape_holder back(read_shape_entry(bytes.data(), bytes.size(), &at));
        EXPECT_EQ(back.s != nullptr, c.read) << c.what;
    }
}

TEST(ShapeRecords, ALongNameIsStoredAsItsFirst31CharactersAndReadsBack) {
    shape_holder s(make_shape(kSquare));
    // The name in memory has room for 32 characters, one more than the stored field. The writer
    // must shorten the length byte along with the characters, since a stored 32 is refused by the
    // reader.
    s.s->name[0] = 32;
    for (int i = 1; i <= 32; ++i)
        s.s->name[i] = static_cast<unsigned char>('a' + i % 26);
    Bytes out;
    append_shape_entry(out, s.s, 1);
    EXPECT_EQ(out[26], 31);
    size_t at = 0;
    shape_holder back(read_shape_entry(out.data(), out.size(), &at));
    ASSERT_NE(back.s, nullptr) << "a long name never makes a document unreadable";
    EXPECT_EQ(pstring_text(back.s->name), pstring_text(s.s->name).substr(0, 31));
}

// ---- the tree block ----

shape_layer* child_at(shape_layer* s, int i) {
    list_node* n = s->children.next;
    while (i-- > 0)
        n = n->next;
    return reinterpret_cast<shape_layer*>(n);
}

// Two top shapes: the first with two children, the first of which has its own child; notes of three and
// four characters and none.
struct tree_fixture {
    list_node list;
    tree_fixture() {
        list_init(&list);
        shape_layer* a = make_shape(kSquare, "abc");
        shape_layer* a0 = make_shape({{2 << 16, 3 << 16}, {4 << 16, 3 << 16}, {3 << 16, 6 << 16}}, "abcd");
        list_insert_after(a0->children.prev,
                          reinterpret_cast<list_node*>(make_shape({{3 << 16, 4 << 16}, {3 << 16, 5 << 16}, {4 << 16, 4 << 16}})));
        list_insert_after(a->children.prev, reinterpret_cast<list_node*>(a0));
        list_insert_after(a->children.prev, reinterpret_cast<list_node*>(make_shape(kSquare)));
        shape_layer* b = make_shape({{0, 0}, {5 << 16, 0}, {0, 5 << 16}, {1 << 16, 1 << 16}});
        // The tree block functions take no depth argument, so one shape gets a depth of its own to
        // show that the block carries it.
        b->depth = 2;
        // The second segment runs from (5, 0) to (0, 5); a control point at (6, 2) lies on neither
        // anchor, so the tree holds a curve as well as straight segments.
        shape_points(b)[1].control1 = FixedPoint{6 << 16, 2 << 16};
        list_insert_after(list.prev, reinterpret_cast<list_node*>(a));
        list_insert_after(list.prev, reinterpret_cast<list_node*>(b));
    }
    ~tree_fixture() { free_all(&list); }
    static void free_all(list_node* l) {
        while (!list_is_empty(l)) {
            list_node* n = l->next;
            // The links live inside the shape, so it is taken out of the list before being
            // disposed; the head then already points at the next one. The list ends up empty.
            // Being static, this also clears the lists that the tests load into.
            list_remove(n);
            dispose_layer(as_picture(reinterpret_cast<shape_layer*>(n)));
        }
    }
    shape_layer* first() { return reinterpret_cast<shape_layer*>(list.next); }
};

// Every field that leaves memory, compared shape by shape down the trees.
void expect_same_tree(const shape_layer* a, const shape_layer* b, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_TRUE(same(outline(a), outline(b)));
    EXPECT_EQ(a->flags, b->flags);
    EXPECT_EQ(a->depth, b->depth);
    EXPECT_EQ(a->fill_color, b->fill_color);
    EXPECT_EQ(a->stroke_width, b->stroke_width);
    EXPECT_EQ(std::memcmp(&a->outline_bounds, &b->outline_bounds, sizeof(LongRect)), 0);
    EXPECT_EQ(std::memcmp(a->name, b->name, 32), 0);
    // A missing note and an empty one are different results, so presence is compared before the
    // text.
    EXPECT_EQ(a->note == nullptr, b->note == nullptr);
    if (a->note && b->note) {
        EXPECT_EQ(pstring_text(a->note), pstring_text(b->note));
    }
    // An ASSERT, because child_at does not stop at the end of a shorter list. It leaves only this
    // level of the recursion.
    ASSERT_EQ(list_count(&a->children), list_count(&b->children));
    for (int i = 0; i < int(list_count(&a->children)); ++i)
        expect_same_tree(child_at(const_cast<shape_layer*>(a), i), child_at(const_cast<shape_layer*>(b), i),
                         where + "/" + std::to_string(i));
}

// The callback receives only the shape, so the visiting order is gathered here. The pointers are
// borrowed and hold only until the loaded list is freed; a test clears the vector before it loads.
std::vector<const shape_layer*> seen_by_per_shape;
void note_shape(shape_layer* s) {
    seen_by_per_shape.push_back(s);
}

TEST(ShapeTreeBlocks, TreesWithNotesAndChildrenRoundTripThroughTheBlock) {
    tree_fixture tree;
    const int32_t size = shape_tree_block_size(tree.first(), 2);
    // 2 + each shape's 108 + (count + 1) * 40 + 2 + padded note + its children's block (2 + ...).
    const int32_t a = 108 + 5 * 40 + 2 + 4, a0 = 108 + 4 * 40 + 2 + 6, a00 = 108 + 4 * 40 + 2, a1 = 108 + 5 * 40 + 2;
    const int32_t b = 108 + 5 * 40 + 2;
    // In numbers: 314 + 276 + 270 + 310 + 310 for the five shapes, and six two-byte counts, one
    // for the top list and one after each shape, even a childless one. That makes 1492.
    EXPECT_EQ(size, 2 + a + 2 + a0 + 2 + a00 + 2 + a1 + 2 + b + 2);
    Handle block = make_shape_tree_block(tree.first(), 2);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(get_handle_size(block), size);
    const Bytes bytes(reinterpret_cast<uint8_t*>(*block), reinterpret_cast<uint8_t*>(*block) + size);
    EXPECT_EQ(be16(bytes, 0), 2);
    EXPECT_EQ(be32(bytes, 2 + 4), 2u) << "the first shape's header counts its two children";
    EXPECT_EQ(be16(bytes, 2 + size_t(a)), 2) << "and its children's block begins with 2";
    EXPECT_EQ(be16(bytes, 2 + 108 + 5 * 40), 4) << "a three-character note is stored as L = 4";
    // The first shape takes bytes 2 to 315, its children's count 316 and 317, so the first child
    // starts at 318 and its note length is at 318 + 108 + 160 = 586.
    EXPECT_EQ(be16(bytes, 2 + size_t(a) + 2 + 108 + 4 * 40), 5) << "four characters: L = 5, six bytes";

    list_node back;
    list_init(&back);
    seen_by_per_shape.clear();
    ASSERT_TRUE(load_shape_tree_block(block, &back, note_shape));
    // The block is released before the comparison, so the loaded shapes must hold their own copies
    // of points and notes.
    free_handle(block);
    ASSERT_EQ(list_count(&back), 2);
    expect_same_tree(tree.first(), reinterpret_cast<shape_layer*>(back.next), "first");
    expect_same_tree(reinterpret_cast<shape_layer*>(tree.first()->next), reinterpret_cast<shape_layer*>(back.prev),
                     "second");
    // The expected order is grandchild, first child, second child, first top shape, second top
    // shape: a shape is reported once its whole subtree has been read.
    ASSERT_EQ(seen_by_per_shape.size(), 5u) << "every shape read, children included";
    shape_layer* first_back = reinterpret_cast<shape_layer*>(back.next);
    EXPECT_EQ(seen_by_per_shape[0], child_at(child_at(first_back, 0), 0)) << "children before their parents";
    EXPECT_EQ(seen_by_per_shape[2], child_at(first_back, 1));
    EXPECT_EQ(seen_by_per_shape[3], first_back);
    tree_fixture::free_all(&back);
}

class ShapeTreeDamage : public ::testing::Test {
  protected:
    // The message a failed load shows (0: none; each message of the list reads "message <n>").
    int load_message(const Bytes& bytes, list_node* into, bool* loaded) {
        Handle h = NewHandle(static_cast<int32_t>(bytes.size()));
        if (h == nullptr) return -2;
        if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
        const int shown = numbered_messages::shown_by(strings_path_, [&] { *loaded = load_shape_tree_block(h, into, nullptr); });
        free_handle(h);
        return shown;
    }
    void TearDown() override { std::filesystem::remove(strings_path_); }
    // The process id keeps test processes running at the same time from sharing, and deleting, one
    // another's file.
    const std::string strings_path_ = (std::filesystem::temp_directory_path() /
                                       ("shape_tree_damage_" + std::to_string(getpid()) + ".rsr")).string();
};

TEST_F(ShapeTreeDamage, RefusedBlocksReport549AndKeepTheShapesReadBefore) {
    tree_fixture tree;
    Handle block = make_shape_tree_block(tree.first(), 2);
    ASSERT_NE(block, nullptr);
    const Bytes good(reinterpret_cast<uint8_t*>(*block), reinterpret_cast<uint8_t*>(*block) + get_handle_size(block));
    free_handle(block);
    const size_t a = 2 + 108 + 5 * 40 + 2 + 4; // where the first shape's children block begins
    // The last 312 bytes are the second shape's 310 and its empty children's count, so it starts
    // at 1492 - 312 = 1180.
    const size_t second = good.size() - (108 + 5 * 40 + 2 + 2);
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
        // A top shape counts as kept only when its whole subtree was read: damage in or below the
        // first leaves 0, damage in the second leaves 1. With a top count of three, both real
        // shapes are read before the third is found missing, which leaves 2.
        int kept; // top shapes left in the list
    } const cases[] = {
        {"a children block counting three", a + 1, 3, 0},
        {"a header counting one child", 2 + 7, 1, 0},
        {"the second shape of version 1", second + 3, 1, 1},
        {"the second shape's name past its bytes", second + 26, 40, 1},
        {"a block counting three shapes", 1, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bad = good;
        bad[c.at] = c.value;
        list_node into;
        list_init(&into);
        // Starts out as the opposite of the expected answer, so a load that did not run could not
        // pass.
        bool loaded = true;
        EXPECT_EQ(load_message(bad, &into, &loaded), message_shape_unreadable);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(int(list_count(&into)), c.kept);
        tree_fixture::free_all(&into);
    }
}

TEST_F(ShapeTreeDamage, NestingPastTheBoundIsRefused) {
    // The bound counts levels below the root: a chain of exactly kShapeRecordMaxNesting
    // descendants is read, and one more is refused, in both stored forms.
    for (int depth : {kShapeRecordMaxNesting, kShapeRecordMaxNesting + 1}) {
        SCOPED_TRACE(depth);
        shape_holder root(make_shape(kSquare));
        shape_layer* deepest = root.s;
        for (int i = 0; i < depth; ++i) {
            shape_layer* child = make_shape(kSquare);
            list_insert_after(deepest->children.prev, reinterpret_cast<list_node*>(child));
            deepest = child;
        }
        Bytes entry;
        append_shape_entry(entry, root.s, 1);
        size_t at = 0;
        shape_holder back(read_shape_entry(entry.data(), entry.size(), &at));
        EXPECT_EQ(back.s != nullptr, depth <= kShapeRecordMaxNesting);
        // The tree block of so deep a tree is never written; built by hand it is refused as well.
        Bytes block{0, 1};
        size_t p = 0;
        // In an entry the shapes of the chain lie back to back, 310 bytes each. The block needs
        // the same bytes with a two-byte children's count after each shape: 1 down to the last
        // level, where it is 0. This agrees with the child counts already in the headers.
        for (int level = 0; level <= depth; ++level) {
            const size_t own = 108 + 5 * 40 + 2;
            block.insert(block.end(), entry.begin() + long(p), entry.begin() + long(p + own));
            p += own;
            block.push_back(0);
            block.push_back(level < depth ? 1 : 0);
        }
        list_node into;
        list_init(&into);
        bool loaded = false;
        const int shown = load_message(block, &into, &loaded);
        EXPECT_EQ(loaded, depth <= kShapeRecordMaxNesting);
        EXPECT_EQ(shown, loaded ? 0 : int(message_shape_unreadable));
        tree_fixture::free_all(&into);
    }
}

TEST_F(ShapeTreeDamage, EveryCutAndSeededChangeGivesWholeShapesOrTheMessage) {
    tree_fixture tree;
    Handle block = make_shape_tree_block(tree.first(), 2);
    ASSERT_NE(block, nullptr);
    const Bytes good(reinterpret_cast<uint8_t*>(*block), reinterpret_cast<uint8_t*>(*block) + get_handle_size(block));
    free_handle(block);
    // One message list for the whole table: each failed load shows one alert, each good one none.
    int failures = 0;
    const int last_message = numbered_messages::shown_by(strings_path_, [&] {
        for (const damaged_bytes::copy& c : damaged_bytes::cuts_and_changes(good, 400, 38)) {
            Handle h = NewHandle(static_cast<int32_t>(c.bytes.size()));
            ASSERT_NE(h, nullptr);
            if (!c.bytes.empty()) std::memcpy(*h, c.bytes.data(), c.bytes.size());
            list_node into;
            list_init(&into);
            // The alert count runs on across the whole table, so each load is judged by the
            // difference.
            const int before = layer_alerts_shown(nullptr);
            const bool loaded = load_shape_tree_block(h, &into, nullptr);
            free_handle(h);
            layer_alert_record last{};
            EXPECT_EQ(layer_alerts_shown(&last) - before, loaded ? 0 : 1) << c.what;
            if (!loaded) {
                EXPECT_STREQ(last.text, "message 549") << c.what;
            }
            failures += loaded ? 0 : 1;
            // What the list holds is whole: each shape's block holds the records its count needs.
            for (list_node* n = into.next; n != &into; n = n->next) {
                const auto* s = reinterpret_cast<const shape_layer*>(n);
                // The closing copy must be there too, so a shape of 4 points holds 5 records; a
                // shape with no points is exempt from the count.
                EXPECT_TRUE(s->point_count == 0 || shape_points_held(s) == s->point_count + 1) << c.what;
            }
            tree_fixture::free_all(&into);
        }
    });
    // The check below expects that no single message stands for the whole run, which takes at
    // least two failed loads.
    ASSERT_GT(failures, 1);
    EXPECT_EQ(last_message, numbered_messages::kNoSingleMessage) << "one alert for each failed load";
}

} // namespace
