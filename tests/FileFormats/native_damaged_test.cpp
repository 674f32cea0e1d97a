// Damaged native documents: every truncation of a small document and seeded random byte changes give a
// clear refusal (or a document read up to a harmless cut), and a table of broken headers the message
// each one calls for; never a crash, a hang or a leak.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>

#include "Platform/DAR32_14/dar_alerts.h"
#include "support/alert_templates.h"
#include "Controls/alerts.h"
#include "FileFormats/image_record.h"
#include "FileFormats/native_format.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Win32/win32.h"
#include "Selections/frisket.h"
#include "Selections/mask_channel.h"
#include "Shapes/shape_layer.h"
#include "support/polygon_shape.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "WetMedia/liquid_ink_layer.h"
#include "native_test_support.h"
#include "support/fake_layer_plugin.h"
#include "support/named_test_fonts.h"
#include "support/numbered_messages.h"

using namespace nativetest;

namespace {

void put_be16(Bytes& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v >> 8);
    b[at + 1] = static_cast<uint8_t>(v);
}
void put_be32(Bytes& b, size_t at, uint32_t v) {
    put_be16(b, at, static_cast<uint16_t>(v >> 16));
    put_be16(b, at + 2, static_cast<uint16_t>(v));
}

class DamagedNativeDocuments : public StreamFixture {
  protected:
    void SetUp() override {
        StreamFixture::SetUp();
        ensure_library();
        set_alerts_silenced(true);
        fonts = std::make_unique<testfonts::font_set>();
        fonts->add("Alpha Sans");
    }
    void TearDown() override {
        set_alerts_silenced(false);
        fonts.reset();
        StreamFixture::TearDown();
    }

    std::unique_ptr<testfonts::font_set> fonts;
    // The plug-in that the document's plug-in layer names.
    fakeplugin::registered fake_;

    // A small document with a layer, a layer mask, a group, mask channels, a text layer, a plug-in layer
    // and a shape, as file bytes.
    Bytes small_document(bool raw) {
        document_holder doc(make_document(volume_, folder_, "small.riff", 4, 6));
        doc.c->header_byte = raw ? 1 : 0;
        new_mask_channel(doc.c, doc.c, nullptr);
        picture* g = add_group(doc.c, "G");
        picture* l = add_pixel_layer(doc.c, g, Rect{1, 2, 4, 6}, picture_kind_pixel, 4);
        new_layer_mask(l, Rect{1, 2, 3, 5}, 9);
        text_layer* text = create_text_layer(1 << 16, 3 << 16, doc.c);
        set_text(text->block, "Ab");
        update_text_layer_bounds(text->block);
        list_insert_after(doc.c->children.prev, as_node(as_picture(text)));
        plugin_layer* plugin = fakeplugin::make_layer(fake_.plugin, 2, 3, 0x80, false);
        hold_plugin_lock(fake_.plugin);
        plugin->plugin_data = NewHandle(3);
        std::memcpy(*plugin->plugin_data, "abc", 3);
        list_insert_after(doc.c->children.prev, as_node(static_cast<picture*>(plugin)));
        // Last, a shape layer with a note, so that damage reaches its data too.
        shape_layer* shape = new_plain_shape();
        set_polygon_path(shape, {{0, 0}, {3 << 16, 0}, {0, 2 << 16}});
        compute_shape_bounds(shape);
        ensure_layer_note(as_picture(shape));
        shape->note[0] = 2;
        shape->note[1] = 'o';
        shape->note[2] = 'k';
        list_insert_after(doc.c->children.prev, as_node(shape));
        EXPECT_EQ(write_native_document(doc.c, false), 0);
        return read_file_bytes("small.riff");
    }

    // The message a refused document shows (string list 1), 0 when the document opened, -1 when the
    // refusal showed no message or more than one. Each message of the list reads "message <n>" here.
    int refusal_message(const Bytes& bytes) {
        bool opened = false;
        const int shown = numbered_messages::shown_by(path("strings.rsr"), [&] { opened = opens(bytes); });
        if (opened) return 0;
        return shown == 0 ? numbered_messages::kNoSingleMessage : shown;
    }

