// Text layers and plug-in layers in native documents: saved and read back with their text, font, size,
// colours, depth, stored block and flags; a second save gives the same bytes; damaged 'TEXT', 'TXGL' and
// 'PGFL' chunks refuse the document and leave no layer, lock, count or block behind.
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "Controls/alerts.h"
#include "FileFormats/native_format.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "PlugIns/plugin_layer.h"
#include "PlugIns/plugin_layer_block.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "Text/text_record.h"
#include "native_test_support.h"
#include "support/fake_layer_plugin.h"
#include "support/named_test_fonts.h"

using namespace nativetest;

namespace {

// The next-record offset in a record header.
constexpr size_t kNextRecordAt = 56;

uint32_t be32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
void put_be32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// Where the data of the first chunk of a type lies in the file, found by its header (type at +4, data
// offset at +10, size at +12); npos when there is none.
struct chunk_at {
    size_t head = std::string::npos;
    size_t data = 0;
    uint32_t size = 0;
};
chunk_at find_chunk(const Bytes& b, const char* type) {
    chunk_at found;
    for (size_t at = 0; at + 18 <= b.size(); ++at) {
        if (std::memcmp(&b[at + 4], type, 4) != 0) continue;
        const uint32_t total = be32(b, at), size = be32(b, at + 12);
        const size_t offset = size_t(b[at + 10]) << 8 | b[at + 11];
        if (offset < 18 || total < offset + size || at + total > b.size()) continue;
        found.head = at;
        found.data = at + offset;
        found.size = size;
        return found;
    }
    return found;
}

std::vector<picture*> top_layers(canvas* c) {
    std::vector<picture*> out;
    for (list_node* n = c->children.next; n != &c->children; n = n->next)
        out.push_back(as_picture(as_layer(n)));
    return out;
}

void append(layer_header* parent, picture* l) {
    list_node* head = layer_children(as_picture(parent));
    list_insert_after(head->prev, as_node(l));
}

class NativeTextAndPluginLayers : public StreamFixture {
  protected:
    void SetUp() override {
        StreamFixture::SetUp();
        ensure_library();
        set_alerts_silenced(true);
        fonts = std::make_unique<testfonts::font_set>();
        fonts->add("Alpha Sans");
        fonts->add("Courier");
        counted_before = update_rect_layer_count;
    }
    void TearDown() override {
        set_alerts_silenced(false);
        fonts.reset();
        EXPECT_EQ(update_rect_layer_count, counted_before);
        StreamFixture::TearDown();
    }

    // A text layer with settings that differ from a new block's in every field the test compares.
    text_layer* add_text(canvas* c, layer_header* parent, const char* text, int16_t x, int16_t y) {
        text_layer* t = create_text_layer(int32_t(x) << 16, int32_t(y) << 16, c);
        EXPECT_NE(t, nullptr);
        text_block* b = t->block;
        set_text(b, text);
        EXPECT_EQ(set_font_by_name(b, "Courier"), 1);
        set_point_size(b, 31.5f);
        set_text_color(b, 0x00123456);
        set_shadow_color(b, 0x00ABCDEF);
        set_opacity(b, 0.625f);
        set_shadow_opacity(b, 0.25f);
        update_text_layer_bounds(b);
        append(parent, as_picture(t));
        return t;
    }

    Bytes save(canvas* c, const std::string& name) {
        EXPECT_EQ(write_native_document(c, false), 0);
        return read_file_bytes(name);
    }

    // The bytes as a document: null when refused.
    canvas* open_bytes(const Bytes& bytes) {
        std::filesystem::remove(path("changed.riff"));
        write_file_bytes("changed.riff", bytes);
        return read_document(volume_, folder_, "changed.riff");
    }

