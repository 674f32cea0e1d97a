// Native documents saved and read back: every pixel, name and setting; the record layout that other
// readers rely on; the nesting of layers by depth.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "EditOps/layer_transform.h"
#include "Effects/annotations.h"
#include "FileFormats/document_resources.h"
#include "FileFormats/image_record.h"
#include "FileFormats/native_format.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Selections/frisket.h"
#include "Selections/mask_channel.h"
#include "Shapes/shape_layer.h"
#include "support/numbered_messages.h"
#include "support/polygon_shape.h"
#include "Strokes/impasto_depth.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "native_test_support.h"

using namespace nativetest;

namespace {

// Each byte is promoted to int before the shift, so the bytes 0x12 0x34 give 0x1234. There is no
// bounds check: the caller must know that both bytes lie inside b.
uint16_t be16(const Bytes& b, size_t at) {
    return static_cast<uint16_t>(b[at] << 8 | b[at + 1]);
}

// Fixture for tests that save a document under the test folder, then read it back or look at its
// bytes. Alerts stay silenced from SetUp to TearDown, so a message raised by the reader does not
// hold up the run.
class NativeDocuments : public StreamFixture {
  protected:
    // The base fixture is set up first and torn down last, so the alert switch is changed only
    // while the base fixture is in place.
    void SetUp() override {
        StreamFixture::SetUp();
        ensure_library();
        set_alerts_silenced(true);
    }
    void TearDown() override {
        set_alerts_silenced(false);
        StreamFixture::TearDown();
    }

    // The headers of the file's records, in chain order.
    std::vector<record_header> record_headers(const std::string& name) {
        Bytes file = read_file_bytes(name);
        std::vector<record_header> out;
        size_t at = 0;
        // The loop runs only while a whole header still fits, so an offset that leads past the end
        // of the file ends the walk instead of reading beyond the buffer.
        while (at + kRecordHeaderSize <= file.size()) {
            record_header h{};
            record_header_from_bytes(file.data() + at, &h);
            out.push_back(h);
            // Zero marks the last record. Without this exit, at would stay where it is and the
            // same header would be added for ever.
            if (h.next_record_offset == 0) break;
            // The offset counts from the start of the record that holds it, not from the start of
            // the file, so it is added up along the chain.
            at += h.next_record_offset;
        }
        return out;
    }
};

TEST_F(NativeDocuments, RoundTripKeepsEveryPixelNameAndSetting) {
    // The same document goes through both ways of storing rows; header_byte 1 asks for raw rows
    // and 0 for coded ones.
    for (bool raw : {false, true}) {
        SCOPED_TRACE(raw ? "raw" : "coded");
        document_holder original(make_rich_document(volume_, folder_, "rich.riff"));
        ASSERT_NE(original.c, nullptr);
        original.c->header_byte = raw ? 1 : 0;
        ASSERT_EQ(write_native_document(original.c, false), 0);
        document_holder copy(read_document(volume_, folder_, "rich.riff"));
        ASSERT_NE(copy.c, nullptr);
        expect_same_document(original.c, copy.c);
        EXPECT_EQ(copy.c->header_values[0], 1) << "a native document";
        ASSERT_NE(copy.c->current_layer, nullptr);
        EXPECT_EQ(copy.c->current_layer->kind, picture_kind_liquid_ink) << "the last selected layer";
        EXPECT_EQ(canvas_mask_in_file, 1) << "canvas pixels have top bytes";
        // The reader leaves its finding in this global, so it is cleared for the next pass and for
        // the tests that follow.
        canvas_mask_in_file = 0;

        // A second save of what was read gives the same bytes.
        Bytes first = read_file_bytes("rich.riff");
        // The copy is saved under the name it was read from, which is why the first file's bytes
        // have to be taken before this call.
        ASSERT_EQ(write_native_document(copy.c, false), 0);
        EXPECT_EQ(read_file_bytes("rich.riff"), first);
    }
}

// A transformed layer over a pyramid is stored with its mode and its source (the pyramid's first level)
// after it; reading builds the pyramid again, so the layer keeps its kind, transform and pixels.
TEST_F(NativeDocuments, APyramidLayerKeepsItsKindTransformAndPixels) {
    document_holder original(make_document(volume_, folder_, "pyramid.riff", 140, 150));
    ASSERT_NE(original.c, nullptr);
    canvas* c = original.c;
    picture* t = add_pixel_layer(c, c, Rect{4, 6, 70, 80}, picture_kind_pixel, 31);
    picture* source = add_pixel_layer(c, c, Rect{2, 3, 132, 143}, picture_kind_pixel, 32);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(source, nullptr);
    // The source was added to the canvas just to get its pixels. It is unlinked here so that it is
    // not saved as a layer of its own, and so that t is the one child left.
    list_remove(as_node(source));
    layer_pyramid* pyramid = build_layer_pyramid(source);
    ASSERT_NE(pyramid, nullptr);
    release_picture(source); // the pyramid holds it now
    ASSERT_EQ(pyramid->level_count, 2) << "131 rows are reduced once";
    t->transform_mode = 2;
    t->transform_pyramid = pyramid;
    t->transform_marker = 1;
    // The values are 16.16 fixed point: 0x8000 is 0.5 and 0x20000 is 2.0, so the second two-by-two
    // matrix undoes the scaling of the first. The offsets match that scaling too: 3 and 2 become 6
    // and 4 when doubled.
    const layer_transform half{3 * 0x10000, 2 * 0x10000, 0x8000, 0, 0, 0x8000, 0x20000, 0, 0, 0x20000,
                               6 * 0x10000, 4 * 0x10000};
    set_layer_transform(t, half);
    ASSERT_EQ(write_native_document(c, false), 0);
    document_holder copy(read_document(volume_, folder_, "pyramid.riff"));
    ASSERT_NE(copy.c, nullptr);
    expect_same_document(c, copy.c);
    // The list is circular around its head, so head.prev is the last child; here it is also the
    // first, as t is the single layer.
    picture* read = as_picture(as_layer(copy.c->children.prev));
    EXPECT_TRUE(is_transformed_layer(read));
    EXPECT_EQ(read->transform_source, nullptr);
    ASSERT_NE(read->transform_pyramid, nullptr);
    // A count of 1 means that the layer just read is the sole holder of the rebuilt pyramid. A
    // higher count would keep the pyramid alive after the layer is released.
    EXPECT_EQ(read->transform_pyramid->reference_count, 1);
    // Both render the same preview from their pyramids.
    ASSERT_TRUE(render_transformed_layer(t));
    // The documents are compared once as read and once more after this step. The second comparison
    // depends on the pyramid's pixels and the transform, so it shows that the rebuilt pyramid
    // yields the same result as the one that was saved.
    ASSERT_TRUE(render_transformed_layer(read));
    expect_same_document(c, copy.c);
}

TEST_F(NativeDocuments, RecordsCarryTheirKindsFlagsAndOrder) {
    document_holder doc(make_rich_document(volume_, folder_, "layout.riff"));
    ASSERT_EQ(write_native_document(doc.c, false), 0);
    std::vector<record_header> h = record_headers("layout.riff");
    // Canvas, layer A and its layer mask, group, B, inner group, its layer, watercolour, a transformed
    // layer and its source, liquid ink.
    ASSERT_EQ(h.size(), 11u);
    EXPECT_EQ(h[0].version, 0x22000u);
    EXPECT_EQ(h[0].flags, kRecordCanvas);
    EXPECT_EQ(h[0].attribute, kCanvasAttributeBits);
    EXPECT_EQ(h[0].section_table_offset, 320u + 4 * uint32_t(h[0].huffman_entries))
        << "after the header, the level table and the Huffman table";
    // The resolution is split in two: whole part in one field, 16-bit fraction in the other. 150.5
    // is 0x00968000, that is 0x0096 and 0x8000. The cast to uint16_t keeps a sign from spreading
    // into the upper half before the shift.
    EXPECT_EQ(int32_t(uint16_t(h[0].resolution)) << 16 | h[0].resolution_fraction, int32_t(150.5 * 65536));
    // One row for each record after the canvas. The flags stand here as plain numbers rather than
    // as the kRecord names, so a change to a constant's value fails this test instead of silently
    // changing the file layout. Group records carry 0 rows and 0 columns.
    struct Expected {
        uint32_t version;
        uint16_t flags;
        int16_t rows, columns;
    } expected[] = {
        {0x22000, 0x0D10, 24, 50}, {0x20000, 0x0150, 9, 18},  {0x20000, 0x0310, 0, 0},
        {0x22000, 0x3110, 27, 19}, {0x20000, 0x0110, 0, 0},   {0x22000, 0x0110, 5, 5},
        {0x22000, 0x0118, 15, 30}, {0x22000, 0x0110, 10, 12}, {0x22000, 0x0110, 6, 4},
        // A liquid ink layer is made with its coverage shown: the first option flag.
        {0x22000, 0x0730, 7, 13},
    };
    // The table leaves out the canvas, which is checked above, so expected[i] belongs to h[i + 1].
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(h[i + 1].version, expected[i].version);
        EXPECT_EQ(h[i + 1].flags, expected[i].flags);
        EXPECT_EQ(h[i + 1].rows, expected[i].rows);
        EXPECT_EQ(h[i + 1].columns, expected[i].columns);
    }
    // A layer may begin above the canvas, so the stored position has to keep its sign.
    EXPECT_EQ(h[1].top, -4);
    EXPECT_EQ(h[1].left, 10);
    // Layer records reuse the canvas's resolution field for opacity. The cast is needed because
    // 0x8000 does not fit a signed 16-bit value as a positive number.
    EXPECT_EQ(uint16_t(h[1].resolution), 0x8000) << "opacity";
    EXPECT_EQ(h[1].layer_tag, 0x00012345) << "an image layer's tag";
    EXPECT_EQ(h[7].layer_tag, 0) << "a watercolour layer stores none";
    float attribute = 0;
    // In this record the attribute field holds the bits of a float, whereas the canvas compares it
    // as a bit pattern, so the bytes are copied and not converted. The fill byte ends at 255, so
    // the 512 added for the flag cannot be confused with it: 200 + 512 = 712.
    std::memcpy(&attribute, &h[2].attribute, 4);
    EXPECT_EQ(attribute, 200.0f + 512.0f) << "fill byte and the second flag";
    EXPECT_EQ(h[4].wet_rect[1], 4);
    EXPECT_EQ(h[4].wet_rect[3], 12);
    EXPECT_EQ(h.back().next_record_offset, 0u);
}

