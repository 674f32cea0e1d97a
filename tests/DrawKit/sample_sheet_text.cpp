// The sample sheet's text band: the installed DejaVu faces at sizes 8 to 72 pixels drawn through
// CFont::DrawChar, each pair kerned, small sizes from the sub-pixel bitmap cache and the largest from
// their outlines as well; one line shows the same text without kerning beside it.
#include <memory>
#include <string>

#include "DrawKit/fixed_product.h"
#include "DrawKit/font.h"
#include "DrawKit/font_manager.h"
#include "DrawKit/pixmap.h"
#include "DrawKit/scan_converter.h"
#include "Platform/Tollix/tollix_font.h"
#include "sample_sheet.h"

namespace {

constexpr uint32_t kInk = 0x00202020;
constexpr uint32_t kLabelInk = 0x00808080;
constexpr uint32_t kAccent = 0x002050a0;
constexpr int32_t kFull = 0x10000;
constexpr const char* kKerned = "AVAWAY To Wa";
constexpr const char* kPangram = "The quick brown fox jumps over the lazy dog. 0123456789";

struct Writer {
    CPixmap& map;
    const LongRect& clip;
    // Draws text at the pen (baseline), kerning each pair unless told not to; the pen ends after it.
    void text(CFont* font, const char* s, int32_t size_pixels, FixedPoint& pen, uint32_t color,
              bool kern = true) const {
        if (font == nullptr) return;
        const int32_t size = size_pixels << 16;
        uint16_t previous = 0;
        for (; *s != 0; ++s) {
            const auto c = static_cast<uint16_t>(static_cast<unsigned char>(*s));
            if (kern && previous != 0) pen.h += fixed_product(font->GetKerning(previous, c), size);
            font->DrawChar(map, c, size, pen, color, kFull, 0, &clip);
            previous = c;
        }
    }
    // The pen's advance over the text, as text() moves it.
    static int32_t width(CFont* font, const char* s, int32_t size_pixels) {
        if (font == nullptr) return 0;
        const int32_t size = size_pixels << 16;
        int32_t w = 0;
        uint16_t previous = 0;
        for (; *s != 0; ++s) {
            const auto c = static_cast<uint16_t>(static_cast<unsigned char>(*s));
            if (previous != 0) w += fixed_product(font->GetKerning(previous, c), size);
            int32_t metrics[4];
            font->GetGlyphMetrics(c, metrics);
            w += fixed_product(metrics[2], size);
            previous = c;
        }
        return w;
    }
    void label(CFont* font, int32_t size_pixels, int32_t x, int32_t baseline) const {
        const std::string s = std::to_string(size_pixels) + " px";
        FixedPoint pen{x << 16, baseline << 16};
        text(font, s.c_str(), 9, pen, kLabelInk);
    }
};

} // namespace

void draw_text_band(CPixmap& map, const LongRect& area) {
    std::unique_ptr<CScanConverter> converter(new_scan_converter());
    if (converter == nullptr) return;
    FontManager fonts(TFontList::GetFontList(), converter.get());
    CFont* sans = fonts.FindFont(TQXString255("DejaVu Sans"));
    CFont* serif = fonts.FindFont(TQXString255("DejaVu Serif"));
    const Writer w{map, area};

    // Small sizes, one line each: the kerned pair line, then a pangram in the serif face.
    int32_t baseline = area.top + 22;
    for (int32_t size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24}) {
        w.label(sans, size, area.left + 12, baseline);
        FixedPoint pen{(area.left + 60) << 16, baseline << 16};
        w.text(sans, kKerned, size, pen, kInk);
        pen.h += size << 16;
        w.text(serif, kPangram, size, pen, kInk);
        baseline += size + size / 4 + 4;
    }

    // Large sizes down the left; at 36 pixels the same text without kerning follows in another colour.
    baseline += 30;
    const int32_t large_top = baseline;
    for (int32_t size : {30, 36, 48}) {
        w.label(sans, size, area.left + 12, baseline);
        FixedPoint pen{(area.left + 60) << 16, baseline << 16};
        w.text(sans, kKerned, size, pen, kInk);
        if (size == 36) {
            pen.h += 24 << 16;
            w.text(sans, kKerned, size, pen, kAccent, false);
        }
        baseline += size + size / 4;
    }
    // The largest sizes to the right of them, ending 24 pixels short of the band's right edge.
    baseline = large_top + 16;
    for (int32_t size : {60, 72}) {
        CFont* font = size == 72 ? serif : sans;
        const int32_t x = (area.right - 24) - (Writer::width(font, kKerned, size) >> 16);
        w.label(sans, size, x - 44, baseline);
        FixedPoint pen{x << 16, baseline << 16};
        w.text(font, kKerned, size, pen, kInk);
        baseline += size + size / 4;
    }
}