    int16_t counted_before = 0;
    std::unique_ptr<testfonts::font_set> fonts;
};

void expect_same_text(const text_layer* a, const text_layer* b) {
    const text_block* x = a->block;
    const text_block* y = b->block;
    EXPECT_STREQ(x->text, y->text);
    EXPECT_EQ(x->font, y->font);
    EXPECT_EQ(x->point_size, y->point_size);
    EXPECT_EQ(x->color, y->color);
    EXPECT_EQ(x->shadow_color, y->shadow_color);
    EXPECT_EQ(x->opacity, y->opacity);
    EXPECT_EQ(x->shadow_opacity, y->shadow_opacity);
    EXPECT_EQ(a->bounds.top, b->bounds.top);
    EXPECT_EQ(a->bounds.left, b->bounds.left);
    EXPECT_EQ(a->bounds.bottom, b->bounds.bottom);
    EXPECT_EQ(a->bounds.right, b->bounds.right);
    char text[64];
    text_layer_source_text(b, text, sizeof text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b->name + 1), b->name[0]), text)
        << "the layer read is named after its text";
}

TEST_F(NativeTextAndPluginLayers, TextLayersComeBackWithTheirTextFontColoursAndDepth) {
    document_holder doc(make_document(volume_, folder_, "text.riff", 60, 80));
    picture* g = add_group(doc.c, "Words");
    text_layer* top = add_text(doc.c, doc.c, "Top", 5, 40);
    text_layer* inner = add_text(doc.c, g, "Inside", 12, 30);
    add_pixel_layer(doc.c, doc.c, Rect{2, 3, 10, 12}, picture_kind_pixel, 7);
    // A read document's groups take their bounds from their children; so does this one's.
    compute_group_bounds(g);
    const Bytes first = save(doc.c, "text.riff");

    document_holder back(read_document(volume_, folder_, "text.riff"));
    ASSERT_NE(back.c, nullptr);
    std::vector<picture*> layers = top_layers(back.c);
    ASSERT_EQ(layers.size(), 3u);
    ASSERT_EQ(layers[0]->kind, picture_kind_group);
    ASSERT_EQ(layers[1]->kind, picture_kind_text);
    EXPECT_EQ(layers[2]->kind, picture_kind_pixel);
    expect_same_text(top, as_text(static_cast<layer_header*>(layers[1])));
    EXPECT_EQ(layers[1]->depth, 1);
    // The text in the group is its child again: its 'TXGL' depth of 2 nested it.
    list_node* kids = layer_children(layers[0]);
    ASSERT_NE(kids->next, kids);
    picture* child = as_picture(as_layer(kids->next));
    ASSERT_EQ(child->kind, picture_kind_text);
    EXPECT_EQ(child->depth, 2);
    expect_same_text(inner, as_text(static_cast<layer_header*>(child)));

    // Saving what was read gives the same file.
    std::filesystem::remove(path("text.riff"));
    const Bytes second = save(back.c, "text.riff");
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(second[i], first[i]) << "first difference at byte " << i;
}

TEST_F(NativeTextAndPluginLayers, TextRecordsAreFlaggedAndCarryTheirChunks) {
    document_holder doc(make_document(volume_, folder_, "flags.riff", 20, 20));
    text_layer* t = add_text(doc.c, doc.c, "abc", 4, 6);
    t->selected = 1;
    const Bytes bytes = save(doc.c, "flags.riff");
    const chunk_at text = find_chunk(bytes, "TEXT");
    const chunk_at depth = find_chunk(bytes, "TXGL");
    ASSERT_NE(text.head, std::string::npos);
    ASSERT_NE(depth.head, std::string::npos);
    ASSERT_EQ(depth.size, 2u);
    EXPECT_EQ(bytes[depth.data], 0);
    EXPECT_EQ(bytes[depth.data + 1], 1);
    // The record holds the text record exactly as the text code writes it.
    Handle record = write_text_record(t->block);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(text.size, uint32_t(get_handle_size(record)));
    EXPECT_EQ(std::memcmp(&bytes[text.data], *record, text.size), 0);
    free_handle(record);
    // The text layer's record starts where the canvas record says the next one does: flags 0x0190 + 0x0200,
    // no rows or columns.
    const size_t layer = be32(bytes, kNextRecordAt);
    ASSERT_LT(layer + 64, bytes.size());
    EXPECT_EQ(uint32_t(bytes[layer + 4]) << 8 | bytes[layer + 5], 0u);
    EXPECT_EQ(uint32_t(bytes[layer + 6]) << 8 | bytes[layer + 7], 0u);
    EXPECT_EQ(uint32_t(bytes[layer + 8]) << 8 | bytes[layer + 9], 0x0390u);
    EXPECT_LT(layer, text.head);
}