TEST_F(NativeDocuments, RawDocumentsHaveNoHuffmanTablesAndWholeRows) {
    document_holder doc(make_document(volume_, folder_, "raw.riff", 3, 5));
    doc.c->header_byte = 1;
    add_pixel_layer(doc.c, doc.c, Rect{0, 0, 2, 2}, picture_kind_pixel, 3);
    ASSERT_EQ(write_native_document(doc.c, false), 0);
    for (const record_header& h : record_headers("raw.riff")) {
        // With no Huffman entries the section table starts directly at offset 320, which the sum
        // for section0 below relies on.
        EXPECT_EQ(h.huffman_entries, 0);
        EXPECT_TRUE(h.flags & kRecordRowsRaw);
    }
    Bytes file = read_file_bytes("raw.riff");
    // Section 0 of the canvas: 3 rows of 5 big-endian pixels right after the section table.
    const size_t section0 = 320 + 8 * 5;
    // The header's section offsets start at byte 14 and take 4 bytes each, so section 0 is at 14
    // and section 1 at 18. An offset of 0 says that the section is absent.
    EXPECT_EQ(be32(file, 14), section0);
    uint32_t first = 0;
    slot_database(doc.c->image_plane)->pb_get(0, 0, 1, &first);
    EXPECT_EQ(be32(file, section0), first);
    EXPECT_EQ(be32(file, 14 + 4), 0u) << "no section 1";
}

