/*
 * Measures palette text and draws it into 32-bit pixel maps, shortens labels to a width, and turns
 * typed numbers into slider values. Measuring and drawing both walk the text through char_reader
 * over a copy made by prepared_copy, so they see the same characters and apply the same kerning.
 * Sizes, widths and pen positions are 16.16 fixed point, and length-prefixed texts get a closing
 * zero in a local buffer before they reach the font code. The font drawing functions move the pen
 * they are given, so a caller can go on where the text ended.
 */
#include "Palettes/palette_text.h"

#include <cmath>
#include <cstring>

#include "Controls/custom_slider.h"
#include "Controls/dialog_numbers.h"
#include "Controls/text_in_rect.h"
#include "DrawKit/fixed_matrix.h"
#include "DrawKit/font.h"
#include "DrawKit/pixmap.h"
#include "DrawKit/scan_converter.h"
#include "DrawKit/shape.h"
#include "DrawKit/shape_rendering.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_drawing.h"
#include "Palettes/palette_slider.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Tollix/tollix_string.h"

namespace {

constexpr uint8_t kTab = 9, kLineFeed = 10, kReturn = 13, kSpace = 32;
constexpr int32_t kPaletteTextOpacity = 0x13000;
constexpr int32_t kFastPathLimit = 20 << 16;
constexpr int32_t kBlockHeader = int32_t(sizeof(Rect));

// rint(a x b / 65536) of two 16.16 values.
int32_t scaled(int32_t a, int32_t b) {
    // The product is taken in double, so it cannot overflow 32 bits before the division: 10.0
    // (0xA0000) times 0.5 (0x8000) gives 5.0 (0x50000).
    return int32_t(std::nearbyint(double(a) * double(b) / 65536.0));
}

// The characters of a text: single bytes, or on a Japanese system a lead byte and its second byte as one
// code.
struct char_reader {
    const char* text;
    int32_t length;
    bool japanese;
    int32_t at = 0;
    bool next(uint16_t* c) {
        if (at >= length) return false;
        const uint8_t b = uint8_t(text[at]);
        // A lead byte is joined only when a byte follows it, so one that ends the text comes out
        // alone. The offset is passed as int16_t, hence the 0x7FFF bound. The bytes 0x81 0x63 give
        // the code 0x8163.
        if (japanese && at + 1 < length && at < 0x7FFF && get_char_byte_type(text, int16_t(at)) == -1) {
            *c = uint16_t(b << 8 | uint8_t(text[at + 1]));
            at += 2;
        } else {
            *c = b;
            ++at;
        }
        return true;
    }
};

// The text copied and, except on a Japanese system, put into the display's character set.
void prepared_copy(const char* text, TQXDynamicString* out, bool japanese) {
    out->FromCPtr(text ? text : "");
    if (!japanese) out->TranslateAscii(0);
}

int32_t kerning(CFont* font, uint16_t before, uint16_t c, int32_t size) {
    // A control character such as a tab before this one gives no kerning.
    if (before <= 31) return 0;
    return scaled(font->GetKerning(before, c), size);
}

} // namespace

int32_t advance_font_glyph(CFont* font, uint16_t c, int32_t size) {
    if (!font) return 0;
    int32_t metrics[4] = {};
    font->GetGlyphMetrics(c, metrics);
    return scaled(size, metrics[2]);
}

// Adds up the advances and the kerning between neighbours in 16.16, leaving any rounding to pixels
// to the caller. A tab counts with its glyph's advance here, not with the tab stops of
// draw_font_text.
int32_t measure_font_text(CFont* font, const TQXString& text, int32_t size) {
    if (!font) return 0;
    const bool japanese = QXIsJapanSystem();
    TQXDynamicString copy;
    prepared_copy(text.StrGet(), &copy, japanese);
    char_reader chars{copy.StrGet(), copy.Length(), japanese};
    int32_t width = 0;
    uint16_t c = 0, before = 0;
    bool first = true;
    while (chars.next(&c)) {
        if (!first) width += kerning(font, before, c, size);
        width += advance_font_glyph(font, c, size);
        before = c;
        first = false;
    }
    return width;
}

int16_t palette_text_width(ConstStringPtr text) {
    if (!text) return 0;
    char bytes[256];
    std::memcpy(bytes, text + 1, text[0]);
    bytes[text[0]] = 0;
    TQXDynamicString s(bytes);
    // Half a pixel added before the shift rounds to the nearest: 0x2C000, which is 2.75, gives 3.
    return int16_t((measure_font_text(palette_font, s, kPaletteTextSize) + 0x8000) >> 16);
}