// Damage to a text layer's chunks: each refuses the whole document.
TEST_F(NativeTextAndPluginLayers, DamagedTextChunksRefuseTheDocument) {
    document_holder doc(make_document(volume_, folder_, "bad_text.riff", 20, 20));
    add_text(doc.c, doc.c, "Hello", 2, 10);
    add_pixel_layer(doc.c, doc.c, Rect{1, 1, 5, 5}, picture_kind_pixel, 3);
    const Bytes good = save(doc.c, "bad_text.riff");
    const chunk_at text = find_chunk(good, "TEXT");
    const chunk_at depth = find_chunk(good, "TXGL");
    ASSERT_NE(text.head, std::string::npos);
    ASSERT_NE(depth.head, std::string::npos);
    {
        document_holder back(open_bytes(good));
        ASSERT_NE(back.c, nullptr);
    }
    struct damage {
        const char* what;
        void (*apply)(Bytes&, const chunk_at&, const chunk_at&);
    };
    const damage cases[] = {
        {"the text length reaching past the record",
         [](Bytes& b, const chunk_at& t, const chunk_at&) {
             b[t.data + 4] = 0x03; // 0x0305 bytes of text in a record of about a hundred
         }},
        {"a text length of 1024",
         [](Bytes& b, const chunk_at& t, const chunk_at&) {
             b[t.data + 4] = 0x04;
             b[t.data + 5] = 0x00;
         }},
        {"a negative text length",
         [](Bytes& b, const chunk_at& t, const chunk_at&) { b[t.data + 4] = 0xFF; }},
        {"a font name length of 64",
         [](Bytes& b, const chunk_at& t, const chunk_at&) {
             b[t.data + 6] = 0x00;
             b[t.data + 7] = 0x40;
         }},
        {"the text record cut to its header",
         [](Bytes& b, const chunk_at& t, const chunk_at&) { put_be32(b, t.head + 12, 40); }},
        {"no 'TEXT' chunk",
         [](Bytes& b, const chunk_at& t, const chunk_at&) { std::memcpy(&b[t.head + 4], "TEXX", 4); }},
        {"no 'TXGL' chunk",
         [](Bytes& b, const chunk_at&, const chunk_at& d) { std::memcpy(&b[d.head + 4], "TXGX", 4); }},
        {"a 'TXGL' of 1 byte",
         [](Bytes& b, const chunk_at&, const chunk_at& d) { put_be32(b, d.head + 12, 1); }},
    };
    for (const damage& d : cases) {
        SCOPED_TRACE(d.what);
        Bytes bytes = good;
        d.apply(bytes, text, depth);
        canvas* c = open_bytes(bytes);
        EXPECT_EQ(c, nullptr);
        if (c) dispose_picture(c);
    }
}