// The smallest document, one pixel and no layers. It shows that the ends of the chain and of the
// chunks are written as 0, and that a coded row of a single pixel survives the round trip.
TEST_F(NativeDocuments, ADocumentWithoutLayersIsOneRecord) {
    document_holder doc(make_document(volume_, folder_, "one.riff", 1, 1));
    ASSERT_EQ(write_native_document(doc.c, false), 0);
    std::vector<record_header> h = record_headers("one.riff");
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].next_record_offset, 0u);
    EXPECT_EQ(h[0].chunks_offset, 0u);
    Bytes file = read_file_bytes("one.riff");
    const size_t section0 = be32(file, 14);
    // Unlike in a raw document, the Huffman table comes before the section table here and moves it
    // on by 4 bytes for each entry.
    EXPECT_EQ(section0, 320u + 4 * h[0].huffman_entries + 8 * 5);
    EXPECT_EQ(be16(file, section0 + 2), 6) << "the shortest coded row";
    document_holder copy(read_document(volume_, folder_, "one.riff"));
    expect_same_document(doc.c, copy.c);
}

TEST_F(NativeDocuments, DropSelectionClearsTopBytesAndTheMaskFlagFollowsThem) {
    struct Case {
        uint32_t top;
        bool drop;
        // The value expected in canvas_mask_in_file. It tells what the file held, not what the
        // copy kept, so it is 1 in the last case even though the top bytes are dropped there.
        uint8_t flag;
    } cases[] = {{0x00, false, 0}, {0x01, false, 1}, {0x01, true, 1}};
    for (const Case& k : cases) {
        document_holder doc(make_document(volume_, folder_, "sel.riff", 4, 4));
        // For top 0x01 each pixel is 0x01123456. After a read that drops the selection, 0x00123456
        // is left: the colour bytes must not change.
        std::vector<uint32_t> row(4, 0x00123456u | (k.top << 24));
        for (short y = 0; y < 4; ++y)
            slot_database(doc.c->image_plane)->pb_put(y, 0, 4, row.data());
        ASSERT_EQ(write_native_document(doc.c, false), 0);
        // Cleared just before the read, so that the value checked below comes from this read and
        // not from an earlier one.
        canvas_mask_in_file = 0;
        document_holder copy(read_document(volume_, folder_, "sel.riff", k.drop));
        ASSERT_NE(copy.c, nullptr);
        EXPECT_EQ(canvas_mask_in_file, k.flag) << k.top;
        uint32_t v = 0;
        slot_database(copy.c->image_plane)->pb_get(2, 3, 1, &v);
        EXPECT_EQ(v, k.drop ? 0x00123456u : row[0]);
        canvas_mask_in_file = 0;
    }
}

TEST_F(NativeDocuments, DepthsNestLayersUnderTheNearestParent) {
    // Group (depth 1), two layers (depth 2), one layer (depth 1): the two belong to the group.
    document_holder doc(make_document(volume_, folder_, "nest.riff", 8, 8));
    // The layers get the seeds 1, 2 and 3 in the order in which they are added, which is also
    // their order in the file. Their depths alone tell the reader that the third one has left the
    // group.
    picture* g = add_group(doc.c, "G");
    add_pixel_layer(doc.c, g, Rect{0, 0, 2, 2}, picture_kind_pixel, 1);
    add_pixel_layer(doc.c, g, Rect{1, 1, 3, 3}, picture_kind_pixel, 2);
    add_pixel_layer(doc.c, doc.c, Rect{2, 2, 4, 4}, picture_kind_pixel, 3);
    ASSERT_EQ(write_native_document(doc.c, false), 0);
    document_holder copy(read_document(volume_, folder_, "nest.riff"));
    ASSERT_NE(copy.c, nullptr);
    EXPECT_EQ(list_count(&copy.c->children), 2u);
    picture* group = as_picture(as_layer(copy.c->children.next));
    ASSERT_EQ(group->kind, picture_kind_group);
    EXPECT_EQ(list_count(layer_children(group)), 2u);
    // The union of {0, 0, 2, 2} and {1, 1, 3, 3} reaches 3 both down and across. Group records
    // hold no size of their own, so a reader that skipped this step would leave the group without
    // a usable extent.
    EXPECT_EQ(group->bounds.bottom, 3) << "group bounds from its children";
    EXPECT_EQ(group->bounds.right, 3);
}

// Restores the reader's and writer's hooks after a test that installs the document resource code.
struct hooks_saved {
    // This initializer runs before the constructor's body, so it captures the hooks as they were
    // before the installation. Tests declare the guard ahead of their documents; locals are
    // destroyed in reverse order, so the documents go while the hooks are still installed.
    native_resource_hooks saved = native_document_hooks;
    hooks_saved() { install_document_resource_hooks(); }
    ~hooks_saved() { native_document_hooks = saved; }
};

