// The text record: its byte layout, a block written and read back keeping every parameter, the older
// versions, records that are refused or damaged, and duplicating a text layer through it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Base/current_document.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"
#include "Text/text_record.h"
#include "text_test_support.h"

using texttest::TextFixture;

namespace {

// Joins the high byte first, then narrows to a signed value, so bytes FF FD come back as -3 rather
// than 65533. The caller must make sure two bytes are there.
int16_t be16(const uint8_t* p) {
    return static_cast<int16_t>((p[0] << 8) | p[1]);
}

// Overwrites two bytes in place and never grows the vector, so at + 1 must be inside it. Going
// through uint16_t before the shift gives negative values their plain two's complement bytes: -3
// is stored as FF FD.
void put16(std::vector<uint8_t>& v, size_t at, int16_t x) {
    v[at] = static_cast<uint8_t>(static_cast<uint16_t>(x) >> 8);
    v[at + 1] = static_cast<uint8_t>(x);
}

// Stores the float's bit pattern with the top byte first, whatever the byte order of the machine:
// 1.0f is 0x3F800000 and becomes 3F 80 00 00. memcpy reads the bits without breaking the aliasing
// rules.
void putf(std::vector<uint8_t>& v, size_t at, float f) {
    uint32_t x;
    std::memcpy(&x, &f, 4);
    for (int i = 0; i < 4; ++i)
        v[at + i] = static_cast<uint8_t>(x >> (24 - 8 * i));
}

// A movable block holding the bytes; the caller frees it.
Handle to_handle(const std::vector<uint8_t>& bytes) {
    // An empty vector still gets a handle of size zero; only the copy is skipped, since data() may
    // then be null.
    Handle h = NewHandle(static_cast<int32_t>(bytes.size()));
    if (h != nullptr && !bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
    return h;
}

// Copies the contents out and leaves the handle with the caller, who still has to free it. The
// handle must not be null.
std::vector<uint8_t> from_handle(Handle h) {
    const auto* p = reinterpret_cast<const uint8_t*>(*h);
    return std::vector<uint8_t>(p, p + get_handle_size(h));
}

// A version-1 record (or any version read as 1): 68 header bytes, the text, the font name and two colour
// entries.
std::vector<uint8_t> version1_record(int16_t version, const char* text, const char* font, uint8_t flags,
                                     uint8_t codes) {
    // The strings go into the record without their terminating zeros; the lengths stored at bytes
    // 4 and 6 are what separates them.
    const size_t n = std::strlen(text), m = std::strlen(font);
    // The last 10 bytes are two colour entries of five bytes, a kind byte and a four-byte colour.
    // For "hi" in "Gamma" the size is 68 + 2 + 5 + 10 = 85. Starting from zeros leaves every field
    // not set below at 0.
    std::vector<uint8_t> r(68 + n + m + 10, 0);
    put16(r, 0, version);
    put16(r, 2, static_cast<int16_t>(r.size()));
    put16(r, 4, static_cast<int16_t>(n));
    put16(r, 6, static_cast<int16_t>(m));
    putf(r, 8, 18.0f);
    putf(r, 12, 0.5f);
    putf(r, 28, 1.0f);
    putf(r, 32, 1.0f);
    putf(r, 48, 1.0f);
    // The origin is stored vertical first, so this record stands at v = 7, h = 9. The shadow
    // offset at bytes 60 and 62 keeps the same order: v = 2, h = 3.
    put16(r, 44, 7);
    put16(r, 46, 9);
    put16(r, 60, 2);
    put16(r, 62, 3);
    r[64] = flags;
    r[65] = codes;
    std::memcpy(&r[68], text, n);
    std::memcpy(&r[68 + n], font, m);
    size_t p = 68 + n + m;
    r[p] = 0;
    r[p + 1] = 0x00;
    r[p + 2] = 0x11;
    r[p + 3] = 0x22;
    r[p + 4] = 0x33;
    r[p + 5] = 0; // the shadow colour: black
    return r;
}

// Two layers on one canvas: records are written from source and read into target, so a value found
// in target came through the bytes. Target is not reset between reads within a test, so a test
// reading several records must allow for what the previous one left.
class TextRecord : public TextFixture {
  protected:
    // The base fixture has to be set up first, because it supplies the fonts and the canvas used
    // here. Layer origins are 16.16 fixed point, horizontal first, which puts source at h = 30, v
    // = 40.
    void SetUp() override {
        TextFixture::SetUp();
        gamma = fonts->add("Gamma");
        source = create_text_layer(30 << 16, 40 << 16, doc);
        target = create_text_layer(0, 0, doc);
        ASSERT_NE(source, nullptr);
        ASSERT_NE(target, nullptr);
    }
    // The layers go before the base fixture takes down the canvas and fonts they refer to.
    void TearDown() override {
        dispose_text_layer(source);
        dispose_text_layer(target);
        TextFixture::TearDown();
    }
    // The handle stays owned by this helper and is freed whether the read succeeds or fails. The
    // result is 1 for a record that was read and 0 for one that was refused.
    int32_t read(const std::vector<uint8_t>& bytes, int32_t flag = 0) {
        Handle h = to_handle(bytes);
        const int32_t result = read_text_record(target->block, h, flag);
        free_handle(h);
        return result;
    }
    std::vector<uint8_t> written() {
        Handle h = write_text_record(source->block);
        EXPECT_NE(h, nullptr);
        std::vector<uint8_t> bytes = from_handle(h);
        free_handle(h);
        return bytes;
    }

    CFont* gamma = nullptr;
    text_layer* source = nullptr;
    text_layer* target = nullptr;
};

TEST_F(TextRecord, LayoutOfAVersion4Record) {
    text_block* b = source->block;
    set_text(b, "abc");
    ASSERT_EQ(set_font_by_name(b, "Gamma"), 1);
    set_justification(b, 2);
    // The two codes have no setter here and go straight into the block. Different values for them
    // and for the justification make a swap visible in the packed byte 65.
    b->text_code = 5;
    b->shadow_code = 3;
    const std::vector<uint8_t> r = written();
    // The header takes 76 bytes in this version, the text 3 and the font name 5, so the colour
    // entries start at 84 and 89, the curve mode at 94 and the curve at 96. The last 12 bytes hold
    // the composite methods and the float shadow offset.
    ASSERT_EQ(r.size(), 148u);
    EXPECT_EQ(be16(&r[0]), 4);
    EXPECT_EQ(be16(&r[2]), 148);
    EXPECT_EQ(be16(&r[4]), 3);
    EXPECT_EQ(be16(&r[6]), 5);
    EXPECT_EQ(be16(&r[44]), 40); // origin v
    EXPECT_EQ(be16(&r[46]), 30); // origin h
    EXPECT_EQ(be16(&r[60]), 4);
    // Justification fills the top two bits, the shadow code the next three and the text code the
    // lowest three: 128 + 24 + 5 = 157.
    EXPECT_EQ(r[65], 2 * 64 + 3 * 8 + 5);
    EXPECT_EQ(r[73], 1); // kept_flag_b of a new block
    EXPECT_EQ(r[74], 2);
    EXPECT_EQ(std::memcmp(&r[76], "abcGamma", 8), 0);
    EXPECT_EQ(r[84], 0); // the text colour entry is of kind 0
    EXPECT_EQ(r[89], 0);
    EXPECT_EQ(be16(&r[94]), 0); // curve mode, then the curve of one segment
    EXPECT_EQ(r[99], 1);
}

TEST_F(TextRecord, WrittenAndReadBackKeepsEveryParameter) {
    text_block* s = source->block;
    set_text(s, "Hello\rworld");
    set_font_by_name(s, "Courier");
    set_point_size(s, 31.5f);
    set_ratio(s, 0.6f);
    set_angle(s, 0.25f);
    set_slant(s, 0.1f);
    set_tracking(s, 0.125f);
    set_leading(s, 1.5f);
    set_justification(s, 1);
    set_opacity(s, 0.75f);
    set_blur(s, 3.0f);
    set_blur_method(s, 1);
    set_motion_dir(s, 0.5f);
    set_composite_method(s, 7);
    set_shadow_method(s, 2);
    set_shadow_opacity(s, 0.25f);
    set_shadow_blur(s, 5.0f);
    set_shadow_motion_dir(s, 1.25f);
    set_shadow_blur_method(s, 1);
    set_shadow_composite_method(s, 9);
    set_shadow_offset(s, Point{-6, 8});
    set_text_color(s, 0x00123456);
    set_shadow_color(s, 0x00654321);
    s->text_code = 6;
    s->shadow_code = 1;
    s->kept_flag_a = 1;
    // A new block has this flag at 1, so only 0 shows that it was really carried over.
    s->kept_flag_b = 0;
    // The fractions are there to be lost: the header keeps the origin as 16-bit whole numbers, cut
    // towards zero. 12.7 comes back as 12, where rounding would give 13, and -3.4 as -3, where
    // rounding down would give -4.
    const float origin[2] = {12.7f, -3.4f};
    set_text_origin_floats(s, origin);
    set_curve_mode(s, 2);

    ASSERT_EQ(read(written()), 1);
    const text_block* t = target->block;
    EXPECT_STREQ(t->text, "Hello\rworld");
    EXPECT_EQ(t->font, second_font);
    EXPECT_EQ(t->point_size, 31.5f);
    EXPECT_EQ(t->ratio, 0.6f);
    EXPECT_EQ(t->angle, 0.25f);
    EXPECT_EQ(t->slant, 0.1f);
    EXPECT_EQ(t->tracking, 0.125f);
    EXPECT_EQ(t->leading, 1.5f);
    EXPECT_EQ(t->justification, 1);
    EXPECT_EQ(t->opacity, 0.75f);
    EXPECT_EQ(t->blur, 3.0f);
    EXPECT_EQ(t->blur_method, 1);
    EXPECT_EQ(t->motion_dir, 0.5f);
    EXPECT_EQ(t->composite_method, 7);
    EXPECT_EQ(t->shadow_method, 2);
    EXPECT_EQ(t->shadow_opacity, 0.25f);
    EXPECT_EQ(t->shadow_blur, 5.0f);
    EXPECT_EQ(t->shadow_motion_dir, 1.25f);
    EXPECT_EQ(t->shadow_blur_method, 1);
    EXPECT_EQ(t->shadow_composite_method, 9);
    EXPECT_EQ(t->shadow_offset.v, -6);
    EXPECT_EQ(t->shadow_offset.h, 8);
    EXPECT_EQ(t->color, 0x00123456u);
    EXPECT_EQ(t->shadow_color, 0x00654321u);
    EXPECT_EQ(t->text_code, 6);
    EXPECT_EQ(t->shadow_code, 1);
    EXPECT_EQ(t->kept_flag_a, 1);
    EXPECT_EQ(t->kept_flag_b, 0);
    EXPECT_EQ(t->curve_mode, 2);
    EXPECT_EQ(t->frame.curve_mode, 2);
    float o[2];
    get_text_origin(t, o);
    EXPECT_EQ(o[0], 12.0f);
    EXPECT_EQ(o[1], -3.0f);
    // The placement keeps values of its own derived from the block, so reading has to bring these
    // up to date as well; shadow method 2 shows there as shadow_inside.
    EXPECT_EQ(t->placement->fill_opacity, 0.75f);
    EXPECT_EQ(t->placement->shadow_inside, 1);
}

TEST_F(TextRecord, VersionsOutsideTwoToTenAreReadAsVersion1) {
    for (int16_t version : {0, 11, -3}) {
        SCOPED_TRACE(version);
        // Set again in each round, so that the 0 expected below proves the read resets the curve
        // mode for a record that holds no curve.
        set_curve_mode(target->block, 2);
        // Flags: shadow (bit 3), kept flag a (bit 4), kept flag b (bit 5), directional blurs (6, 7);
        // justification 2 in the top bits of the codes byte, text code 3 and shadow code 2 below.
        ASSERT_EQ(read(version1_record(version, "hi", "Gamma", 0xF8, 0x80 | (2 << 3) | 3)), 1);
        const text_block* t = target->block;
        EXPECT_STREQ(t->text, "hi");
        EXPECT_EQ(t->font, gamma);
        EXPECT_EQ(t->shadow_method, 1);
        EXPECT_EQ(t->kept_flag_a, 1);
        EXPECT_EQ(t->kept_flag_b, 1);
        EXPECT_EQ(t->shadow_blur_method, 1);
        EXPECT_EQ(t->blur_method, 1);
        EXPECT_EQ(t->justification, 2);
        EXPECT_EQ(t->text_code, 3);
        EXPECT_EQ(t->shadow_code, 2);
        EXPECT_EQ(t->color, 0x00112233u);
        EXPECT_EQ(t->curve_mode, 0);
        EXPECT_EQ(t->shadow_offset.v, 2);
        EXPECT_EQ(t->shadow_offset.h, 3);
        float o[2];
        get_text_origin(t, o);
        EXPECT_EQ(o[0], 9.0f);
        EXPECT_EQ(o[1], 7.0f);
        // Version 1 holds the layout size.
        EXPECT_FLOAT_EQ(t->point_size, 18.0f / (72.0f / 72.27f * 2.05f / 3.0f));
    }
}

TEST_F(TextRecord, Version2HoldsTheLayoutSizeAndVersion3NoCompositeMethods) {
    text_block* s = source->block;
    set_point_size(s, 20.0f);
    set_composite_method(s, 5);
    set_shadow_composite_method(s, 6);
    set_shadow_offset(s, Point{3, -1});
    std::vector<uint8_t> r = written();
    // Version 3: the same record without the composite methods and the float shadow offset.
    r.resize(r.size() - 12);
    // Only the version is changed. The size at byte 2 still counts the 12 bytes cut off, and the
    // read must succeed all the same.
    put16(r, 0, 3);
    ASSERT_EQ(read(r), 1);
    EXPECT_EQ(target->block->point_size, 20.0f);
    EXPECT_EQ(target->block->composite_method, 0);
    EXPECT_EQ(target->block->shadow_composite_method, 0);
    // Without the float offset the placement takes the whole-number one from the header. The
    // placement holds horizontal first, while Point is vertical first, so {3, -1} turns into -1,
    // 3.
    EXPECT_EQ(target->block->placement->shadow_offset[0], -1.0f);
    EXPECT_EQ(target->block->placement->shadow_offset[1], 3.0f);
    // Version 2: byte 8 is the layout size.
    put16(r, 0, 2);
    // The same 20 now means a layout size. The factor is about 0.6808, so the point size comes out
    // near 29.38.
    putf(r, 8, 20.0f);
    ASSERT_EQ(read(r), 1);
    EXPECT_FLOAT_EQ(target->block->point_size, 20.0f / (72.0f / 72.27f * 2.05f / 3.0f));
}

// Lengths out of range fail the read like a short record, so that a document holding one is refused as damaged
// instead of keeping an empty layer.
TEST_F(TextRecord, LengthsOutOfRangeFailAndLeaveTheBlockAsItWas) {
    set_text(target->block, "keep");
    std::vector<uint8_t> r = version1_record(4, "xyz", "Gamma", 0, 0);
    for (int16_t n : {int16_t{1024}, int16_t{-1}}) {
        put16(r, 4, n);
        EXPECT_EQ(read(r), 0);
        EXPECT_STREQ(target->block->text, "keep");
    }
    // The text length is made valid again, so that the font name's length is the only one out of
    // range.
    put16(r, 4, 3);
    put16(r, 6, 64);
    EXPECT_EQ(read(r), 0);
    EXPECT_STREQ(target->block->text, "keep");
    // A null handle counts as success with nothing to read, unlike a damaged record.
    EXPECT_EQ(read_text_record(target->block, nullptr, 0), 1);
}

TEST_F(TextRecord, ShortRecordsFailWithoutReadingPastTheirEnd) {
    set_text(source->block, "text");
    const std::vector<uint8_t> whole = written();
    // The cuts fall in different parts: 10 in the common header, 70 in the eight bytes that
    // version 4 adds to it, 79 inside the four characters of text, and the last one drops just the
    // final byte.
    for (size_t cut : {size_t{10}, size_t{70}, size_t{79}, size_t{90}, size_t{100}, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        std::vector<uint8_t> r(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_EQ(read(r), 0);
    }
    // A curve whose segment count claims more than the record holds.
    std::vector<uint8_t> lying = whole;
    // Skips the header, the text, the font name, both colour entries and the curve mode, and so
    // lands on the top byte of the segment count. Setting it to 0x40 turns a count of 1 into
    // 0x40000001, which is still positive; multiplied in 32 bits by a segment size divisible by
    // four, it would wrap round to the size of a single segment.
    const size_t curve = 76 + 4 + static_cast<size_t>(source->block->font->core_font->GetName().Length()) + 10 + 2;
    lying[curve] = 0x40;
    EXPECT_EQ(read(lying), 0);
    EXPECT_EQ(read(whole), 1);
    EXPECT_STREQ(target->block->text, "text");
}

TEST_F(TextRecord, AnUnknownFontNameReadsWithTheFirstFont) {
    // Starting from the second font shows that the first one is chosen by the read and not simply
    // left in place.
    set_font(target->block, second_font);
    ASSERT_EQ(read(version1_record(1, "a", "Nowhere", 0, 0)), 1);
    EXPECT_EQ(target->block->font, first_font);
}

TEST_F(TextRecord, DepthIsTwoBigEndianBytes) {
    uint8_t bytes[2];
    write_text_depth(0x0102, bytes);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 2);
    EXPECT_EQ(read_text_depth(bytes), 0x0102);
}

TEST_F(TextRecord, DuplicatesHaveTheirOwnBlockAndNote) {
    set_text(source->block, "twin");
    set_opacity(source->block, 0.4f);
    // Unlike a record read back on its own, a duplicate must keep the fractions of the origin.
    const float origin[2] = {33.5f, 44.25f};
    set_text_origin_floats(source->block, origin);
    // The note is a length byte followed by its characters, six bytes in all here, in memory that
    // disposing of the layer does not release.
    source->note = reinterpret_cast<unsigned char*>(alloc_ptr_clear(16));
    std::memcpy(source->note, "\x05notes", 6);
    // Set only around the duplication, then cleared so that the global does not go on pointing at
    // the fixture's canvas after it is deleted.
    current_canvas = doc;
    text_layer* copy = duplicate_text_layer(source);
    current_canvas = nullptr;
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->block, source->block);
    EXPECT_EQ(copy->block->layer, copy);
    EXPECT_STREQ(copy->block->text, "twin");
    EXPECT_EQ(copy->block->opacity, 0.4f);
    float o[2];
    get_text_origin(copy->block, o);
    EXPECT_EQ(o[0], 33.5f);
    EXPECT_EQ(o[1], 44.25f);
    ASSERT_NE(copy->note, nullptr);
    EXPECT_NE(copy->note, source->note);
    EXPECT_EQ(std::memcmp(copy->note, source->note, 6), 0);
    EXPECT_EQ(copy->masked_copy_dirty, 1);
    // Each layer's note is freed once, with its layer.
    free_ptr(reinterpret_cast<Ptr>(copy->note));
    dispose_text_layer(copy);
    free_ptr(reinterpret_cast<Ptr>(source->note));
    // Source is disposed of later, in TearDown, and must not hold a pointer to freed memory by
    // then.
    source->note = nullptr;

    // A zeroed layer of another kind, allocated at the size of a text_layer so that looking at it
    // as one stays within the block. Duplicating it must give null, as must a null layer.
    picture* not_text = reinterpret_cast<picture*>(alloc_ptr_clear(sizeof(text_layer)));
    EXPECT_EQ(duplicate_text_layer(reinterpret_cast<text_layer*>(static_cast<layer_header*>(not_text))),
              nullptr);
    free_ptr(reinterpret_cast<Ptr>(static_cast<layer_header*>(not_text)));
    EXPECT_EQ(duplicate_text_layer(nullptr), nullptr);
}

} // namespace