    // Reads the bytes as a document; true when a document came back (it is freed at once).
    bool opens(const Bytes& bytes) {
        // A fresh file each time: rewriting a file in place makes the file system flush it on close.
        std::filesystem::remove(path("damaged.riff"));
        write_file_bytes("damaged.riff", bytes);
        canvas* c = read_document(volume_, folder_, "damaged.riff");
        if (c) dispose_picture(c);
        return c != nullptr;
    }
};

TEST_F(DamagedNativeDocuments, EveryTruncationIsRefusedOrReadSafely) {
    for (bool raw : {false, true}) {
        Bytes whole = small_document(raw);
        ASSERT_TRUE(opens(whole));
        // The last record's first byte: a cut before it loses rows that the chain promised.
        size_t last = 0;
        while (be32(whole, last + 56) != 0)
            last += be32(whole, last + 56);
        for (size_t n = 0; n < whole.size(); ++n) {
            const bool read = opens(Bytes(whole.begin(), whole.begin() + static_cast<long>(n)));
            if (n <= last) {
                EXPECT_FALSE(read) << (raw ? "raw " : "coded ") << n << " of " << whole.size();
            }
        }
    }
}

TEST_F(DamagedNativeDocuments, RandomByteChangesNeverCrash) {
    for (bool raw : {false, true}) {
        Bytes whole = small_document(raw);
        std::mt19937 rng(raw ? 1234 : 4321);
        for (int trial = 0; trial < 1000; ++trial) {
            Bytes damaged = whole;
            const int changes = 1 + static_cast<int>(rng() % 6);
            for (int k = 0; k < changes; ++k)
                damaged[rng() % damaged.size()] ^= static_cast<uint8_t>(1 + rng() % 255);
            opens(damaged);
        }
    }
}

TEST_F(DamagedNativeDocuments, BrokenHeadersAreRefusedWithTheirMessage) {
    const Bytes whole = small_document(false);
    const size_t layer = be32(whole, 56);
    const size_t pixel_layer = layer + be32(whole, layer + 56);
    // Messages: out of memory for a record that cannot be opened, damaged for rows that cannot be read or
    // a layer that cannot be placed, no memory for the document when there is no canvas, a canvas of a pixel
    // kind this program does not read, and a plug-in layer without its data.
    struct Case {
        const char* what;
        size_t at;
        int width; // 2 or 4 bytes, big-endian
        uint32_t value;
        int message;
    } cases[] = {
        {"levels 1", 12, 2, 1, message_out_of_memory},
        {"levels 257", 12, 2, 257, message_out_of_memory},
        {"levels 0", 12, 2, 0, message_out_of_memory},
        {"pixel kind 1", 10, 2, 1, kMessageBadPixelKind},
        {"pixel kind 5", 10, 2, 5, kMessageBadPixelKind},
        {"pixel kind 8", 10, 2, 8, kMessageBadPixelKind},
        {"negative rows", 4, 2, 0xFFFF, message_out_of_memory},
        {"rows beyond the canvas limit", 4, 2, 20000, message_no_memory_for_document},
        {"no section 0", 14, 4, 0, kMessageDamaged},
        {"section 0 past the end", 14, 4, 0x7FFFFFF0, kMessageDamaged},
        {"next record past the end", 56, 4, 0x7FFFFFF0, message_out_of_memory},
        {"next record of a layer past the end", layer + 56, 4, 0x7FFFFFF0, message_out_of_memory},
        {"Huffman table of 512 entries", 34, 2, 512, message_out_of_memory},
        {"Huffman table of 600 entries", 34, 2, 600, message_out_of_memory},
        {"Huffman table of a layer of 600 entries", pixel_layer + 34, 2, 600, message_out_of_memory},
        {"a layer mask record first", layer + 8, 2, 0x0150, kMessageDamaged},
        {"a layer reaching past the coordinates", pixel_layer + 36, 2, 0x7F00, kMessageDamaged},
        {"a layer of negative width", pixel_layer + 6, 2, 0xFFF0, message_out_of_memory},
        {"a plug-in layer", layer + 8, 2, 0x8110, kMessageNoPlugin},
    };
    for (const Case& k : cases) {
        Bytes damaged = whole;
        if (k.width == 2)
            put_be16(damaged, k.at, static_cast<uint16_t>(k.value));
        else
            put_be32(damaged, k.at, k.value);
        EXPECT_EQ(refusal_message(damaged), k.message) << k.what;
    }
    // A group record marked as a shape holds no shape: the read ends there with what it has.
    Bytes damaged = whole;
    put_be16(damaged, layer + 8, 0x4110);
    EXPECT_TRUE(opens(damaged)) << "a shape layer without shape data";
}