// Adds a closed rectangle at the end of the layer's frisket list. Coordinates are 16.16 fixed
// point, so 1 << 16 is one pixel. The bounds are left unset here.
void give_rect_frisket(picture* layer, Fixed left, Fixed top, Fixed right, Fixed bottom) {
    frisket* f = new_frisket();
    // The fifth point repeats the first to close the path. It is stored in the handle but not
    // counted: point_count stays 4 while the handle holds five points, 40 bytes in all.
    const frisket_point pts[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    f->point_count = 4;
    f->points = NewHandle(sizeof pts);
    std::memcpy(*f->points, pts, sizeof pts);
    f->flags = frisket_selected;
    // The head's prev is the last node, or the head itself when the list is empty, so inserting
    // after it appends in both cases and keeps the order of the calls.
    list_insert_after(layer->friskets.prev, as_node(f));
}

TEST_F(NativeDocuments, LayerFrisketsAreReadBackWithTheFirstOptionFlagOnly) {
    hooks_saved hooks;
    document_holder doc(make_document(volume_, folder_, "paths.riff", 8, 8));
    picture* kept = add_pixel_layer(doc.c, doc.c, Rect{0, 0, 4, 4}, picture_kind_pixel, 1);
    // This is the option flag that decides whether the frisket chunk is read back. The second
    // layer gets a frisket too but not the flag.
    kept->transparency_on = 1;
    give_rect_frisket(kept, 1 << 16, 1 << 16, 3 << 16, 2 << 16);
    give_rect_frisket(kept, 0, 0, 1 << 16, 1 << 16);
    picture* dropped = add_pixel_layer(doc.c, doc.c, Rect{2, 2, 6, 6}, picture_kind_pixel, 2);
    give_rect_frisket(dropped, 0, 0, 1 << 16, 1 << 16);
    ASSERT_EQ(write_native_document(doc.c, false), 0);

    Bytes file = read_file_bytes("paths.riff");
    const uint8_t type[] = {'F', 'S', 'K', 'T'};
    // The predicate takes its byte by reference because it reads the three bytes that follow it in
    // the vector; a copy would have no such neighbours. The range stops 4 short of the end, so
    // each comparison stays inside the file. Two layers with two matches each make 4: the two
    // friskets of the first layer share one chunk.
    EXPECT_EQ(std::count_if(file.begin(), file.end() - 4,
                            [&](const uint8_t& b) { return std::memcmp(&b, type, 4) == 0; }),
              4)
        << "each layer's chunk type and its block's code, stored big-endian";

    document_holder copy(read_document(volume_, folder_, "paths.riff"));
    ASSERT_NE(copy.c, nullptr);
    picture* first = as_picture(as_layer(copy.c->children.next));
    picture* second = as_picture(as_layer(copy.c->children.next->next));
    ASSERT_EQ(list_count(&first->friskets), 2);
    const frisket* f = reinterpret_cast<const frisket*>(first->friskets.next);
    EXPECT_EQ(f->point_count, 4);
    // 40 bytes are five points of 8 bytes, so the uncounted closing point is compared as well.
    EXPECT_EQ(std::memcmp(*f->points, *reinterpret_cast<const frisket*>(kept->friskets.next)->points, 40), 0);
    EXPECT_EQ(f->flags, frisket_selected);
    // Index 2 is the right edge: the first rectangle runs from 1 to 3 across and from 1 to 2 down,
    // so 3 can come from no other side. As the helper set no bounds, they have been worked out
    // since.
    EXPECT_EQ(f->bounds[2], 3 << 16);
    EXPECT_TRUE(list_is_empty(&second->friskets)) << "without the option flag the chunk is not read";
}

TEST_F(NativeDocuments, ImageLayersKeepTheirAnnotations) {
    hooks_saved hooks;
    document_holder doc(make_document(volume_, folder_, "notes.riff", 8, 8));
    picture* layer = add_pixel_layer(doc.c, doc.c, Rect{0, 0, 4, 4}, picture_kind_pixel, 1);
    // The block is cleared on allocation, so its links and the fields not set below start out as
    // zero. It must be a block of its own, because the layer's list takes it in.
    auto* a = reinterpret_cast<annotation*>(alloc_ptr_clear(sizeof(annotation)));
    // One negative coordinate is among them, so that losing the sign in the file would show.
    a->source_y = 1, a->source_x = 2, a->dest_y = -3, a->dest_x = 4;
    std::strcpy(a->text, "Ochre");
    list_insert_after(layer->annotations.prev, reinterpret_cast<list_node*>(a));
    ASSERT_EQ(write_native_document(doc.c, false), 0);
    document_holder copy(read_document(volume_, folder_, "notes.riff"));
    ASSERT_NE(copy.c, nullptr);
    // This test sets no option flag on the layer, and the annotation still comes back; annotations
    // do not depend on it as friskets do.
    picture* back = as_picture(as_layer(copy.c->children.next));
    ASSERT_EQ(list_count(&back->annotations), 1);
    const auto* b = reinterpret_cast<const annotation*>(back->annotations.next);
    EXPECT_EQ(b->dest_y, -3);
    EXPECT_EQ(b->dest_x, 4);
    EXPECT_STREQ(b->text, "Ochre");
}

// Builds a filled triangle named "Tri" and appends it to the parent's children. The shape then
// belongs to that list; the returned pointer is for further changes and comparisons.
shape_layer* add_triangle_shape(layer_header* parent, uint32_t fill) {
    shape_layer* shape = new_plain_shape();
    set_polygon_path(shape, {{1 << 16, 1 << 16}, {6 << 16, 1 << 16}, {3 << 16, 5 << 16}});
    shape->fill_color = fill;
    shape->flags = shape_flag_filled | (7u << kShapeFillMethodShift);
    // The name is a Pascal string: the length is in byte 0 and the three characters follow without
    // a terminating zero.
    shape->name[0] = 3;
    std::memcpy(shape->name + 1, "Tri", 3);
    // The bounds are derived from the path, so they are computed after the points are set.
    compute_shape_bounds(shape);
    list_node* head = layer_children(parent);
    list_insert_after(head->prev, as_node(shape));
    return shape;
}

TEST_F(NativeDocuments, ShapeLayersAreSavedAndReadBackInTheirPlace) {
    document_holder doc(make_document(volume_, folder_, "shapes.riff", 8, 8));
    picture* g = add_group(doc.c, "G");
    shape_layer* inner = add_triangle_shape(g, 0x00112233);
    inner->selected = 1;
    add_pixel_layer(doc.c, doc.c, Rect{2, 2, 4, 4}, picture_kind_pixel, 3);
    add_triangle_shape(doc.c, 0x00445566);
    // The shape was linked into the group by hand, so the group's bounds have to be brought up to
    // date before the save.
    compute_group_bounds(g);
    ASSERT_EQ(write_native_document(doc.c, false), 0);
    std::vector<record_header> headers = record_headers("shapes.riff");
    // Canvas, group, inner shape, pixel layer and outer shape make 5 records, in the order of the
    // tree, so headers[2] is the shape inside the group.
    ASSERT_EQ(headers.size(), 5u);
    EXPECT_EQ(headers[2].flags, kRecordLayer | kRecordNoLevelTable | kRecordShapeLayer | kRecordSelected);
    EXPECT_EQ(headers[2].rows, 0);

    document_holder copy(read_document(volume_, folder_, "shapes.riff"));
    ASSERT_NE(copy.c, nullptr);
    ASSERT_EQ(list_count(&copy.c->children), 3);
    picture* group = as_picture(as_layer(copy.c->children.next));
    ASSERT_EQ(list_count(layer_children(group)), 1) << "the shape stays in its group";
    auto* back = as_shape(as_layer(layer_children(group)->next));
    ASSERT_EQ(back->kind, picture_kind_shape);
    EXPECT_EQ(back->fill_color, 0x00112233u);
    EXPECT_EQ(back->flags, inner->flags);
    EXPECT_EQ(back->bounds.bottom, inner->bounds.bottom);
    // Three corners and the closing copy of the first, hence 4 points for a point_count of 3.
    EXPECT_EQ(std::memcmp(*back->points, *inner->points, 4 * sizeof(path_point)), 0);
    // The selected flag set on the inner shape travels in its record, and the reader makes the
    // layer that carries it the current one, even inside a group.
    EXPECT_EQ(copy.c->current_layer, as_picture(back)) << "the selected shape is the current layer";
    auto* last = as_shape(as_layer(copy.c->children.prev));
    EXPECT_EQ(last->kind, picture_kind_shape);
    EXPECT_EQ(last->fill_color, 0x00445566u);

    // A second save of what was read gives the same bytes.
    Bytes first = read_file_bytes("shapes.riff");
    ASSERT_EQ(write_native_document(copy.c, false), 0);
    Bytes second = read_file_bytes("shapes.riff");
    // The sizes are checked first, so the loop can index both files with one counter. It stops at
    // the first difference and names that byte, which tells more than a failed comparison of whole
    // vectors.
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(second[i], first[i]) << "byte " << i;
}

// A file that cannot be opened gives an empty result and no error, so the caller has to check the
// size before using the bytes.
Bytes data_file(const std::string& name) {
    std::ifstream in(std::string(GESSARY_TEST_DATA) + "/documents/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A document whose shapes were stored as polygons (every segment a straight cubic on its anchors, the
// fill rule in the flags), before shapes kept their own points: a filled triangle with a note, and in a
// group a stroked even-odd square with a square hole. It reads back as the same shapes, covering the same
// pixels.
TEST_F(NativeDocuments, ShapesSavedAsPolygonsReadBackAsTheSameShapes) {
    const Bytes saved = data_file("shapes_saved_as_polygons.riff");
    const Bytes covered = data_file("shapes_saved_as_polygons.coverage");
    ASSERT_FALSE(saved.empty());
    ASSERT_EQ(covered.size(), size_t(24 * 24));
    // The stored bytes are written into the test folder, so the document is opened by volume and
    // folder like the others and the data file itself is left alone.
    write_file_bytes("old_shapes.riff", saved);
    document_holder doc(read_document(volume_, folder_, "old_shapes.riff"));
    ASSERT_NE(doc.c, nullptr);
    ASSERT_EQ(list_count(&doc.c->children), 2);
    const auto* tri = as_shape(as_layer(doc.c->children.next));
    ASSERT_EQ(tri->kind, picture_kind_shape);
    EXPECT_EQ(tri->fill_color, 0x00112233u);
    EXPECT_EQ(tri->flags, shape_flag_filled | (7u << kShapeFillMethodShift));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(tri->name + 1), tri->name[0]), "Tri");
    ASSERT_NE(tri->note, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(tri->note + 1), tri->note[0]), "abc");
    ASSERT_EQ(tri->point_count, 3);
    struct corner {
        // Half-pixel units become 16.16 fixed point with a shift of 15: 30 << 15 equals 15 << 16,
        // so the second corner lies at 15, 2.
        int h2, v2; // twice the pixel coordinates
    };
    const corner tri_corners[] = {{2, 2}, {30, 4}, {12, 40}};
    const path_point* p = shape_points(tri);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p[i].anchor, (FixedPoint{tri_corners[i].h2 << 15, tri_corners[i].v2 << 15}));
        EXPECT_EQ(p[i].flags, path_point_cubic | path_point_corner);
        EXPECT_EQ(p[i].control1, p[i].anchor) << "a straight segment";
        // The second control point sits on the next anchor, and the last segment wraps round to
        // the first: for i = 2, (2 + 1) % 3 is 0.
        EXPECT_EQ(p[i].control2, p[(i + 1) % 3].anchor);
    }
    EXPECT_EQ(std::memcmp(&p[3], &p[0], sizeof(path_point)), 0) << "the closing copy";

    const auto* group = as_picture(as_layer(doc.c->children.prev));
    ASSERT_EQ(group->kind, picture_kind_group);
    ASSERT_EQ(list_count(layer_children(const_cast<picture*>(group))), 1);
    const auto* square = as_shape(as_layer(layer_children(const_cast<picture*>(group))->next));
    ASSERT_EQ(square->kind, picture_kind_shape);
    EXPECT_EQ(square->flags, shape_flag_filled | shape_flag_stroked | shape_flag_even_odd |
                                 (3u << kShapeStrokeMethodShift));
    EXPECT_EQ(square->stroke_width, 3 << 16);
    EXPECT_EQ(square->stroke_color, 0x00778899u);
    EXPECT_EQ(square->fill_opacity, 0x8000);
    EXPECT_EQ(square->stroke_opacity, 0x4000);
    EXPECT_EQ(square->point_count, 4);
    EXPECT_EQ(shape_points(square)[2].anchor, (FixedPoint{20 << 16, 20 << 16}));
    ASSERT_EQ(list_count(&square->children), 1);
    // The hole is a child of the square itself, not a sibling in the group, so it is reached
    // through the square's own list.
    const auto* hole = as_shape(reinterpret_cast<const layer_header*>(square->children.next));
    EXPECT_EQ(hole->point_count, 4);
    EXPECT_EQ(shape_points(hole)[0].anchor, (FixedPoint{6 << 16, 6 << 16}));

    // Every pixel the triangle's fill, the square's fill and the square's stroke covered when the document
    // was saved (bits 1, 2 and 4 of each byte) they cover now.
    for (int v = 0; v < 24; ++v)
        for (int h = 0; h < 24; ++h) {
            // The coverage data has one byte per pixel, row by row, so pixel h = 3, v = 2 is at 2
            // * 24 + 3 = 51. A pixel under both the fill and the stroke of the square has the
            // value 2 + 4 = 6.
            const int want = covered[static_cast<size_t>(v * 24 + h)];
            const int got = (shape_covers(tri, h, v, false) ? 1 : 0) | (shape_covers(square, h, v, false) ? 2 : 0) |
                            (shape_covers(square, h, v, true) ? 4 : 0);
            ASSERT_EQ(got, want) << "pixel " << h << ", " << v;
        }
}