bool fit_text_with_ellipsis(StringPtr text, int16_t width, int16_t capacity) {
    if (!text || capacity < 2) return false;
    if (palette_text_width(text) <= width && text[0] <= capacity - 1) return false;
    const bool japanese = QXIsJapanSystem();
    static const unsigned char kDots[] = {3, '.', '.', '.'};
    static const unsigned char kDoubleByteDots[] = {2, 0x81, 0x63};
    const unsigned char* ellipsis = japanese ? kDoubleByteDots : kDots;
    // This can be negative when the width is smaller than the ellipsis; the loop below then stops
    // at its floor of one byte.
    const int16_t room = int16_t(width - palette_text_width(ellipsis));
    // The ellipsis must fit in the field too: at most this many characters stay before it.
    const int32_t keep_at_most = capacity - 1 - ellipsis[0];
    // With a capacity of 64 and three dots, at most 60 bytes stay: 64 less the length byte and the
    // dots.
    auto too_long = [&] {
        return text[0] > 1 && (palette_text_width(text) > room || int32_t(text[0]) > keep_at_most);
    };
    while (too_long()) {
        text[0] = uint8_t(text[0] - 1);
        // When the byte just cut was the second half of a double-byte character, its lead byte
        // goes too; left at the end it would pair with the first byte of the ellipsis.
        if (japanese && text[0] > 0 &&
            get_char_byte_type(reinterpret_cast<const char*>(text + 1), int16_t(text[0] - 1)) == -1)
            text[0] = uint8_t(text[0] - 1);
    }
    // The loop can stop at one byte even where the capacity leaves no room before the ellipsis;
    // that byte is dropped here.
    if (int32_t(text[0]) > keep_at_most) text[0] = uint8_t(keep_at_most > 0 ? keep_at_most : 0);
    std::memcpy(text + 1 + text[0], ellipsis + 1, ellipsis[0]);
    text[0] = uint8_t(text[0] + ellipsis[0]);
    return true;
}

void draw_font_glyph(CPixmap& target, CFont* font, uint16_t c, int32_t size, FixedPoint& pen, uint32_t color,
                     int32_t opacity, int16_t method, bool vertical) {
    if (!font) return;
    GlyphRecord* glyph = font->GetGlyph(c);
    if (!glyph) return;
    if (c != kSpace && c != kReturn) {
        FixedMatrix m;
        // Vertical glyphs are turned by a quarter, and the pen step at the end turns the advance
        // the same way.
        if (vertical)
            m.Set(0, size, -size, 0, pen.h, pen.v);
        else
            m.Set(size, 0, 0, size, pen.h, pen.v);
        const LongRect clip{0, 0, target.width, target.height};
        if (CQueue* head = font->GetGlyphOutline(c)) {
            // The outline is a ring whose head is not a contour itself, so the walk starts after
            // it and ends on coming back to it.
            for (CQueue* n = head->next; n != head; n = n->next) {
                auto* contour = static_cast<CShape*>(n);
                // fill_shape is passed no colour, so colour and opacity are put into the contour
                // first.
                contour->fill_color = color;
                contour->fill_opacity = opacity;
                fill_shape(font->scan_converter, *contour, uint16_t(method), m, target, clip, 0, 0, 0);
            }
        }
        font->ReleaseGlyph(c);
    }
    // Space and CR get here as well: they are not filled but still move the pen.
    const int32_t ah = scaled(size, glyph->metrics[2]), av = scaled(size, glyph->metrics[3]);
    if (vertical) {
        pen.h -= av;
        pen.v += ah;
    } else {
        pen.h += ah;
        pen.v += av;
    }
}

void draw_font_text(CPixmap& target, CFont* font, const char* text, int32_t size, FixedPoint& pen,
                    uint32_t color, int32_t opacity, int16_t method, bool vertical) {
    if (!font || !text) return;
    // Tab stops lie 2.5 sizes apart, rounded to whole pixels: 25 pixels at size 10.
    const int32_t tab = int32_t(std::nearbyint(size / 65536.0 * 2.5)) << 16;
    // DrawChar takes horizontal text of a whole size below 20 pixels on a whole-pixel baseline;
    // other text is filled from its outlines.
    const bool fast = (size & 0xFFFF) == 0 && size < kFastPathLimit && (pen.v & 0xFFFF) == 0 && !vertical;
    const bool japanese = QXIsJapanSystem();
    TQXDynamicString copy;
    prepared_copy(text, &copy, japanese);
    char_reader chars{copy.StrGet(), copy.Length(), japanese};
    const int32_t start = pen.h;
    uint16_t c = 0, before = 0;
    bool first = true;
    while (chars.next(&c)) {
        if (c == kTab) {
            // The next stop is counted from where the text began: at size 10 a pen 30 pixels in
            // goes to 50, and a pen already on a stop goes to the one after. Stops that round to
            // zero at a tiny size are skipped, since the division needs a non-zero step.
            if (tab > 0) {
                const int32_t passed = (pen.h - start) >= 0 ? (pen.h - start) / tab : 0;
                pen.h = start + tab * (passed + 1);
            }
        } else if (c != kReturn && c != kLineFeed) {
            if (!first) pen.h += kerning(font, before, c, size);
            if (fast)
                font->DrawChar(target, c, size, pen, color, opacity, method, nullptr);
            else
                draw_font_glyph(target, font, c, size, pen, color, opacity, method, vertical);
        }
        before = c;
        first = false;
    }
}