class NativePluginLayers : public NativeTextAndPluginLayers {
  protected:
    plugin_layer* add_plugin(canvas* c, layer_header* parent, uint32_t flags, const Bytes& data, Rect at) {
        plugin_layer* p = fakeplugin::make_layer(fake.plugin, static_cast<int16_t>(at.bottom - at.top),
                                                 static_cast<int16_t>(at.right - at.left), flags, false);
        EXPECT_NE(p, nullptr);
        p->bounds = at;
        p->origin_h = at.left;
        p->origin_v = at.top;
        p->plugin_area = Rect{1, 2, 3, 4};
        p->plugin_document = c;
        p->opacity = 0x8000;
        if (!data.empty()) {
            p->plugin_data = NewHandle(static_cast<int32_t>(data.size()));
            std::memcpy(*p->plugin_data, data.data(), data.size());
        }
        // Pixels of the layer's own, so that their record is checked too.
        IPictureDatabase* db = slot_database(p->image_plane);
        uint32_t row[64];
        for (int y = 0; y < at.bottom - at.top; ++y) {
            for (int x = 0; x < at.right - at.left; ++x)
                row[x] = 0x00102030u + uint32_t(y * 256 + x);
            db->pb_put(y, 0, at.right - at.left, row);
        }
        if (flags & plugin_flag_holds_lock) hold_plugin_lock(fake.plugin);
        if (flags & plugin_flag_update_rects) ++update_rect_layer_count;
        append(parent, p);
        return p;
    }

    fakeplugin::registered fake;
};

TEST_F(NativePluginLayers, PluginLayersComeBackWithTheirBlockFlagsAndPixels) {
    const Bytes data = {1, 2, 3, 4, 5, 6, 7};
    const uint32_t flags = plugin_flag_update_rects | 0x80;
    const int16_t locks = fake.plugin->module.lock_count;
    Bytes first;
    {
        document_holder doc(make_document(volume_, folder_, "plug.riff", 40, 50));
        picture* g = add_group(doc.c, "G");
        plugin_layer* p = add_plugin(doc.c, g, flags, data, Rect{3, 4, 13, 24});
        p->name[0] = 5;
        std::memcpy(p->name + 1, "Plugs", 5);
        plugin_layer* bare = add_plugin(doc.c, doc.c, 0, Bytes{}, Rect{0, 0, 2, 2});
        set_current_layer(doc.c, bare);
        compute_group_bounds(g);
        first = save(doc.c, "plug.riff");

        document_holder back(read_document(volume_, folder_, "plug.riff"));
        ASSERT_NE(back.c, nullptr);
        std::vector<picture*> layers = top_layers(back.c);
        ASSERT_EQ(layers.size(), 2u);
        list_node* kids = layer_children(layers[0]);
        ASSERT_NE(kids->next, kids);
        plugin_layer* q = as_plugin_layer(as_picture(as_layer(kids->next)));
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->plugin, fake.plugin);
        EXPECT_EQ(q->plugin_flags, flags);
        EXPECT_EQ(q->plugin_area.top, 1);
        EXPECT_EQ(q->plugin_area.right, 4);
        EXPECT_EQ(q->plugin_document, back.c);
        ASSERT_NE(q->plugin_data, nullptr);
        ASSERT_EQ(get_handle_size(q->plugin_data), int32_t(data.size()));
        EXPECT_EQ(std::memcmp(*q->plugin_data, data.data(), data.size()), 0);
        EXPECT_EQ(q->bounds.top, 3);
        EXPECT_EQ(q->bounds.right, 24);
        EXPECT_EQ(q->opacity, 0x8000);
        EXPECT_EQ(pstring_text(q->name), "Plugs");
        uint32_t got[20], want[20];
        slot_database(q->image_plane)->pb_get(9, 0, 20, got);
        slot_database(p->image_plane)->pb_get(9, 0, 20, want);
        EXPECT_EQ(std::memcmp(got, want, sizeof got), 0);
        // The layer that reads back holds its own lock and update count.
        EXPECT_EQ(fake.plugin->module.lock_count, locks + 2);
        plugin_layer* r = as_plugin_layer(layers[1]);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->plugin_data, nullptr);
        EXPECT_EQ(back.c->current_layer, r);

        std::filesystem::remove(path("plug.riff"));
        const Bytes second = save(back.c, "plug.riff");
        ASSERT_EQ(second.size(), first.size());
        for (size_t i = 0; i < first.size(); ++i)
            ASSERT_EQ(second[i], first[i]) << "first difference at byte " << i;
    }
    EXPECT_EQ(fake.plugin->module.lock_count, locks);
}