TEST_F(NativeDocuments, ADamagedShapeEndsTheReadWithTheLayersBeforeIt) {
    document_holder doc(make_document(volume_, folder_, "badshape.riff", 8, 8));
    add_pixel_layer(doc.c, doc.c, Rect{0, 0, 2, 2}, picture_kind_pixel, 1);
    add_triangle_shape(doc.c, 0x00010203);
    add_pixel_layer(doc.c, doc.c, Rect{2, 2, 4, 4}, picture_kind_pixel, 2);
    ASSERT_EQ(write_native_document(doc.c, false), 0);
    Bytes file = read_file_bytes("badshape.riff");
    std::vector<record_header> headers = record_headers("badshape.riff");
    ASSERT_EQ(headers.size(), 4u);
    // Each offset counts from its own record, so the canvas's and the first layer's together lead
    // to the start of the third record, the shape.
    size_t shape_at = headers[0].next_record_offset + headers[1].next_record_offset;
    file[shape_at + kRecordHeaderSize + 3] = 1; // shape record version 1
    // The saved file is deleted first, so that what is read next consists of the patched bytes
    // alone.
    std::filesystem::remove(path("badshape.riff"));
    write_file_bytes("badshape.riff", file);
    canvas* read = nullptr;
    // The lambda stores the canvas through its reference to read, while shown_by hands back the
    // number of the message raised during the call. The holder takes over the canvas only
    // afterwards.
    const int shown =
        numbered_messages::shown_by(path("strings.rsr"), [&] { read = read_document(volume_, folder_, "badshape.riff"); });
    document_holder copy(read);
    ASSERT_NE(copy.c, nullptr);
    // The pixel layer before the shape survives. The one after it is lost as well, though its own
    // record is intact, because reading ends at the shape.
    EXPECT_EQ(list_count(&copy.c->children), 1);
    EXPECT_EQ(shown, message_shape_unreadable) << "the reader says a shape was lost";
}