void draw_text_into_pixels(pixel_handle buffer, const Rect& area, ConstStringPtr text, int16_t h, int16_t v,
                           uint32_t color) {
    Rect bounds{};
    if (!text || !buffer || !palette_font || !pixel_block_bounds(buffer, &bounds)) return;
    CPixmap map;
    map.DescribePixels(*buffer + kBlockHeader, bounds.right - bounds.left, bounds.bottom - bounds.top, 32);
    char bytes[256];
    std::memcpy(bytes, text + 1, text[0]);
    bytes[text[0]] = 0;
    // Window coordinates become block coordinates: with the area's left at 100, a text at h 112
    // starts in column 12.
    FixedPoint pen{int32_t(h - area.left) << 16, int32_t(v - area.top) << 16};
    draw_font_text(map, palette_font, bytes, kPaletteTextSize, pen, color, kPaletteTextOpacity, 0, false);
}

int16_t slider_label_proc(palette_obj* owner, const Rect* clip, int16_t mode, int16_t h, int16_t,
                          ConstStringPtr label, uint32_t colour) {
    const int16_t width = int16_t(measure_label_text(label, kLabelSmall) >> 16);
    if (!owner) return width;
    const palette_record* p = owner->palette;
    if (!p || !p->window || !p->window->visible || !clip) return 0;
    int16_t box_w = p->width, box_h = p->full_height;
    // The page now shown decides the box. Its compact size counts only while it is compact and
    // that size is above zero.
    if (const palette_state* s = p->current_state) {
        box_w = s->compact && s->compact_width > 0 ? s->compact_width : s->width;
        box_h = s->compact && s->compact_height > 0 ? s->compact_height : s->full_height;
    }
    const Rect box{0, 0, box_h, box_w};
    Rect overlap{};
    if (!rect_intersect(*clip, box, &overlap)) return 0;
    if (mode) {
        const Rect at{owner->extent.top, h, owner->extent.bottom, int16_t(h + width)};
        Rect shown{};
        if (rect_intersect(at, overlap, &shown)) (void)draw_text_in_rect(label, &at, kLabelSmall, 0, colour);
    }
    // The answer tells that the clip meets the shown palette, not that any of the label was drawn.
    return 1;
}

bool typed_slider_value(double x, int16_t value_format, int32_t* out) {
    if (!std::isfinite(x)) return false;
    const double whole = std::trunc(x);
    double v = 0;
    switch (value_format) {
    case 1:
        // Typed in degrees and kept in radians: 180 gives 205887, which is pi in 16.16.
        v = x / 57.29577951308232 * 65536.0 + 0.5;
        break;
    case 2:
        // A diameter, shown as 2 e^v: the value is the logarithm of the radius, half the number typed.
        if (x <= 0) return false;
        v = std::log(x / 2.0) * 65536.0 + 0.5;
        break;
    case 3:
    case 4:
    case 5:
        v = x * 65536.0 + 0.5;
        break;
    case 6:
    case 11:
        // These formats take whole numbers: 2.9 counts as 2.
        v = whole * 65536.0;
        break;
    case 7: {
        // The limit keeps the product with 65536 inside 32 bits. The number is a percentage: 50
        // gives 0x8000, one half.
        if (std::fabs(whole) > 32767) return false;
        *out = fixed_div(int32_t(whole) * 65536, 100 << 16);
        return true;
    }
    case 8:
    case 9:
        if (x <= 0) return false;
        v = std::log(x) * 65536.0 + 0.5;
        break;
    case 10:
        // A percentage on top of one: 25 gives 16384 + 65536, which is 1.25.
        v = std::trunc(whole * 65536.0 / 100.0) + 65536.0;
        break;
    default:
        return false;
    }
    // Casting a double outside the int32_t range is undefined, so such values are refused. The
    // lower bound lies one below the smallest int32_t because the cast cuts off the fraction.
    if (!std::isfinite(v) || v >= 2147483648.0 || v <= -2147483649.0) return false;
    *out = int32_t(v);
    return true;
}

void apply_slider_text(ConstStringPtr text, slider_object* slider) {
    if (!text || !slider || !slider->slider) return;
    // An empty text is not a number here: it would read as 0.
    if (text[0] == 0) return;
    unsigned char buffer[256];
    std::memcpy(buffer, text, size_t(text[0]) + 1);
    double x = 0;
    if (!parse_real_text(buffer, &x, 1.0, 0.0, true)) return;
    int32_t v = 0;
    if (!typed_slider_value(x, slider->value_type, &v)) return;
    set_slider_value_silently(slider->slider, v);
}
