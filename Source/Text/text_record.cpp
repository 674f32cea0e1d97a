/*
 * Turns a text block into one flat handle of big-endian fields and applies such a handle back to a
 * block. The writer gathers strings and sizes first, allocates once, then fills a fixed header
 * followed by text, font name, two paint sources, curve mode, curve and a 12-byte trailer. The
 * reader walks the same order, its version field deciding which parts it expects, and sets the
 * text last. Two small functions store a lone 16-bit depth in the same byte order.
 */
#include "Text/text_record.h"

#include <cmath>
#include <cstring>

#include "Base/byte_fields.h"
#include "DrawKit/font_manager.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/Tollix/tollix_font.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Shapes/paint_source.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"

namespace {

constexpr int32_t kHeaderBytes = 76;
constexpr int32_t kVersion1TextStart = 68;
constexpr int32_t kFontNameMax = 64;

void put16(uint8_t* p, int16_t v) {
    be_put16(p, static_cast<uint16_t>(v));
}

constexpr auto put32 = be_put32;

void putf(uint8_t* p, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    put32(p, v);
}

// The cast restores the sign: bytes FF FE give -2. A length stored with its top bit set therefore
// comes out negative, which read_text_record refuses.
int16_t get16(const uint8_t* p) {
    return static_cast<int16_t>(be_get16(p));
}

constexpr auto get32 = be_get32;

float getf(const uint8_t* p) {
    const uint32_t v = get32(p);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

} // namespace

Handle write_text_record(const text_block* b) {
    char text[text_buffer_size];
    get_text(b, text, text_buffer_size);
    // Zero-filled so that a block without a font writes an empty name, with m = 0.
    char font_name[kFontNameMax] = {};
    if (b->font != nullptr) b->font->core_font->CopyName(font_name, kFontNameMax);
    const auto n = static_cast<int32_t>(std::strlen(text));
    const auto m = static_cast<int32_t>(std::strlen(font_name));
    paint_source fill, shadow;
    fill.colour = b->color;
    shadow.colour = b->shadow_color;
    const int32_t curve_size = b->frame.curve_stream_size();
    // The 90 is the 76-byte header, 2 bytes of curve mode and the 12-byte trailer. Anything added
    // to the record below must be added here too, or the writes run past the handle.
    const int32_t total =
        90 + n + m + paint_source_stream_size(fill) + paint_source_stream_size(shadow) + curve_size;
    RIP_instance().GetTileManager().memory_prep(static_cast<uint64_t>(total));
    // The handle comes zeroed, so header bytes 66 to 68 and 75, which nothing below sets, are
    // stored as 0.
    Handle h = NewHandleClear(total);
    if (h == nullptr) return nullptr;
    auto* r = reinterpret_cast<uint8_t*>(*h);
    float origin[2], shadow_offset[2];
    get_text_origin(b, origin);
    get_text_shadow_offset(b, shadow_offset);
    // The reader takes the curve only from version 2, the size as a point size from 3 and the
    // trailer from 4, and treats anything above 10 as version 1, so this constant has to lie in 4
    // to 10 for this layout.
    put16(r + 0, text_record_version);
    put16(r + 2, static_cast<int16_t>(total));
    put16(r + 4, static_cast<int16_t>(n));
    put16(r + 6, static_cast<int16_t>(m));
    // The order fixes the offsets, entry i going to 8 + 4 * i: opacity, entry 6, lands at 32,
    // where the reader looks for it.
    const float header_floats[] = {b->point_size, b->ratio,   b->angle, b->slant,     b->tracking,
                                   b->leading,    b->opacity, b->blur,  b->motion_dir};
    for (int i = 0; i < 9; ++i)
        putf(r + 8 + 4 * i, header_floats[i]);
    // Vertical before horizontal, and the fraction is dropped: an origin of (10.7, -2.7) is stored
    // as -2, then 10.
    put16(r + 44, static_cast<int16_t>(std::trunc(origin[1])));
    put16(r + 46, static_cast<int16_t>(std::trunc(origin[0])));
    putf(r + 48, b->shadow_opacity);
    putf(r + 52, b->shadow_blur);
    putf(r + 56, b->shadow_motion_dir);
    put16(r + 60, b->shadow_offset.v);
    put16(r + 62, b->shadow_offset.h);
    r[64] = 0;
    r[65] = static_cast<uint8_t>(b->justification * 64 + b->shadow_code * 8 + b->text_code);
    // Three values share the byte: justification 1, shadow_code 2 and text_code 3 give 64 + 16 + 3
    // = 83, and the reader gets them back as 83 >> 6, (83 >> 3) & 7 and 83 & 7.
    r[69] = b->kept_flag_a;
    r[70] = static_cast<uint8_t>(b->shadow_method);
    r[71] = static_cast<uint8_t>(b->blur_method);
    r[72] = static_cast<uint8_t>(b->shadow_blur_method);
    r[73] = b->kept_flag_b;
    r[74] = static_cast<uint8_t>(b->justification);
    uint8_t* p = r + kHeaderBytes;
    std::memcpy(p, text, static_cast<size_t>(n));
    p += n;
    std::memcpy(p, font_name, static_cast<size_t>(m));
    p += m;
    write_paint_source(fill, p);
    write_paint_source(shadow, p);
    put16(p, static_cast<int16_t>(b->curve_mode));
    p += 2;
    b->frame.write_curve(p);
    put16(p, b->composite_method);
    put16(p + 2, b->shadow_composite_method);
    putf(p + 4, shadow_offset[0]);
    putf(p + 8, shadow_offset[1]);
    return h;
}

// Returns 1 with the block untouched for a null record, and 0 for a record that is too short or
// whose font cannot be set. A 0 given after the length checks leaves the fields set so far in
// place.
int32_t read_text_record(text_block* b, Handle record, int32_t native_curve_floats) {
    if (record == nullptr || *record == nullptr) return 1;
    const auto* r = reinterpret_cast<const uint8_t*>(*record);
    const int32_t size = get_handle_size(record);
    const uint8_t* end = r + size;
    // These 68 bytes cover the fixed fields common to all versions; bytes 69 to 74 are read only
    // after the size has been checked against the 76-byte header.
    if (size < kVersion1TextStart) return 0;
    const int16_t n = get16(r + 4), m = get16(r + 6);
    // Lengths out of range are damage like a short record: the block stays as it was and the caller refuses it.
    if (n < 0 || n >= text_buffer_size || m < 0 || m >= kFontNameMax) return 0;
    int16_t version = get16(r + 0);
    // Numbers outside 2 to 10, such as 0 or 11, mean the oldest layout, whose text starts at 68.
    if (version < 2 || version > 10) version = 1;
    const int32_t text_start = version == 1 ? kVersion1TextStart : kHeaderBytes;
    // Every length comes from the record: nothing is applied until the text and the name are there.
    if (size < text_start + n + m) return 0;

    if (version == 1) {
        // Version 1 packs its switches into one byte: 0x88 sets the blur method and the shadow
        // method to 1 and clears the other three.
        const uint8_t flags = r[64];
        b->kept_flag_b = (flags >> 5) & 1;
        b->kept_flag_a = (flags >> 4) & 1;
        set_blur_method(b, (flags >> 7) & 1);
        set_shadow_method(b, (flags >> 3) & 1);
        set_shadow_blur_method(b, (flags >> 6) & 1);
        set_justification(b, r[65] >> 6);
    } else {
        b->kept_flag_a = r[69] != 0 ? 1 : 0;
        set_shadow_method(b, r[70]);
        set_blur_method(b, r[71]);
        set_shadow_blur_method(b, r[72]);
        b->kept_flag_b = r[73] != 0 ? 1 : 0;
        set_justification(b, r[74]);
    }
    b->text_code = r[65] & 7;
    b->shadow_code = (r[65] >> 3) & 7;

    // The record holds no terminating zeros. The length limits above leave room for the ones added
    // here.
    char text[text_buffer_size];
    char font_name[kFontNameMax];
    const uint8_t* p = r + text_start;
    std::memcpy(text, p, static_cast<size_t>(n));
    text[n] = 0;
    p += n;
    std::memcpy(font_name, p, static_cast<size_t>(m));
    font_name[m] = 0;
    p += m;

    paint_source fill, shadow;
    if (!read_paint_source(fill, p, end)) return 0;
    set_text_color(b, fill.colour);
    if (!read_paint_source(shadow, p, end)) return 0;
    set_shadow_color(b, shadow.colour);

    place_text_origin(b, Point{get16(r + 44), get16(r + 46)});

    // Kept aside until the attributes are set; version 1 has no curve part and ends up with mode
    // 0.
    int32_t curve_mode = 0;
    if (version >= 2) {
        if (end - p < 2) return 0;
        curve_mode = get16(p);
        p += 2;
        if (!b->frame.read_curve(p, end, native_curve_floats != 0)) return 0;
        // Reading the curve starts it at (0, 0); the text goes back to where the record puts it.
        place_text_origin(b, Point{get16(r + 44), get16(r + 46)});
    }
    if (version >= 4) {
        if (end - p < 12) return 0;
        set_composite_method(b, get16(p));
        set_shadow_composite_method(b, get16(p + 2));
        const float offset[2] = {getf(p + 4), getf(p + 8)};
        set_text_shadow_offset_floats(b, offset);
    }

    if (set_font_by_name(b, font_name) == -1) return 0;
    // The same field holds a different measure by version: a layout size up to 2, a point size
    // from 3 on.
    if (version <= 2) {
        set_layout_size(b, getf(r + 8));
    } else {
        set_point_size(b, getf(r + 8));
    }
    b->ratio = getf(r + 12);
    update_text_matrix(b);
    b->angle = getf(r + 16);
    if (b->curve_mode == 0 || b->curve_mode == 1) update_text_matrix(b);
    b->slant = getf(r + 20);
    update_text_matrix(b);

    set_tracking(b, getf(r + 24));
    set_leading(b, getf(r + 28));
    set_opacity(b, getf(r + 32));
    set_blur(b, getf(r + 36));
    set_motion_dir(b, getf(r + 40));
    set_shadow_opacity(b, getf(r + 48));
    set_shadow_blur(b, getf(r + 52));
    set_shadow_motion_dir(b, getf(r + 56));
    set_shadow_offset(b, Point{get16(r + 60), get16(r + 62)});
    set_curve_mode(b, curve_mode);
    // Comes last, when font, size, spacing and curve mode are already in place for the new
    // characters.
    set_text(b, text);
    return 1;
}

void write_text_depth(int16_t depth, uint8_t out[2]) {
    put16(out, depth);
}

int16_t read_text_depth(const uint8_t in[2]) {
    return get16(in);
}
