// Watercolour layers saved and opened again: wet or dry, the same layer comes back, its water, suspended
// and deposited pigment value for value with its wet rectangle and delayed diffusion; a file from before
// the layer kept its planes opens as the image it shows; damaged planes or fields refuse the document as
// damaged.
#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

#include "Controls/alerts.h"
#include "FileFormats/native_format.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "WetMedia/water_color_layer.h"
#include "WetMedia/water_color_stored.h"
#include "native_test_support.h"
#include "support/dye_tables.h"
#include "support/numbered_messages.h"

using namespace nativetest;

namespace {

// Three ten-bit fields, 300, 40 and 700, with the top two bits clear. The XOR in add_layer touches
// only the lowest ten bits, so each deposited value stays below 0x40000000, the value the damage
// test uses as out of range.
constexpr uint32_t kPigment = (300u << 20) | (40u << 10) | 700u;

// add_layer fills a layer with values that depend on position, saved writes the document and
// returns its bytes, and first and get read the reopened layer for comparison. For damage,
// chunk_data finds the bytes to change and refusal_message reopens the altered copy. Positions
// passed to put and get are canvas positions, so two layers can be compared even if their origins
// differ.
class NativeWaterColor : public StreamFixture {
  protected:
    void SetUp() override {
        StreamFixture::SetUp();
        ensure_library();
        // A fatal assertion in SetUp keeps the test body from running without the tables.
        ASSERT_TRUE(load_shipped_dye_tables());
        set_alerts_silenced(true);
    }
    void TearDown() override {
        // The silencing outlasts a single test unless it is undone here.
        set_alerts_silenced(false);
        StreamFixture::TearDown();
    }