TEST_F(NativePluginLayers, TheStoredBlockIsBigEndianInTheFile) {
    document_holder doc(make_document(volume_, folder_, "block.riff", 10, 10));
    add_plugin(doc.c, doc.c, 0x4, Bytes{9, 8}, Rect{0, 0, 4, 4});
    const Bytes bytes = save(doc.c, "block.riff");
    const chunk_at block = find_chunk(bytes, "PGFL");
    ASSERT_NE(block.head, std::string::npos);
    ASSERT_EQ(block.size, uint32_t(kPluginBlockData + 2 + 1));
    EXPECT_EQ(bytes[block.data + kPluginBlockFirstFlag], 1);
    EXPECT_EQ(bytes[block.data + kPluginBlockSecondFlag], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[block.data + kPluginBlockName])),
              fakeplugin::kName);
    EXPECT_EQ(be32(bytes, block.data + kPluginBlockFlags), 4u);
    EXPECT_EQ(be32(bytes, block.data + kPluginBlockDataSize), 2u);
    EXPECT_EQ(bytes[block.data + kPluginBlockData], 9);
}

TEST_F(NativePluginLayers, DamagedOrUnknownBlocksRefuseTheDocumentAndLeaveNoLock) {
    const int16_t locks = fake.plugin->module.lock_count;
    Bytes good;
    {
        document_holder doc(make_document(volume_, folder_, "bad_plug.riff", 10, 10));
        add_plugin(doc.c, doc.c, plugin_flag_update_rects | 0x80, Bytes{1, 2, 3}, Rect{1, 1, 5, 5});
        good = save(doc.c, "bad_plug.riff");
    }
    const chunk_at block = find_chunk(good, "PGFL");
    ASSERT_NE(block.head, std::string::npos);
    struct damage {
        const char* what;
        void (*apply)(Bytes&, const chunk_at&);
    };
    const damage cases[] = {
        {"a data size past the block",
         [](Bytes& b, const chunk_at& c) { put_be32(b, c.data + kPluginBlockDataSize, 4000); }},
        {"a block shorter than its fields",
         [](Bytes& b, const chunk_at& c) { put_be32(b, c.head + 12, 20); }},
        {"a plug-in that is not installed",
         [](Bytes& b, const chunk_at& c) { b[c.data + kPluginBlockName] = 'X'; }},
        {"no 'PGFL' chunk", [](Bytes& b, const chunk_at& c) { std::memcpy(&b[c.head + 4], "PGFX", 4); }},
        {"no pixels announced", [](Bytes& b, const chunk_at& c) { b[c.data + kPluginBlockFirstFlag] = 0; }},
        {"the pixel record cut off",
         [](Bytes& b, const chunk_at& c) {
             // The plug-in record says no record follows it.
             (void)c;
             put_be32(b, be32(b, kNextRecordAt) + kNextRecordAt, 0);
         }},
    };
    for (const damage& d : cases) {
        SCOPED_TRACE(d.what);
        Bytes bytes = good;
        d.apply(bytes, block);
        canvas* c = open_bytes(bytes);
        EXPECT_EQ(c, nullptr);
        if (c) dispose_picture(c);
        EXPECT_EQ(fake.plugin->module.lock_count, locks);
        EXPECT_EQ(update_rect_layer_count, counted_before);
    }
    document_holder back(open_bytes(good));
    EXPECT_NE(back.c, nullptr);
}