// A shape tree with notes: a shape whose child has a child of its own, each level with its note, saved and
// read back word for word.
TEST_F(NativeDocuments, ShapeTreesWithNotesAndChildrenRoundTrip) {
    document_holder doc(make_document(volume_, folder_, "tree.riff", 12, 12));
    shape_layer* root = add_triangle_shape(doc.c, 0x00102030);
    // Writes the text as a Pascal string. The note must exist before it is filled, hence the call
    // to ensure_layer_note first, and the length has to fit one byte, so at most 255 characters.
    auto with_note = [](shape_layer* s, const char* text) {
        ensure_layer_note(as_picture(s));
        s->note[0] = static_cast<unsigned char>(std::strlen(text));
        std::memcpy(s->note + 1, text, s->note[0]);
    };
    shape_layer* child = new_plain_shape();
    set_polygon_path(child, {{2 << 16, 2 << 16}, {4 << 16, 2 << 16}, {3 << 16, 4 << 16}});
    shape_layer* grandchild = new_plain_shape();
    set_polygon_path(grandchild, {{3 << 16, 3 << 16}, {3 << 16, 5 << 16}, {2 << 16, 3 << 16}, {1 << 16, 1 << 16}});
    // This control point is put at 5, 6, away from the anchors, so a format that rebuilt control
    // points from the anchors would fail the comparison of points below.
    shape_points(grandchild)[1].control1 = FixedPoint{5 << 16, 6 << 16};
    list_insert_after(child->children.prev, reinterpret_cast<list_node*>(grandchild));
    list_insert_after(root->children.prev, reinterpret_cast<list_node*>(child));
    with_note(root, "abc");
    with_note(child, "abcd");
    // The three notes are 3, 4 and 27 characters long, so both odd and even lengths are stored
    // ahead of whatever data follows.
    with_note(grandchild, "a note of the hole's island");
    // Called last, when the points of the whole tree and its links are in place; the outline
    // bounds are compared at each level below.
    compute_shape_bounds(root);
    ASSERT_EQ(write_native_document(doc.c, false), 0);
    document_holder copy(read_document(volume_, folder_, "tree.riff"));
    ASSERT_NE(copy.c, nullptr);
    ASSERT_EQ(list_count(&copy.c->children), 1);
    const shape_layer* a = root;
    const shape_layer* b = as_shape(as_layer(copy.c->children.next));
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        ASSERT_EQ(b->kind, picture_kind_shape);
        ASSERT_EQ(b->point_count, a->point_count);
        // One point more than point_count, to take in the closing copy.
        EXPECT_EQ(std::memcmp(*b->points, *a->points, size_t(a->point_count + 1) * sizeof(path_point)), 0);
        EXPECT_EQ(std::memcmp(&b->outline_bounds, &a->outline_bounds, sizeof(LongRect)), 0);
        ASSERT_NE(b->note, nullptr);
        EXPECT_EQ(std::memcmp(b->note, a->note, size_t(a->note[0]) + 1), 0);
        ASSERT_EQ(list_count(&b->children), list_count(&a->children));
        // The grandchild has no children, and the next pointer of an empty list leads back to its
        // head, so a third step down would treat a list head as a shape.
        if (level < 2) {
            a = as_shape(reinterpret_cast<const layer_header*>(a->children.next));
            b = as_shape(reinterpret_cast<const layer_header*>(b->children.next));
        }
    }
}

} // namespace

