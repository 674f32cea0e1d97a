/*
 * Measures text and draws it glyph by glyph, with one text size for the whole process. The face is
 * looked up from the current font number on each use, so a font change takes effect at once.
 * Drawing moves the pen by the same rounded widths that measuring adds up, so the two agree on
 * where a text ends.
 */
#include "Platform/DAR32_14/dar_text.h"

#include "Platform/DAR32_14/dar_char_types.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_drawing_internal.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/Tollix/tollix_face_cache.h"
#include "Platform/Tollix/tollix_glyph_raster.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace {

// Faces come from the current font number (dar_font_numbers), found through Fontconfig in the core
// library's face cache; without one every character counts as half the text size wide, so measuring
// still works on a machine without fonts.
struct face_cache {
    int16_t size = 12;
    // Keyed by face, size and byte, so a change of font or size needs no clearing. A null face is
    // a key too and holds the fallback widths.
    std::map<std::tuple<const TQXFace*, int16_t, uint8_t>, int16_t> advances;

    TQXFace* face() const { return font_number_face(get_text_font()); }

    int16_t advance(uint8_t ch) {
        TQXFace* f = face();
        auto key = std::make_tuple(static_cast<const TQXFace*>(f), size, ch);
        auto it = advances.find(key);
        if (it != advances.end()) return it->second;
        int16_t width = static_cast<int16_t>(size / 2);
        int32_t advance = 0;
        // The advance is in 64ths of a pixel and is rounded to the nearest: 415 gives 447 >> 6 =
        // 6, 420 gives 452 >> 6 = 7. If the call fails, half the size stays.
        if (f && TQXGlyphRaster::Advance(f, ch, size, TQXHinting::kHinted, advance))
            width = static_cast<int16_t>((advance + 32) >> 6);
        advances[key] = width;
        return width;
    }
};

face_cache& cache() {
    // Never deleted, so text calls made while static objects are being destroyed still find it.
    static face_cache* c = new face_cache;
    return *c;
}

} // namespace

int16_t get_char_width(uint8_t ch) {
    return cache().advance(ch);
}

int16_t get_text_width(const char* text, int16_t offset, int16_t length) {
    int32_t width = 0;
    for (int16_t i = 0; i < length; ++i)
        width += cache().advance(static_cast<uint8_t>(text[offset + i]));
    // The sum is kept in 32 bits and capped, so a long text cannot wrap to a negative width. A
    // length of zero or less gives 0.
    return static_cast<int16_t>(width > 32767 ? 32767 : width);
}

int16_t get_pstring_width(ConstStringPtr text) {
    if (!text) return 0;
    return get_text_width(reinterpret_cast<const char*>(text + 1), 0, text[0]);
}

int16_t get_char_byte_type(const char* text, int16_t offset) {
    return char_byte_type_in_system_code_page(text, offset);
}

void set_text_size(int16_t size) {
    // A size of zero or less is ignored and the previous one stays.
    if (size > 0) cache().size = size;
}

int16_t get_text_size() {
    return cache().size;
}

namespace {

// Mixes the fore colour into a surface pixel by a glyph's 8-bit coverage.
uint32_t mix(uint32_t under, uint32_t over, unsigned coverage) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned a = (under >> shift) & 0xFF, b = (over >> shift) & 0xFF;
        // Adding 127 rounds the division. Coverage 0 returns the old channel and 255 the new one;
        // 128 of white over black gives 32767 / 255 = 128.
        out |= ((a * (255 - coverage) + b * coverage + 127) / 255) << shift;
    }
    return out;
}

} // namespace

int16_t get_font_ascent() {
    face_cache& fc = cache();
    TQXFace* face = fc.face();
    int32_t ascender = 0, descender = 0;
    // Rounded up so that no part of a row is lost: 600 / 64 is 9.4 and becomes 10.
    if (face && TQXGlyphRaster::LineMetrics(face, fc.size, TQXHinting::kHinted, ascender, descender))
        return static_cast<int16_t>((ascender + 63) >> 6);
    // Without metrics three quarters of the size lie above the baseline and the rest below: 9 and
    // 3 at size 12.
    return static_cast<int16_t>(fc.size - fc.size / 4);
}

int16_t get_font_descent() {
    face_cache& fc = cache();
    TQXFace* face = fc.face();
    int32_t ascender = 0, descender = 0;
    // The descender is negative below the baseline, so subtracting it gives a positive depth,
    // rounded up: -150 gives 213 >> 6 = 3.
    if (face && TQXGlyphRaster::LineMetrics(face, fc.size, TQXHinting::kHinted, ascender, descender))
        return static_cast<int16_t>((63 - descender) >> 6);
    return static_cast<int16_t>(fc.size / 4);
}

void draw_char(char ch) {
    const unsigned char text[2] = {1, static_cast<unsigned char>(ch)};
    draw_string(text);
}

void draw_string(ConstStringPtr text) {
    if (!text) return;
    face_cache& fc = cache();
    TQXFace* face = fc.face();
    Point pen;
    get_pen_position(&pen);
    dar_target t;
    // Without a target or face the loop still runs, because the pen has to move.
    const bool drawing = dar_current_target(&t) && face;
    const uint32_t color = get_fore_color24();
    int32_t x = pen.h;
    TQXGlyphCoverage g;
    for (int i = 1; i <= text[0]; ++i) {
        const uint8_t ch = text[i];
        if (drawing && TQXGlyphRaster::Render(face, ch, fc.size, 0, 0, TQXHinting::kHinted, true, g)) {
            // g.top counts upwards from the baseline while v grows downwards, hence the
            // subtraction.
            const int left = x + g.left, top = pen.v - g.top;
            for (int row = 0; row < g.rows; ++row)
                for (int col = 0; col < g.width; ++col) {
                    const unsigned cover = g.coverage[size_t(row) * size_t(g.width) + size_t(col)];
                    if (cover == 0) continue;
                    uint32_t* px = dar_pixel_address(t, left + col, top + row);
                    // A null address means there is no pixel to write there. The mask drops the
                    // top byte, leaving the three colour channels.
                    if (px) *px = mix(*px & 0xFFFFFF, color, cover);
                }
        }
        // Also reached when a glyph could not be rendered, so the following characters keep their
        // places.
        x += fc.advance(ch);
    }
    move_to(static_cast<int16_t>(std::min<int32_t>(x, 32767)), pen.v);
}