// A plug-in layer that has no picture yet has nothing to store: the save passes over it.
TEST_F(NativePluginLayers, APluginLayerWithoutAPictureIsPassedOver) {
    document_holder doc(make_document(volume_, folder_, "empty.riff", 10, 10));
    add_pixel_layer(doc.c, doc.c, Rect{1, 1, 3, 3}, picture_kind_pixel, 1);
    plugin_layer* empty = alloc_plugin_layer();
    ASSERT_NE(empty, nullptr);
    for (list_node* head : {&empty->friskets, &empty->annotations, &empty->children, &empty->masks})
        list_init(head);
    empty->kind = picture_kind_plugin;
    append(doc.c, empty);
    const Bytes bytes = save(doc.c, "empty.riff");
    EXPECT_EQ(find_chunk(bytes, "PGFL").head, std::string::npos);
    document_holder back(read_document(volume_, folder_, "empty.riff"));
    ASSERT_NE(back.c, nullptr);
    EXPECT_EQ(top_layers(back.c).size(), 1u);
}

// A stored block naming the older dynamic text layer, whose plug-in no longer exists, holds a text record:
// the document reads it as a text layer in the plug-in layer's place.
TEST_F(NativePluginLayers, ADynamicTextLayerIsReadAsATextLayer) {
    Bytes good;
    {
        document_holder doc(make_document(volume_, folder_, "dynamic.riff", 30, 40));
        text_layer* source = add_text(doc.c, doc.c, "Older", 3, 12);
        Handle record = write_text_record(source->block);
        ASSERT_NE(record, nullptr);
        Bytes data(reinterpret_cast<uint8_t*>(*record),
                   reinterpret_cast<uint8_t*>(*record) + get_handle_size(record));
        free_handle(record);
        list_remove(as_node(as_picture(source)));
        dispose_layer(as_picture(source));
        add_plugin(doc.c, doc.c, 0, data, Rect{4, 5, 9, 15});
        add_pixel_layer(doc.c, doc.c, Rect{1, 1, 4, 4}, picture_kind_pixel, 2);
        good = save(doc.c, "dynamic.riff");
    }
    const chunk_at block = find_chunk(good, "PGFL");
    ASSERT_NE(block.head, std::string::npos);
    Bytes bytes = good;
    std::memset(&bytes[block.data + kPluginBlockName], 0, kPluginBlockNameBytes);
    std::memcpy(&bytes[block.data + kPluginBlockName], kDynamicTextPluginName,
                std::strlen(kDynamicTextPluginName));
    document_holder back(open_bytes(bytes));
    ASSERT_NE(back.c, nullptr);
    std::vector<picture*> layers = top_layers(back.c);
    ASSERT_EQ(layers.size(), 2u);
    ASSERT_EQ(layers[0]->kind, picture_kind_text);
    EXPECT_STREQ(as_text(static_cast<layer_header*>(layers[0]))->block->text, "Older");
    EXPECT_EQ(layers[1]->kind, picture_kind_pixel);

    // A dynamic text block whose record is refused leaves the layer's pixels as a plain layer.
    put_be32(bytes, block.data + kPluginBlockData + 0, 0x00040000); // version 4, total length 0
    bytes[block.data + kPluginBlockData + 4] = 0;
    bytes[block.data + kPluginBlockData + 5] = 60; // 60 bytes of text in a record far shorter
    document_holder plain(open_bytes(bytes));
    ASSERT_NE(plain.c, nullptr);
    layers = top_layers(plain.c);
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0]->kind, picture_kind_pixel);
    EXPECT_EQ(layers[0]->bounds.right, 15);
}

// A plug-in layer whose block says its original picture follows: that record is read past, not kept.
TEST_F(NativePluginLayers, TheStoredOriginalPictureIsPassedOver) {
    Bytes bytes;
    {
        document_holder doc(make_document(volume_, folder_, "original.riff", 20, 20));
        add_plugin(doc.c, doc.c, 0x1, Bytes{1}, Rect{0, 0, 4, 4});
        add_pixel_layer(doc.c, doc.c, Rect{2, 2, 6, 6}, picture_kind_pixel, 5);
        add_pixel_layer(doc.c, doc.c, Rect{3, 3, 7, 9}, picture_kind_pixel, 6);
        bytes = save(doc.c, "original.riff");
    }
    const chunk_at block = find_chunk(bytes, "PGFL");
    ASSERT_NE(block.head, std::string::npos);
    bytes[block.data + kPluginBlockSecondFlag] = 1;
    document_holder back(open_bytes(bytes));
    ASSERT_NE(back.c, nullptr);
    std::vector<picture*> layers = top_layers(back.c);
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0]->kind, picture_kind_plugin);
    EXPECT_EQ(layers[1]->bounds.right, 9);
}

