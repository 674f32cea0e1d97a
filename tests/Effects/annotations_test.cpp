// Annotations: where a label goes beside its line, how points follow a resized or shifted owner, the
// stored records read back in order (and damaged ones read safely), the colour-set name an added
// annotation takes, and its PostScript lines with the text escaped.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Base/ring_list.h"
#include "Color/current_color_set.h"
#include "Effects/annotation_commands.h"
#include "Effects/annotation_drawing.h"
#include "Effects/annotations.h"
#include "Pictures/layer_pictures.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "rect_text.h"
#include "support/painted_document.h"
#include "support/script_canvas.h"
#include "support/undo_lists.h"

namespace annotations_test {

// The label is 12 high and 4 wider than the given text width. A line that runs further across than
// down puts it beside the destination with its top 9 above the point: {52, 100} with width 30
// gives top 43 and sides 100 and 134. Any other line centres it on the destination's h with a gap
// of 2: pointing down to {100, 40} gives top 102 and left 40 - 17 = 23.
TEST(AnnotationLabel, SitsBesideOrAboveOrBelowTheDestination) {
    struct row {
        const char* name;
        Point source, dest; // {v, h}
        int16_t width;
        const char* rect; // top, left, bottom, right
    } rows[] = {
        {"across to the right", {50, 10}, {52, 100}, 30, "43,100,55,134"},
        {"across to the left: left of the destination", {50, 100}, {50, 10}, 30, "41,-24,53,10"},
        {"straight up: above, centred", {100, 40}, {20, 40}, 30, "6,23,18,57"},
        {"straight down: below, centred", {20, 40}, {100, 40}, 30, "102,23,114,57"},
        {"no line at all counts as up", {20, 40}, {20, 40}, 10, "6,33,18,47"},
        {"as far across as down: above or below", {0, 0}, {10, 10}, 20, "12,-2,24,22"},
    };
    for (const row& r : rows)
        EXPECT_EQ(rect_text(annotation_label_rect(r.source, r.dest, r.width)), r.rect) << r.name;
}

// Builds a record directly, so a test can choose points and text without the colour lookup of
// add_annotation. Coordinates are the owner's own, vertical before horizontal.
annotation* add_note(picture* owner, int16_t sy, int16_t sx, int16_t dy, int16_t dx, const char* name) {
    // A null next marks a list head not yet set up; the insertion below needs a circular head
    // whose prev is the tail.
    if (owner->annotations.next == nullptr) list_init(&owner->annotations);
    auto* a = reinterpret_cast<annotation*>(alloc_ptr_clear(sizeof(annotation)));
    a->source_y = sy, a->source_x = sx, a->dest_y = dy, a->dest_x = dx;
    // At most one byte less than the field is copied, so the cleared block supplies the terminator
    // even for a name that is cut short.
    std::memcpy(a->text, name, std::min(std::strlen(name), sizeof a->text - 1));
    // Inserting after the head's prev appends, which keeps the order the tests compare. The cast
    // relies on the list links standing at the start of an annotation.
    list_insert_after(owner->annotations.prev, reinterpret_cast<list_node*>(a));
    return a;
}

// Gives each record as "source_y,source_x dest_y,dest_x text", in list order, so one comparison
// covers points, text and order.
std::vector<std::string> notes(const picture* owner) {
    std::vector<std::string> out;
    if (owner->annotations.next == nullptr) return out;
    // The list is circular: the walk ends on coming back to the head inside the owner, not at a
    // null.
    for (const list_node* n = owner->annotations.next; n != &owner->annotations; n = n->next) {
        const auto* a = reinterpret_cast<const annotation*>(n);
        out.push_back(std::to_string(a->source_y) + "," + std::to_string(a->source_x) + " " +
                      std::to_string(a->dest_y) + "," + std::to_string(a->dest_x) + " " + a->text);
    }
    return out;
}

class Annotations : public script_canvas_test {
  protected:
    Annotations() : script_canvas_test("annotations_test", 120, 200) {}
    void SetUp() override {
        script_canvas_test::SetUp();
        kept_set_ = current_color_set(0);
    }
    void TearDown() override {
        // The saved set goes back before the test's own handle is freed, so the current set does
        // not refer to freed memory.
        set_current_color_set(kept_set_.block, kept_set_.count);
        if (own_set_) free_handle(own_set_);
        discard_undo_lists(doc_);
        script_canvas_test::TearDown();
    }
    // A colour set of two entries: red "Red" and blue "Deep Blue".
    void two_colour_set() {
        const char pool[] = "Red\0Deep Blue";
        // The names follow the two entries, and each entry holds its name's offset from the start
        // of the block. "Red" and its terminator take 4 bytes, so the second name starts at names
        // + 4.
        const int32_t names = 2 * kColorSetEntrySize;
        own_set_ = NewHandleClear(names + int32_t(sizeof pool));
        auto* p = reinterpret_cast<uint8_t*>(*own_set_);
        const uint32_t colors[2] = {0xFF0000, 0x0000FF};
        const uint32_t offsets[2] = {uint32_t(names), uint32_t(names + 4)};
        for (int i = 0; i < 2; ++i) {
            std::memcpy(p + i * kColorSetEntrySize + kColorSetEntryColor, &colors[i], 4);
            std::memcpy(p + i * kColorSetEntrySize + kColorSetEntryNameOffset, &offsets[i], 4);
        }
        std::memcpy(p + names, pool, sizeof pool);
        set_current_color_set(own_set_, 2);
    }
    color_set_block kept_set_{};
    Handle own_set_ = nullptr;
};

TEST_F(Annotations, PointsFollowTheOwnersSizeAndShift) {
    add_note(doc_, 1, 1, 99, 50, "a");
    scale_annotations(doc_, 100, 100, 150, 150);
    // x = (x * new + old / 2) / old: 1 goes to 2, 99 to 149, 50 to 75.
    EXPECT_EQ(notes(doc_), (std::vector<std::string>{"2,2 149,75 a"}));
    // The horizontal shift comes first: x goes from 2 to 0 and 75 to 73, y from 2 to 12 and 149 to
    // 159.
    offset_annotations(doc_, -2, 10);
    EXPECT_EQ(notes(doc_), (std::vector<std::string>{"12,0 159,73 a"}));
    scale_annotations(doc_, 0, 100, 10, 10); // no old size: nothing to scale by
    EXPECT_EQ(notes(doc_), (std::vector<std::string>{"12,0 159,73 a"}));
}

TEST_F(Annotations, StoredRecordsReadBackInOrderAndDamagedOnesSafely) {
    add_note(doc_, 1, 2, 3, 4, "Cadmium Red*");
    add_note(doc_, -5, 6, 700, -8, "A name that is longer than thirty-two bytes");
    Handle packed = pack_annotations(doc_);
    ASSERT_NE(packed, nullptr);
    // A stored record takes 40 bytes: four 16-bit coordinates and 32 bytes of text. The longer
    // name fills all 32 and is cut there, with no terminator stored.
    EXPECT_EQ(get_handle_size(packed), 80);
    picture* layer = nullptr;
    painted_document::add_layer(
        doc_, Rect{0, 0, 10, 10}, [](int, int) { return 0u; }, layer);
    unpack_annotations(layer, packed);
    EXPECT_EQ(notes(layer), (std::vector<std::string>{"1,2 3,4 Cadmium Red*",
                                                      "-5,6 700,-8 A name that is longer than thirt"}));
    free_handle(packed);

    struct damaged {
        const char* name;
        int32_t size;
        size_t nodes;
    } cases[] = {{"empty", 0, 0}, {"part of a record", 39, 0}, {"one and a part", 79, 1}, {"two", 80, 2}};
    for (const damaged& k : cases) {
        SCOPED_TRACE(k.name);
        picture* l = nullptr;
        painted_document::add_layer(
            doc_, Rect{0, 0, 10, 10}, [](int, int) { return 0u; }, l);
        Handle h = NewHandle(k.size);
        // Every byte set: no record's text has a terminator of its own.
        if (k.size) std::memset(*h, 'x', size_t(k.size));
        unpack_annotations(l, h);
        free_handle(h);
        const std::vector<std::string> read = notes(l);
        ASSERT_EQ(read.size(), k.nodes);
        for (const std::string& s : read)
            EXPECT_EQ(s.substr(s.rfind(' ') + 1), std::string(32, 'x'));
    }
    // Memory refused half way keeps the nodes already made.
    picture* l = nullptr;
    painted_document::add_layer(
        doc_, Rect{0, 0, 10, 10}, [](int, int) { return 0u; }, l);
    Handle h = NewHandleClear(120);
    // Set after the handle for three records exists, so that its own allocation is not counted;
    // the second allocation during unpacking then fails and one node remains.
    set_memory_fail_countdown(2);
    unpack_annotations(l, h);
    set_memory_fail_countdown(0);
    free_handle(h);
    EXPECT_EQ(notes(l).size(), 1u);
}

TEST_F(Annotations, AnAddedAnnotationNamesTheNearestColour) {
    two_colour_set();
    fill_picture_rect(doc_, Rect{0, 0, 10, 10}, 0x000000FF, false, false);
    ASSERT_TRUE(add_annotation(doc_, doc_, Point{5, 5}, Point{30, 40}));
    ASSERT_TRUE(add_annotation(doc_, doc_, Point{50, 50}, Point{30, 40})); // white: as near red as blue
    // An exact match takes the bare name and an inexact one gets a star. White is equally far from
    // both entries, and the earlier one, red, wins the tie.
    EXPECT_EQ(notes(doc_), (std::vector<std::string>{"5,5 30,40 Deep Blue", "50,50 30,40 Red*"}));
    EXPECT_EQ(current_annotation_owner(), doc_);
    EXPECT_EQ(current_annotation(), reinterpret_cast<const annotation*>(doc_->annotations.prev));

    // A layer's annotations are kept in its own coordinates.
    picture* layer = nullptr;
    painted_document::add_layer(
        doc_, Rect{50, 100, 70, 130}, [](int, int) { return 0u; }, layer);
    ASSERT_TRUE(add_annotation(doc_, layer, Point{60, 120}, Point{80, 150}));
    const auto* a = reinterpret_cast<annotation*>(layer->annotations.next);
    EXPECT_EQ(a->source_x, 120 - layer->origin_h);
    EXPECT_EQ(a->source_y, 60 - layer->origin_v);
    EXPECT_EQ(a->dest_x, 150 - layer->origin_h);
    EXPECT_EQ(a->dest_y, 80 - layer->origin_v);
    // The layer's pixels are black, which is also equally far from red and blue, so the first
    // entry is taken again.
    EXPECT_STREQ(a->text, "Red*");
    // Renaming rewrites the text in place, so the pointer taken above stays good; blue matches
    // exactly and the star goes.
    rename_annotation(doc_, layer, reinterpret_cast<annotation*>(layer->annotations.next), 0x0000FF);
    EXPECT_STREQ(a->text, "Deep Blue");
    EXPECT_TRUE(has_annotations(layer));
    EXPECT_TRUE(has_annotations(doc_));

    // Owners that are not pixel pictures take none.
    EXPECT_FALSE(add_annotation(doc_, nullptr, Point{1, 1}, Point{2, 2}));
}

// A static list lets the callback below collect lines without capturing anything. It outlives a
// test, so it must be cleared before use.
std::vector<std::string>& written() {
    static std::vector<std::string> lines;
    return lines;
}

TEST_F(Annotations, PostScriptLinesAreInCanvasCoordinatesWithTheTextEscaped) {
    picture* layer = nullptr;
    painted_document::add_layer(
        doc_, Rect{50, 100, 70, 130}, [](int, int) { return 0u; }, layer);
    // The layer's origin is taken off here, so the output shows 120 60 and 150 80 only if the
    // writer adds it back.
    add_note(layer, int16_t(60 - layer->origin_v), int16_t(120 - layer->origin_h),
             int16_t(80 - layer->origin_v), int16_t(150 - layer->origin_h), "a(b)\\c\x01");
    written().clear();
    write_annotations_postscript(
        doc_, doc_, [](const char* line) { written().push_back(line); }, 3.0, 0.0);
    ASSERT_EQ(written().size(), 7u);
    EXPECT_EQ(written()[0], "0 setgray\r");
    // PostScript takes x before y, the reverse of the order in which add_note receives them.
    EXPECT_EQ(written()[3], "newpath 120 60 moveto\r");
    EXPECT_EQ(written()[4], "150 80 lineto stroke\r");
    EXPECT_NE(written()[6].find("(a\\(b\\)\\\\c\\001) show"), std::string::npos) << written()[6];
    EXPECT_EQ(postscript_string_body("plain text"), "plain text");
    // A byte outside plain ASCII becomes a backslash and three octal digits: 0xE9 is 233, or 3 *
    // 64 + 5 * 8 + 1.
    EXPECT_EQ(postscript_string_body("\xe9"), "\\351");
}

} // namespace annotations_test