namespace {

// Raw documents let a test read the stored rows directly.
class NativeStoredRows : public NativeDocuments {
  protected:
    // The canvas is written to the file it was made for, so name must be that same name. A failed
    // save is reported with EXPECT because ASSERT can be used only in functions that return void.
    Bytes save_raw(canvas* c, const std::string& name) {
        c->header_byte = 1;
        EXPECT_EQ(write_native_document(c, false), 0);
        return read_file_bytes(name);
    }
};

TEST_F(NativeStoredRows, MaskChannelsAreStoredInvertedWhenTheirOptionSaysSo) {
    // With inverted_in_file at 0 the file holds 255 minus each value: 0, 40 and 255 become 255,
    // 215 and 0. With 1 it holds the values as they are. Either way the copy must have the
    // original values again.
    for (uint8_t option_a : {uint8_t(0), uint8_t(1)}) {
        document_holder doc(make_document(volume_, folder_, "masks.riff", 2, 3));
        mask_channel* m = new_mask_channel(doc.c, doc.c, nullptr);
        m->inverted_in_file = option_a;
        const uint8_t values[3] = {0, 40, 255};
        for (short y = 0; y < 2; ++y)
            slot_database(m->plane)->pb_put_mask_packed(y, 0, 3, values);
        Bytes file = save_raw(doc.c, "masks.riff");
        // The mask's entry is the fourth 8-byte entry of the section table, after the three that
        // come first. Its data offset is in the second half of the entry.
        const size_t entry = 320 + 8 * 3;
        EXPECT_EQ(be16(file, entry), 8) << "a one-byte section";
        const size_t at = be32(file, entry + 4);
        // Raw mask rows are packed without padding: each row is 3 bytes here, so the second one
        // starts at at + 3.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(file[at + 3 + i], option_a ? values[i] : 255 - values[i]) << "second row, value " << i;
        document_holder copy(read_document(volume_, folder_, "masks.riff"));
        expect_same_document(doc.c, copy.c);
    }
}

TEST_F(NativeStoredRows, LayerMasksAreGreyPixelsAndDryPaintIsLeftOut) {
    document_holder doc(make_document(volume_, folder_, "lm.riff", 4, 4));
    picture* l = add_pixel_layer(doc.c, doc.c, Rect{0, 0, 4, 4}, picture_kind_water_color, 2);
    EXPECT_TRUE(make_plane_slot(l->aux_plane, l, l->height, l->width, 0, 0, 0.0, 0.0));
    l->wet_paint = new ZizuduvOre(l, 153); // all dry: no wet area
    // One row of two columns, so the two values below fill the whole mask.
    new_layer_mask(l, Rect{1, 1, 2, 3}, 0);
    const uint8_t values[2] = {7, 250};
    slot_database(l->layer_mask->plane)->pb_put_mask_packed(0, 0, 2, values);
    Bytes file = save_raw(doc.c, "lm.riff");
    std::vector<record_header> h = record_headers("lm.riff");
    ASSERT_EQ(h.size(), 3u);
    // The wet plane has been given its storage, yet no section is written: what counts is whether
    // any paint is wet, not whether the plane exists.
    EXPECT_EQ(h[1].section_offset[2], 0u) << "no wet section for dry paint";
    const size_t mask_record = h[0].next_record_offset + h[1].next_record_offset;
    // Section offsets count from the start of their own record, so the position of the mask's
    // record in the file has to be added.
    const size_t rows = mask_record + h[2].section_offset[0];
    // Each mask byte is spread over the three colour bytes under a full top byte: 7 becomes
    // 0xFF070707 and 250, which is 0xFA, becomes 0xFFFAFAFA.
    EXPECT_EQ(be32(file, rows), 0xFF070707u);
    EXPECT_EQ(be32(file, rows + 4), 0xFFFAFAFAu);
}

TEST_F(NativeStoredRows, OlderCanvasRecordsKeepNoMasksOrDepth) {
    document_holder doc(make_document(volume_, folder_, "old.riff", 3, 3));
    new_mask_channel(doc.c, doc.c, nullptr);
    doc.c->lighting = new_surface_lighting();
    ensure_depth_database(doc.c);
    Bytes file = save_raw(doc.c, "old.riff");
    // The version is the big-endian number in the first four bytes, 00 02 20 00, so clearing the
    // third byte gives 0x20000. The mask and the depth data remain in the file; the reader must
    // pass over them because of the version alone.
    file[2] = 0x00; // version 0x22000 becomes 0x20000
    std::filesystem::remove(path("old.riff"));
    write_file_bytes("old.riff", file);
    document_holder copy(read_document(volume_, folder_, "old.riff"));
    ASSERT_NE(copy.c, nullptr);
    EXPECT_TRUE(list_is_empty(&copy.c->masks));
    EXPECT_FALSE(database_is_valid(copy.c->extra_plane));
}

TEST_F(NativeDocuments, ReadingIntoTheCurrentDocumentRefillsIt) {
    document_holder saved(make_rich_document(volume_, folder_, "into.riff"));
    ASSERT_EQ(write_native_document(saved.c, false), 0);
    document_holder current(make_document(volume_, folder_, "other.riff", 9, 9));
    add_pixel_layer(current.c, current.c, Rect{0, 0, 3, 3}, picture_kind_pixel, 7);
    // The reader refills the document this global points to, so it must be set before the call.
    current_canvas = current.c;
    Bytes n = pstr("into.riff");
    file_param_block* block = open_file_block(n.data(), volume_, folder_, fsRdPerm);
    ASSERT_NE(block, nullptr);
    file_stream = buffered_stream{};
    // The open file is described by the parameter block. It is copied into the global stream,
    // after which the heap block can go without closing the file; the close below works through
    // the copy.
    file_stream.pb = *block;
    delete block;
    file_spec_record spec{volume_, folder_, {}};
    std::memcpy(spec.name, n.data(), n.size());
    canvas* read = read_native_document_with(spec, {.replace_current = true});
    close_file_pb(&file_stream.pb);
    // Cleared before the holder destroys the document, so that the global does not keep pointing
    // at it.
    current_canvas = nullptr;
    // The reader returns the canvas it refilled, not a new one. That is why read gets no holder: a
    // second owner would destroy the same document twice.
    EXPECT_EQ(read, current.c);
    expect_same_document(saved.c, current.c);
}

} // namespace