// Memory refused at each allocation in turn: a save fails and leaves the old file whole, a read gives no
// document, and neither leaves a lock, count or block behind.
TEST_F(NativePluginLayers, RefusedMemoryLosesNothing) {
    document_holder doc(make_document(volume_, folder_, "memory.riff", 8, 8));
    add_text(doc.c, doc.c, "Memo", 1, 6);
    add_plugin(doc.c, doc.c, plugin_flag_update_rects | 0x80, Bytes{3, 1, 4}, Rect{1, 1, 5, 5});
    const Bytes old = save(doc.c, "memory.riff");
    const int16_t locks = fake.plugin->module.lock_count;
    const int16_t counted = update_rect_layer_count;
    // Far more allocations than one save or read makes; past them nothing is refused.
    for (int32_t n = 1; n < 160; ++n) {
        set_memory_fail_countdown(n);
        const bool saved = write_native_document(doc.c, false) == 0;
        set_memory_fail_countdown(0);
        // A save that went on without an optional chunk is a good file; the next round starts afresh.
        if (!saved) {
            ASSERT_EQ(read_file_bytes("memory.riff"), old) << "allocation " << n;
        } else {
            ASSERT_EQ(save(doc.c, "memory.riff"), old);
        }

        set_memory_fail_countdown(n);
        canvas* c = read_document(volume_, folder_, "memory.riff");
        set_memory_fail_countdown(0);
        if (c) dispose_picture(c);
        ASSERT_EQ(fake.plugin->module.lock_count, locks) << "allocation " << n;
        ASSERT_EQ(update_rect_layer_count, counted) << "allocation " << n;
    }
}

// Seeded byte changes inside the text and plug-in chunks, and every truncation of the layer records:
// refused or read, never a crash or a leak.
TEST_F(NativePluginLayers, RandomChangesInTheChunksNeverCrash) {
    Bytes good;
    {
        document_holder doc(make_document(volume_, folder_, "mixed.riff", 12, 12));
        add_text(doc.c, doc.c, "Mixed", 1, 8);
        add_plugin(doc.c, doc.c, 0x80, Bytes{4, 5, 6, 7}, Rect{2, 2, 6, 8});
        good = save(doc.c, "mixed.riff");
    }
    const int16_t locks = fake.plugin->module.lock_count;
    std::mt19937 random(20261217);
    for (const char* type : {"TEXT", "TXGL", "PGFL"}) {
        const chunk_at c = find_chunk(good, type);
        ASSERT_NE(c.head, std::string::npos);
        for (int round = 0; round < 60; ++round) {
            Bytes bytes = good;
            std::uniform_int_distribution<size_t> at(c.head, c.data + c.size - 1);
            for (int k = 0; k < 3; ++k)
                bytes[at(random)] = static_cast<uint8_t>(random());
            canvas* opened = open_bytes(bytes);
            if (opened) dispose_picture(opened);
            EXPECT_EQ(fake.plugin->module.lock_count, locks);
        }
    }
    // Every cut through the layer records: refused or read up to the cut, with no lock left over.
    for (size_t cut = be32(good, kNextRecordAt); cut < good.size(); ++cut) {
        canvas* opened = open_bytes(Bytes(good.begin(), good.begin() + std::ptrdiff_t(cut)));
        if (opened) dispose_picture(opened);
        ASSERT_EQ(fake.plugin->module.lock_count, locks) << "cut at " << cut;
        ASSERT_EQ(update_rect_layer_count, counted_before) << "cut at " << cut;
    }
}

} // namespace