TEST_F(DamagedNativeDocuments, DeepNestingIsFlattenedNotOverrun) {
    document_holder doc(make_document(volume_, folder_, "deep.riff", 4, 4));
    layer_header* parent = doc.c;
    for (int i = 0; i < 40; ++i)
        parent = add_group(parent, "G" + std::to_string(i));
    add_pixel_layer(doc.c, parent, Rect{0, 0, 2, 2}, picture_kind_pixel, 1);
    ASSERT_EQ(write_native_document(doc.c, false), 0);
    document_holder copy(read_document(volume_, folder_, "deep.riff"));
    ASSERT_NE(copy.c, nullptr);
    int levels = 0;
    for (layer_header* l = copy.c; layer_children(l) && !list_is_empty(layer_children(l));
         l = as_layer(layer_children(l)->next))
        ++levels;
    EXPECT_EQ(levels, 33) << "32 groups hold children; the rest stay in the deepest";
}

// A liquid ink layer's settings record whose settings do not hold together refuses the document as damaged.
TEST_F(DamagedNativeDocuments, DamagedLiquidInkSettingsAreRefused) {
    document_holder doc(make_document(volume_, folder_, "ink.riff", 6, 6));
    add_liquid_ink_layer(doc.c, doc.c, Rect{1, 1, 5, 6}, 3);
    ASSERT_EQ(write_native_document(doc.c, false), 0);
    const Bytes whole = read_file_bytes("ink.riff");
    ASSERT_TRUE(opens(whole));
    // The chunk's header: type at +4, data offset at +10, data size at +12; the data is little-endian.
    const Bytes tag{'L', 'I', 'P', 'R'};
    const auto found = std::search(whole.begin(), whole.end(), tag.begin(), tag.end());
    ASSERT_NE(found, whole.end());
    const size_t head = size_t(found - whole.begin()) - 4;
    const size_t data = head + (size_t(whole[head + 10]) << 8 | whole[head + 11]);
    ASSERT_EQ(be32(whole, head + 12), uint32_t(kLiquidInkRecordSize));
    auto put_le_float = [](Bytes& b, size_t at, float f) {
        uint32_t v = 0;
        std::memcpy(&v, &f, sizeof v);
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    struct Case {
        const char* what;
        size_t at; // offset in the data
        float value;
    } cases[] = {
        {"a threshold that is no number", 0, std::numeric_limits<float>::quiet_NaN()},
        {"a threshold above its range", 0, 2.5f},
        {"a threshold below its range", 0, -0.75f},
        {"an amount below its range", 4, -1.0f},
        {"an amount above its range", 4, 10.5f},
        {"an infinite amount", 4, std::numeric_limits<float>::infinity()},
    };
    for (const Case& k : cases) {
        Bytes damaged = whole;
        put_le_float(damaged, data + k.at, k.value);
        EXPECT_EQ(refusal_message(damaged), kMessageDamaged) << k.what;
    }
    // A record of another size is passed over, as every chunk of a fixed size is: the layer keeps a new
    // layer's settings and nothing is read past the record.
    for (uint32_t size : {0u, 8u, 52u}) {
        SCOPED_TRACE(size);
        Bytes damaged = whole;
        put_be32(damaged, head + 12, size);
        std::filesystem::remove(path("damaged.riff"));
        write_file_bytes("damaged.riff", damaged);
        document_holder back(read_document(volume_, folder_, "damaged.riff"));
        ASSERT_NE(back.c, nullptr);
        liquid_ink_layer* ink = as_liquid_ink_layer(as_picture(as_layer(back.c->children.next)));
        ASSERT_NE(ink, nullptr);
        EXPECT_EQ(ink->threshold, kLiquidInkDefaultThreshold);
        EXPECT_EQ(ink->amount, kLiquidInkDefaultAmount);
    }
}

} // namespace
