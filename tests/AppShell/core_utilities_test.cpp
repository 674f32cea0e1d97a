/*
 * Checks small, free-standing helpers with values whose results can be worked out by hand: ring
 * lists, word fills, rounding, byte swaps, length-prefixed strings, rectangles and the file type
 * table. The data lives in local variables, so the tests share no state and can run in any order.
 * The list tests hang records on a local head and read them back through values_of, which follows
 * the forward links. The fill tests keep a spare element behind the filled range to show a write
 * past the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AppShell/core_utilities.h"
#include "AppShell/file_types.h"
#include "Base/long_rect.h"
#include "Base/ring_list.h"
#include "Base/text_bytes.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_types.h"

namespace {

// The links must stay the first member: values_of casts a node pointer straight to the record that
// holds it.
struct node_record {
    list_node links;
    int value;
};

// Stops when the walk is back at the head, so the head is never read as a record and an empty ring
// gives an empty vector. The ring has to be closed, or the loop would not end.
std::vector<int> values_of(list_node* head) {
    std::vector<int> v;
    for (list_node* n = head->next; n != head; n = n->next) v.push_back(reinterpret_cast<node_record*>(n)->value);
    return v;
}

TEST(RingList, InitInsertRemoveCount) {
    list_node head;
    list_init(&head);
    EXPECT_TRUE(list_is_empty(&head));
    EXPECT_TRUE(list_is_empty(nullptr));
    EXPECT_EQ(list_count(&head), 0u);

    node_record a{{}, 1}, b{{}, 2}, c{{}, 3};
    list_insert_after(&head, &a.links);      // first
    // The head's prev is the last node, so inserting after it appends. The order goes 1, then 1 2,
    // then 3 1 2 once c is put straight after the head.
    list_insert_after(head.prev, &b.links);  // appended
    list_insert_after(&head, &c.links);      // first again
    EXPECT_EQ(values_of(&head), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(list_count(&head), 3u);

    list_remove(&a.links);
    EXPECT_EQ(values_of(&head), (std::vector<int>{3, 2}));
    // The removed node keeps its links.
    EXPECT_EQ(a.links.next, &b.links);
    EXPECT_EQ(a.links.prev, &c.links);

    list_node empty;
    list_init(&empty);
    // In an empty ring the head is its own neighbour, so removing it has to leave it linked to
    // itself.
    list_remove(&empty);
    EXPECT_TRUE(list_is_empty(&empty));
}

TEST(RingList, Reverse) {
    list_node head;
    list_init(&head);
    list_reverse(&head);
    EXPECT_TRUE(list_is_empty(&head));

    node_record a{{}, 1}, b{{}, 2}, c{{}, 3};
    list_insert_after(head.prev, &a.links);
    list_insert_after(head.prev, &b.links);
    list_insert_after(head.prev, &c.links);
    list_reverse(&head);
    EXPECT_EQ(values_of(&head), (std::vector<int>{3, 2, 1}));
    // values_of follows only next, so both ends are checked here to show that the prev links were
    // turned round too.
    EXPECT_EQ(head.next, &c.links);
    EXPECT_EQ(head.prev, &a.links);
}

TEST(CoreUtilities, Fills) {
    uint32_t words[13];
    std::memset(words, 0, sizeof words);
    // The largest count is 12 and the array has 13 words, so the last word must stay zero in every
    // pass.
    for (int count : {0, 1, 5, 6, 7, 11, 12}) {
        std::fill(std::begin(words), std::end(words), 0u);
        EXPECT_EQ(fill_long_words_fast(words, count, 0xabcdu), 0xabcdu);
        for (int i = 0; i < 13; ++i) EXPECT_EQ(words[i], i < count ? 0xabcdu : 0u) << count << " " << i;
    }
    // The last pass left 0xabcd in the first word; a negative count that wrote anything would put
    // 7 there.
    fill_long_words_fast(words, -3, 7);
    EXPECT_EQ(words[0], 0xabcdu);
    uint16_t shorts[9] = {};
    fill_short_words(shorts, 8, 0x1234);
    EXPECT_EQ(shorts[7], 0x1234);
    EXPECT_EQ(shorts[8], 0);
}

TEST(CoreUtilities, Rounding) {
    // Halves separate the two roundings: here 2.5 gives 2 and -2.5 gives -2, while
    // round_float_to_short below takes them away from zero, to 3 and -3.
    struct {
        double x;
        int32_t expected;
    } cases[] = {{2.5, 2}, {-2.5, -2}, {2.6, 3}, {-2.6, -3}, {0.4, 0}, {-0.4, 0}, {7.0, 7}};
    for (auto c : cases) EXPECT_EQ(round_double_to_int(c.x), c.expected) << c.x;
    EXPECT_EQ(round_float_to_short(-2.5f), -3);
    EXPECT_EQ(round_float_to_short(2.5f), 3);
    // Out of range values keep their low 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(round_float_to_short(70000.0f), int16_t(70000 & 0xffff));
}

TEST(CoreUtilities, SwapsAndColour) {
    uint8_t b16[2] = {1, 2};
    swap_bytes16(b16);
    EXPECT_EQ(b16[0], 2);
    uint8_t b32[4] = {1, 2, 3, 4};
    swap_bytes32(b32);
    EXPECT_EQ(std::memcmp(b32, "\x04\x03\x02\x01", 4), 0);
    rgb_color16 c;
    // Each 8-bit part is repeated in both bytes of its 16-bit field, so 0xAB becomes 0xABAB and
    // full 0xFF would become 0xFFFF.
    rgb_from_long(&c, 0x00AB1200);
    EXPECT_EQ(c.red, 0xABAB);
    EXPECT_EQ(c.green, 0x1212);
    EXPECT_EQ(c.blue, 0);
}

TEST(PStrings, CopiesAndAppends) {
    unsigned char a[256], b[256];
    set_pstring(a, "hello");
    copy_pstring(b, a);
    EXPECT_TRUE(equal_pstrings(a, b));
    set_pstring(b, "Hello");
    EXPECT_FALSE(equal_pstrings(a, b));

    std::string long_text(40, 'x');
    set_pstring(a, long_text.c_str());
    // The limit counts the length byte, so 33 leaves room for 32 of the 40 characters.
    copy_pstring(b, a, 33);
    EXPECT_EQ(b[0], 32);

    std::string text250(250, 'y');
    set_pstring(a, text250.c_str());
    set_pstring(b, "123456789");
    // A limit of 255 bytes holds 254 characters. With 250 already there, only 1234 of the nine
    // digits fits.
    append_pstring(a, b, 255);
    EXPECT_EQ(a[0], 254);
    EXPECT_EQ(a[254], '4');

    char c[16] = "ABC def";
    lowercase_bytes(c, 3);
    EXPECT_STREQ(c, "abc def");
    EXPECT_TRUE(equal_bytes("abc", "abd", 2));
    EXPECT_TRUE(equal_bytes("abc", "xyz", 0));
    char dst[8];
    // The result points at the terminating zero, so a further copy can go on from there.
    EXPECT_EQ(copy_cstring(dst, "abc"), dst + 3);
}

TEST(LongRects, Tests) {
    LongRect a{0, 0, 10, 10}, b{10, 10, 20, 20}, c{11, 0, 20, 10};
    EXPECT_FALSE(long_rects_disjoint(&a, &b)); // touching edges overlap
    EXPECT_TRUE(long_rects_disjoint(&a, &c));
    LongRect inner{2, 2, 10, 10};
    EXPECT_TRUE(long_rect_contains_rect(&inner, &a));
    LongPoint p{10, 0};
    EXPECT_TRUE(long_point_in_rect(&p, &a));
    LongRect bounds;
    // The empty bounds must take on the first rectangle's edges whole. The point then moves left
    // from 0 to -5 and bottom from 10 to 30, while right stays 10.
    long_rect_set_empty_bounds(&bounds);
    long_rect_union(&a, &bounds);
    LongPoint q{-5, 30};
    long_rect_add_point(&q, &bounds);
    EXPECT_EQ(bounds.left, -5);
    EXPECT_EQ(bounds.bottom, 30);
    EXPECT_EQ(bounds.right, 10);
}

TEST(FileTypes, TableAndExtensions) {
    const file_type_entry* table = file_type_table();
    EXPECT_EQ(table[0].type, four_cc("RIFF"));
    // The table has one entry beyond kFileTypeCount, with type 0, that marks its end.
    EXPECT_EQ(table[kFileTypeCount].type, 0u);
    EXPECT_EQ(table[kFileTypeCount - 1].type, four_cc("QVF "));

    struct {
        const char* name;
        uint32_t start;
        uint32_t expected;
    } cases[] = {
        {"picture.jpeg", 0, four_cc("JPEG")},
        {"picture.JPG", 0, four_cc("JPEG")},
        {"a.b", 0, 0},
        {".tif", 0, 0},
        {"a.tif", 0, four_cc("TIFF")},
        {"scan.QVFIMAGE", 0, 0},
        {"drawing.qvf", 0, four_cc("QVF ")}, // QVF files are saved with the short extension
        {"doc.rif", four_cc("TIFF"), four_cc("TIFF")}, // a known type stays
        {"doc.rif", four_cc("zzzz"), four_cc("RIFF")},
        {"noextension", 0, 0},
    };
    for (auto c : cases) {
        unsigned char name[256];
        set_pstring(name, c.name);
        // The type goes in and out: a known one is kept, an unknown one is replaced when the
        // extension is found, and otherwise 0 stays 0.
        uint32_t type = c.start;
        find_file_type_entry(name, &type);
        EXPECT_EQ(type, c.expected) << c.name;
    }
}

} // namespace