    // A watercolour layer over rect of the document, linked at the top, its planes patterned (canvas
    // coordinates seed the values) and, when wet, water over the wet rectangle.
    static water_color_layer* add_layer(canvas* c, Rect rect, bool wet) {
        water_color_layer* l = new_water_color_layer(c, &rect);
        if (l == nullptr) return nullptr;
        // Inserting after the last child puts the layer at the end of the list. first reads the
        // other end, so it relies on this layer being the only child.
        list_insert_after(c->children.prev, as_node(static_cast<layer_header*>(l)));
        for (int v = rect.top; v < rect.bottom; ++v)
            for (int h = rect.left; h < rect.right; ++h) {
                // At canvas position 10, 10 n is 380: the deposited low field becomes 700 ^ 380 =
                // 960, the suspended value 380 * 13 = 4940, and the water 380 % 17 = 6 eighths,
                // 0.75. The mask on the suspended value keeps it within 30 bits.
                const uint32_t n = uint32_t(v * 31 + h * 7);
                put(deposited_pigment_plane(l), l, v, h, kPigment ^ (n & 0x3FF));
                put(suspended_pigment_plane(l), l, v, h, (n * 13) & 0x3FFFFFFF);
                if (wet) put(water_plane(l), l, v, h, std::bit_cast<uint32_t>(float(n % 17) / 8.0f));
            }
        l->dry = wet ? 0 : 1;
        // wet_rect is held relative to the layer's origin, while rect is in canvas coordinates;
        // wet_in_canvas adds the origin back.
        l->wet_rect = wet ? Rect{int16_t(rect.top - l->origin_v), int16_t(rect.left - l->origin_h),
                                 int16_t(rect.bottom - l->origin_v), int16_t(rect.right - l->origin_h)}
                          : Rect{0, 0, 0, 0};
        // Set to 1 so that a reader leaving the field at zero would be noticed.
        l->delayed_diffusion = 1;
        // Rendering comes after the planes and fields are set, because the tests also compare the
        // image plane.
        render_water_color_rect(l, nullptr, false);
        return l;
    }
    // Plane values by canvas position.
    static void put(picture_database& plane, picture* l, int v, int h, uint32_t value) {
        slot_database(plane)->pb_put(short(v - l->origin_v), short(h - l->origin_h), 1, &value);
    }
    static uint32_t get(picture_database& plane, picture* l, int v, int h) {
        uint32_t value = 0;
        slot_database(plane)->pb_get(short(v - l->origin_v), short(h - l->origin_h), 1, &value);
        return value;
    }
    static water_color_layer* first(canvas* c) {
        return as_water_color_layer(as_picture(as_layer(c->children.next)));
    }
    // The wet rectangle in canvas coordinates.
    static Rect wet_in_canvas(const water_color_layer* l) {
        return Rect{int16_t(l->wet_rect.top + l->origin_v), int16_t(l->wet_rect.left + l->origin_h),
                    int16_t(l->wet_rect.bottom + l->origin_v), int16_t(l->wet_rect.right + l->origin_h)};
    }
    Bytes saved(canvas* c, const char* name) {
        // The canvas decides where the file goes; name only selects what is read back, so it must
        // be the name the document was made with.
        EXPECT_EQ(write_native_document(c, false), 0);
        return read_file_bytes(name);
    }
    // The message a refused document shows, 0 when it opened.
    int refusal_message(const Bytes& bytes) {
        bool opened = false;
        const int shown = numbered_messages::shown_by(path("strings.rsr"), [&] {
            // One name serves each call, so the previous call's file is removed before the new
            // bytes are written.
            std::filesystem::remove(path("damaged.riff"));
            write_file_bytes("damaged.riff", bytes);
            canvas* c = read_document(volume_, folder_, "damaged.riff");
            opened = c != nullptr;
            if (c) dispose_picture(c);
        });
        // An opened document gives 0 even if a message was shown while reading it.
        return opened ? 0 : shown;
    }
    // Where the data of the record's chunk of that type starts, and its size (0 when absent).
    static size_t chunk_data(const Bytes& b, const char* type, uint32_t* size) {
        const Bytes tag(type, type + 4);
        const auto found = std::search(b.begin(), b.end(), tag.begin(), tag.end());
        if (found == b.end()) return 0;
        // The type tag sits four bytes into its record, so head is the record's start. For a tag
        // found at 104, head is 100, the size is the big-endian number at 112, and the two bytes
        // at 110 give the distance from 100 to the data. When the tag is missing, size keeps the
        // caller's value.
        const size_t head = size_t(found - b.begin()) - 4;
        *size = be32(b, head + 12);
        return head + (size_t(b[head + 10]) << 8 | b[head + 11]);
    }
};

TEST_F(NativeWaterColor, AWetOrDryLayerComesBackTheSameLayer) {
    for (bool wet : {true, false}) {
        SCOPED_TRACE(wet ? "wet" : "dry");
        document_holder doc(make_document(volume_, folder_, "wash.riff", 40, 50));
        // The four edges all differ and the area is 30 rows by 41 columns, so swapped axes or a
        // shifted origin would show up as differing values.
        const Rect over{3, 4, 33, 45};
        water_color_layer* original = add_layer(doc.c, over, wet);
        ASSERT_NE(original, nullptr);
        saved(doc.c, "wash.riff");
        document_holder back(read_document(volume_, folder_, "wash.riff"));
        ASSERT_NE(back.c, nullptr);
        // first gives a layer only if the reader rebuilt the watercolour type, which the plane
        // comparisons below need.
        water_color_layer* read = first(back.c);
        ASSERT_NE(read, nullptr) << "a watercolour layer with its planes, not a plain picture";
        EXPECT_EQ(read->dry, original->dry);
        EXPECT_EQ(read->delayed_diffusion, 1);
        if (wet) {
            const Rect a = wet_in_canvas(read), b = wet_in_canvas(original);
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "the wet rectangle over the same pixels";
        }
        // Mismatches are counted so that a broken plane gives one failure, not up to 3,690 (30 *
        // 41 * 3).
        int differing = 0;
        for (int v = over.top; v < over.bottom; ++v)
            for (int h = over.left; h < over.right; ++h)
                for (auto plane : {&water_plane, &suspended_pigment_plane, &deposited_pigment_plane})
                    if (get(plane(read), read, v, h) != get(plane(original), original, v, h)) ++differing;
        EXPECT_EQ(differing, 0) << "every plane value for value";
        EXPECT_EQ(get(read->image_plane, read, 10, 10), get(original->image_plane, original, 10, 10));
        // The second pass creates a document under the same name.
        std::filesystem::remove(path("wash.riff"));
    }
}

TEST_F(NativeWaterColor, AFileWithoutTheFieldsOpensAsTheImageItShows) {
    document_holder doc(make_document(volume_, folder_, "old_wash.riff", 20, 20));
    water_color_layer* original = add_layer(doc.c, Rect{2, 2, 18, 18}, true);
    ASSERT_NE(original, nullptr);
    Bytes file = saved(doc.c, "old_wash.riff");
    const Bytes tag{'W', 'T', 'C', 'L'};
    auto at = std::search(file.begin(), file.end(), tag.begin(), tag.end());
    ASSERT_NE(at, file.end());
    // Renaming the tag in place keeps the file's length and offsets intact, while the reader no
    // longer finds the fields under the type it knows.
    at[3] = 'X';
    std::filesystem::remove(path("old_wash.riff"));
    write_file_bytes("old_wash.riff", file);
    document_holder back(read_document(volume_, folder_, "old_wash.riff"));
    ASSERT_NE(back.c, nullptr);
    // Read as a plain picture, since only the kind and the image plane are expected to survive
    // here.
    picture* read = as_picture(as_layer(back.c->children.next));
    EXPECT_EQ(read->kind, picture_kind_water_color);
    EXPECT_EQ(get(read->image_plane, read, 9, 9), get(original->image_plane, original, 9, 9));
}

TEST_F(NativeWaterColor, DamagedPlanesAndFieldsRefuseTheDocument) {
    // Planes the passes cannot be handed, as a damaged file would bring them.
    struct PlaneCase {
        const char* what;
        picture_database& (*plane)(picture*);
        // Raw plane bits: a float's pattern for water, three ten-bit fields for pigment. The
        // largest pigment value is 0x3FFFFFFF, so 0x40000000 sets the first bit above it and
        // 0x80000001 sets the topmost.
        uint32_t value;
    } planes[] = {
        {"water that is no number", water_plane,
         std::bit_cast<uint32_t>(std::numeric_limits<float>::quiet_NaN())},
        {"infinite water", water_plane, std::bit_cast<uint32_t>(std::numeric_limits<float>::infinity())},
        {"deposited pigment past its channels", deposited_pigment_plane, 0x40000000u},
        {"suspended pigment past its channels", suspended_pigment_plane, 0x80000001u},
    };
    for (const PlaneCase& k : planes) {
        document_holder doc(make_document(volume_, folder_, "bad.riff", 20, 20));
        water_color_layer* l = add_layer(doc.c, Rect{2, 2, 18, 18}, true);
        ASSERT_NE(l, nullptr);
        // Planted after add_layer has rendered, so the bad value is never drawn from here. Saving
        // must still succeed, which leaves the refusal to the reader.
        put(k.plane(l), l, 7, 8, k.value);
        const Bytes bytes = saved(doc.c, "bad.riff");
        EXPECT_EQ(refusal_message(bytes), kMessageDamaged) << k.what;
        std::filesystem::remove(path("bad.riff"));
    }

    document_holder doc(make_document(volume_, folder_, "fields.riff", 20, 20));
    ASSERT_NE(add_layer(doc.c, Rect{2, 2, 18, 18}, true), nullptr);
    const Bytes whole = saved(doc.c, "fields.riff");
    // The unchanged file has to open first; otherwise the refusals below could come from something
    // other than the changed byte.
    ASSERT_EQ(refusal_message(whole), 0);
    uint32_t size = 0;
    const size_t data = chunk_data(whole, "WTCL", &size);
    ASSERT_NE(data, 0u);
    // The cases address bytes by offset, so a different size would mean those offsets no longer
    // fit the layout.
    ASSERT_EQ(size, uint32_t(kWaterColorFieldsSize));
    struct FieldCase {
        const char* what;
        size_t at;
        uint8_t value;
    } fields[] = {
        {"another version", 0, 2},
        {"a dry byte neither 0 nor 1", 2, 7},
        {"a delayed diffusion byte neither 0 nor 1", 3, 0xFF},
        {"a wet rectangle ending past the layer", 9, 0x40},
        {"a wet rectangle starting before the layer", 5, 0x80},
        {"an empty wet rectangle", 8, 0x00},
    };
    for (const FieldCase& k : fields) {
        // Each case starts from the whole file, so one damaged byte cannot hide behind another.
        Bytes damaged = whole;
        damaged[data + k.at] = k.value;
        // One byte cannot guarantee an empty rectangle, so this case replaces the value just
        // written and copies both bytes of the top, at 4 and 5, over the bottom, at 8 and 9.
        if (k.at == 8) {
            // The bottom made the top: nothing left between them.
            damaged[data + 8] = damaged[data + 4];
            damaged[data + 9] = damaged[data + 5];
        }
        EXPECT_EQ(refusal_message(damaged), kMessageDamaged) << k.what;
    }
}

} // namespace