namespace {

TEST_F(NativeStoredRows, OlderCanvasesKeepWetPaintOfARectangleInSectionOne) {
    struct Case {
        // Where the wet rectangle begins on the canvas: in place, moved down and right, and
        // starting one row above the canvas.
        int16_t top, left;
    } cases[] = {{0, 0}, {2, 3}, {-1, 5}};
    for (const Case& k : cases) {
        document_holder doc(make_document(volume_, folder_, "wet.riff", 4, 6));
        EXPECT_TRUE(make_plane_slot(doc.c->aux_plane, doc.c, doc.c->height, doc.c->width, 0, 0, 0.0, 0.0));
        std::vector<uint32_t> row(6);
        for (short y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x)
                row[x] = 0x01000000u * uint32_t(y) + uint32_t(x) * 0x10101u + 0x20;
            slot_database(doc.c->aux_plane)->pb_put(y, 0, 6, row.data());
        }
        doc.c->wet_paint = new ZizuduvOre(doc.c, 153);
        doc.c->wet_paint->SetWetRect(doc.c->bounds);
        Bytes file = save_raw(doc.c, "wet.riff");
        // The wet section moves to section 1 of an older canvas record whose wet rectangle places it.
        for (int i = 0; i < 4; ++i) {
            // Bytes 18 to 21 hold the offset of section 1 and bytes 22 to 25 that of section 2.
            // The offset is moved and the old place set to 0, while the paint data stays where it
            // is.
            file[18 + i] = file[22 + i];
            file[22 + i] = 0;
        }
        file[9] |= 0x08;
        // The values go in as big-endian 16-bit numbers. The cast to uint16_t keeps the bit
        // pattern of a negative value, so -1 is written as 0xFF 0xFF.
        file[44] = static_cast<uint8_t>(uint16_t(k.top) >> 8);
        file[45] = static_cast<uint8_t>(k.top);
        file[46] = static_cast<uint8_t>(uint16_t(k.left) >> 8);
        file[47] = static_cast<uint8_t>(k.left);
        std::filesystem::remove(path("wet.riff"));
        write_file_bytes("wet.riff", file);
        document_holder copy(read_document(volume_, folder_, "wet.riff"));
        ASSERT_NE(copy.c, nullptr);
        ASSERT_NE(copy.c->wet_paint, nullptr);
        EXPECT_FALSE(copy.c->wet_paint->AllDry());
        IPictureDatabase* wet = slot_database(copy.c->aux_plane);
        ASSERT_NE(wet, nullptr);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                const int cy = y + k.top, cx = x + k.left;
                // Paint that falls outside the canvas is not compared. With top 2 and left 3, the
                // first 2 rows and 3 columns of the stored paint remain; with top -1 and left 5,
                // only column 0 of rows 1 to 3 does.
                if (cy < 0 || cy >= 4 || cx < 0 || cx >= 6) continue;
                uint32_t v = 0;
                wet->pb_get(static_cast<short>(cy), static_cast<short>(cx), 1, &v);
                EXPECT_EQ(v, 0x01000000u * uint32_t(y) + uint32_t(x) * 0x10101u + 0x20) << cx << ", " << cy;
            }
    }
}

TEST_F(NativeDocuments, TheSizeIsReadFromTheFirstHeader) {
    document_holder doc(make_document(volume_, folder_, "size.riff", 7, 11));
    ASSERT_EQ(write_native_document(doc.c, false), 0);
    Bytes name = pstr("size.riff");
    file_param_block* block = open_file_block(name.data(), volume_, folder_, fsRdPerm);
    ASSERT_NE(block, nullptr);
    int16_t rows = 0, columns = 0;
    EXPECT_TRUE(read_native_size(block, &rows, &columns));
    EXPECT_EQ(rows, 7);
    EXPECT_EQ(columns, 11);
    EXPECT_EQ(close_file_block(block), noErr);
    // 63 bytes are too few for a record header, so the size cannot be read and the call has to
    // report failure instead of returning numbers from a partial read.
    write_file_bytes("short.riff", Bytes(63, 0));
    Bytes short_name = pstr("short.riff");
    block = open_file_block(short_name.data(), volume_, folder_, fsRdPerm);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(read_native_size(block, &rows, &columns));
    EXPECT_EQ(close_file_block(block), noErr);
}

} // namespace

namespace {

TEST_F(NativeStoredRows, LayerSettingsOutOfRangeReadAsZero) {
    struct Case {
        int16_t composite, option;
        // The first case holds the highest values that are kept, 25 and 3. The second goes one
        // above each and the third is negative; both must read as 0, not as the nearest allowed
        // value.
        int16_t read_composite, read_option;
    } cases[] = {{25, 3, 25, 3}, {26, 4, 0, 0}, {-1, -1, 0, 0}};
    for (const Case& k : cases) {
        document_holder doc(make_document(volume_, folder_, "ipar.riff", 3, 3));
        add_pixel_layer(doc.c, doc.c, Rect{0, 0, 2, 2}, picture_kind_pixel, 1);
        Bytes file = save_raw(doc.c, "ipar.riff");
        // The layer's 'IPAR' chunk: its data follows the 18-byte chunk header.
        const Bytes tag{'I', 'P', 'A', 'R'};
        auto at = std::search(file.begin(), file.end(), tag.begin(), tag.end());
        ASSERT_NE(at, file.end());
        // The tag lies 4 bytes into the chunk header, so 4 is taken off to reach the start of the
        // chunk and 18 added to skip its header: the data begins 14 bytes after the tag.
        const size_t data = size_t(at - file.begin()) - 4 + 18;
        file[data + 12] = static_cast<uint8_t>(uint16_t(k.composite) >> 8);
        file[data + 13] = static_cast<uint8_t>(k.composite);
        // This setting is at byte 346 of the chunk's data and the composite method at byte 12,
        // each as a big-endian 16-bit value. They are patched in the file so that the check on
        // reading is tested apart from the writer.
        file[data + 346] = static_cast<uint8_t>(uint16_t(k.option) >> 8);
        file[data + 347] = static_cast<uint8_t>(k.option);
        std::filesystem::remove(path("ipar.riff"));
        write_file_bytes("ipar.riff", file);
        document_holder copy(read_document(volume_, folder_, "ipar.riff"));
        ASSERT_NE(copy.c, nullptr);
        picture* l = as_picture(as_layer(copy.c->children.next));
        EXPECT_EQ(l->composite_method, k.read_composite) << k.composite;
        EXPECT_EQ(l->depth_composite_method, k.read_option) << k.option;
    }
}

} // namespace
