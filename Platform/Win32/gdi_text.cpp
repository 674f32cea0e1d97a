// GDI fonts and text as far as the branded windows need them: fonts made by name and height (found
// through Fontconfig, which may put another family in the place of one it does not have), the default GUI
// font, word-wrapped text drawn into the section of a memory context, and layered windows whose picture is
// mixed over the windows beneath by its per-pixel and constant alpha.
#include "Platform/Win32/win32_internal.h"

#include "Platform/Tollix/tollix_face_cache.h"
#include "Platform/Tollix/tollix_glyph_raster.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace win32 {

namespace {

// Keeps fonts by handle id and text settings by device context, and turns strings and layered
// pictures into pixels. make_font resolves a name to a face once, and select_font stores the
// font's id in the context's text state. DrawTextA reads that state, measures and wraps through
// glyph_run, and mixes glyph coverage into the section that dc_section finds; without a section it
// only measures. UpdateLayeredWindow reads its picture from a section in the same way but stores
// it on the window, to be composed later or at once.
struct font_record {
    LOGFONTA logical{};
    std::string face_used; // the family Fontconfig gave for the face name
    // Null when no face was found; text is then measured by estimate and not drawn.
    TQXFace* face = nullptr;
    // Marks the shared default font, which delete_font refuses to erase.
    bool stock = false;
};
std::map<uint32_t, font_record> g_fonts;
uint32_t g_stock_gui_font = 0;

// These defaults also serve DrawTextA for a context that has no entry yet: no font, black text.
struct text_state {
    uint32_t font = 0;
    int bk_mode = OPAQUE;
    COLORREF text_colour = 0;
};
std::map<uint32_t, text_state> g_text; // by device context

font_record* find_font(HGDIOBJ h) {
    auto it = g_fonts.find(handle_id(h));
    return it == g_fonts.end() ? nullptr : &it->second;
}

// A face that cannot be found does not fail the call: the record is kept without one. The logical
// description stays as requested, so font_object returns what the caller gave and GetTextFaceA the
// family really used.
HFONT make_font(const LOGFONTA& lf, bool stock) {
    font_record f;
    f.logical = lf;
    f.stock = stock;
    TQXFaceInfo info;
    const char* name = lf.lfFaceName[0] ? lf.lfFaceName : "sans-serif";
    if (TQXFaceCache::MatchFamily(name, info)) {
        f.face = TQXFaceCache::OpenFace(info.file.c_str(), info.index);
        f.face_used = info.family;
    }
    const uint32_t id = new_handle_id();
    g_fonts[id] = std::move(f);
    return to_handle<HFONT>(id);
}

// The em size in pixels a logical height asks for: negative is the character height, positive the cell.
float em_pixels(const font_record& f) {
    // A height of -11 gives 11 pixels, 0 gives 12, and 20 gives 16, the em being taken as four
    // fifths of the cell.
    const LONG h = f.logical.lfHeight;
    if (h < 0) return float(-h);
    if (h == 0) return 12.0f;
    return float(h) * 0.8f;
}

} // namespace

bool is_font(HGDIOBJ object) {
    return object && g_fonts.count(handle_id(object)) != 0;
}

// The font is not checked here, as SelectObject has already asked is_font. The first selection
// into a context has no earlier font to return and gives null.
HGDIOBJ select_font(HDC dc, HGDIOBJ font) {
    text_state& t = g_text[handle_id(dc)];
    const uint32_t previous = t.font;
    t.font = handle_id(font);
    return previous ? to_handle<HGDIOBJ>(previous) : nullptr;
}

// Contexts are not searched for the font. One that still holds the erased id finds no record, and
// DrawTextA then falls back to the default GUI font.
bool delete_font(HGDIOBJ object) {
    auto it = g_fonts.find(handle_id(object));
    if (it == g_fonts.end() || it->second.stock) return false;
    g_fonts.erase(it);
    return true;
}

// A null buffer asks for the size needed; a buffer too small gets nothing, not a part.
int font_object(HGDIOBJ object, int size, void* out) {
    font_record* f = find_font(object);
    if (!f) return 0;
    if (!out) return int(sizeof(LOGFONTA));
    if (size < int(sizeof(LOGFONTA))) return 0;
    std::memcpy(out, &f->logical, sizeof(LOGFONTA));
    return int(sizeof(LOGFONTA));
}

void reset_fonts() {
    g_fonts.clear();
    g_text.clear();
    // Cleared with the map, so that GetStockObject makes the default font anew.
    g_stock_gui_font = 0;
}

} // namespace win32

using namespace win32;

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD char_set, DWORD out_precision,
                  DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCSTR face) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = BYTE(italic);
    lf.lfUnderline = BYTE(underline);
    lf.lfStrikeOut = BYTE(strike_out);
    lf.lfCharSet = BYTE(char_set);
    lf.lfOutPrecision = BYTE(out_precision);
    lf.lfClipPrecision = BYTE(clip_precision);
    lf.lfQuality = BYTE(quality);
    lf.lfPitchAndFamily = BYTE(pitch_and_family);
    // The record starts zeroed and its last byte is never written, so a name cut to fit still ends
    // in a zero. A null name stays empty, which make_font reads as sans-serif.
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return make_font(lf, false);
}

HGDIOBJ GetStockObject(int index) {
    if (index != DEFAULT_GUI_FONT) return nullptr;
    if (!g_stock_gui_font || !g_fonts.count(g_stock_gui_font)) {
        // The interface face: Fontconfig's sans-serif family, at 8 points on a 96 dpi screen.
        LOGFONTA lf{};
        // 8 * 96 / 72 is 10.67, rounded to 11; the minus sign makes em_pixels take it as the
        // character height.
        lf.lfHeight = -11;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        TQXFaceInfo info;
        if (TQXFaceCache::MatchPattern("sans-serif", info))
            std::strncpy(lf.lfFaceName, info.family.c_str(), LF_FACESIZE - 1);
        g_stock_gui_font = handle_id(make_font(lf, true));
    }
    return to_handle<HGDIOBJ>(g_stock_gui_font);
}

// The two answers count differently: the size query includes the final zero, the copy does not.
// For a family "Arial" they are 6 and 5, and a 4-byte buffer receives "Ari" and answers 3.
int GetTextFaceA(HDC dc, int size, LPSTR out) {
    auto t = g_text.find(handle_id(dc));
    font_record* f = t == g_text.end() ? nullptr : find_font(to_handle<HGDIOBJ>(t->second.font));
    const std::string name = f ? f->face_used : std::string();
    if (!out || size <= 0) return int(name.size()) + 1;
    const size_t n = std::min(name.size(), size_t(size - 1));
    std::memcpy(out, name.data(), n);
    out[n] = 0;
    return int(n);
}

int SetBkMode(HDC dc, int mode) {
    text_state& t = g_text[handle_id(dc)];
    const int previous = t.bk_mode;
    t.bk_mode = mode;
    return previous;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    text_state& t = g_text[handle_id(dc)];
    const COLORREF previous = t.text_colour;
    t.text_colour = colour;
    return previous;
}

namespace {

struct glyph_run {
    TQXFace* face;
    float pixels;
    bool smooth;
    int advance(unsigned char c) const {
        int32_t a = 0;
        // Advances are in 1/64 pixel, and adding 32 rounds to the nearest whole one: 620 gives 652
        // >> 6 = 10.
        if (face && TQXGlyphRaster::Advance(face, c, pixels, TQXHinting::kHinted, a)) return (a + 32) >> 6;
        return int(pixels / 2);
    }
    // Adds up the same rounded advances by which DrawTextA moves its pen, so the width wrapped to
    // is the width drawn. Changing one without the other would let lines overrun.
    int width(const std::string& s) const {
        int w = 0;
        for (unsigned char c : s)
            w += advance(c);
        return w;
    }
};

// Breaks a text into lines no wider than width where it can: at blanks, and at line breaks always. A word
// wider than the line stands alone on its line.
std::vector<std::string> wrap(const std::string& text, const glyph_run& run, int width) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The test includes the end of the text, so an empty text gives one empty line, and "a"
    // followed by a line break gives "a" and an empty line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string paragraph = text.substr(start, end - start);
        // A break written as carriage return and line feed leaves the return behind; it is dropped
        // before it can be measured or drawn.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        std::string line;
        size_t i = 0;
        while (i < paragraph.size()) {
            size_t j = paragraph.find(' ', i);
            if (j == std::string::npos) j = paragraph.size();
            const std::string word = paragraph.substr(i, j - i);
            const std::string candidate = line.empty() ? word : line + " " + word;
            // If each character is 5 wide and the limit is 40, "one two" (35) fits but "one two
            // six" (55) does not, so "one two" is pushed and "six" starts the next line. The check
            // for an empty line lets an overlong word through.
            if (!line.empty() && run.width(candidate) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            // Just one blank is skipped, so a second one yields an empty word and runs of blanks
            // inside a line are kept.
            i = j + 1;
        }
        lines.push_back(line);
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

} // namespace

int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
    if (!text || !rect) return 0;
    const std::string s = count < 0 ? std::string(text) : std::string(text, size_t(count));
    auto t = g_text.find(handle_id(dc));
    const text_state state = t == g_text.end() ? text_state{} : t->second;
    font_record* f = find_font(to_handle<HGDIOBJ>(state.font));
    if (!f) f = find_font(GetStockObject(DEFAULT_GUI_FONT));
    if (!f) return 0;
    glyph_run run{f->face, em_pixels(*f), f->logical.lfQuality != NONANTIALIASED_QUALITY};
    // Stand-by metrics in 1/64 pixel, 52 up and 12 down for each pixel of the em. At 10 pixels
    // they are 520 and -120, giving an ascent of 9 and a line height of 10.
    int32_t ascender = int32_t(run.pixels) * 52, descender = -int32_t(run.pixels) * 12;
    if (run.face) TQXGlyphRaster::LineMetrics(run.face, run.pixels, TQXHinting::kHinted, ascender, descender);
    const int ascent = (ascender + 63) >> 6, line_height = ((ascender - descender) + 63) >> 6;
    const int width = rect->right - rect->left;
    const std::vector<std::string> lines =
        (format & DT_WORDBREAK) ? wrap(s, run, width) : std::vector<std::string>{s};
    section_view view;
    const bool drawing = dc_section(dc, &view) && run.face;
    const uint32_t cr = GetRValue(state.text_colour), cg = GetGValue(state.text_colour),
                   cb = GetBValue(state.text_colour);
    const int bytes = view.bits_per_pixel / 8;
    int y = rect->top;
    for (const std::string& line : lines) {
        // Lines that would start below the rectangle are neither drawn nor counted. With 12-pixel
        // lines in a height of 30, lines start at 0, 12 and 24, and the answer is at most 36.
        if (y >= rect->bottom) break;
        if (!drawing) {
            y += line_height;
            continue;
        }
        int x = rect->left;
        const int baseline = y + ascent;
        TQXGlyphCoverage g;
        for (unsigned char c : line) {
            if (TQXGlyphRaster::Render(run.face, c, run.pixels, 0, 0, TQXHinting::kHinted, true, g)) {
                for (int gy = 0; gy < g.rows; ++gy) {
                    // The glyph's top is its distance above the baseline: with a baseline at 20
                    // and a top of 9 it starts at row 11. Clipping to both the rectangle and the
                    // section keeps writes inside the pixel buffer.
                    const int py = baseline - g.top + gy;
                    if (py < std::max<LONG>(rect->top, 0) || py >= std::min<LONG>(rect->bottom, view.rows))
                        continue;
                    const int row = view.bottom_up ? view.rows - 1 - py : py;
                    for (int gx = 0; gx < g.width; ++gx) {
                        const int px = x + g.left + gx;
                        if (px < std::max<LONG>(rect->left, 0) ||
                            px >= std::min<LONG>(rect->right, view.width))
                            continue;
                        uint32_t a = g.coverage[size_t(gy) * size_t(g.width) + size_t(gx)];
                        // Without smoothing, coverage is cut at the middle: 127 draws nothing, 128
                        // draws the full colour.
                        if (!run.smooth) a = a >= 128 ? 255 : 0;
                        if (!a) continue;
                        uint8_t* q = view.bits + size_t(row) * view.row_bytes + size_t(px) * size_t(bytes);
                        // Adding 127 rounds the division: colour 200 over 100 at coverage 64 is
                        // (12800 + 19100 + 127) / 255 = 125. The fourth byte of a 32-bit pixel is
                        // left as it was.
                        q[0] = uint8_t((cb * a + q[0] * (255 - a) + 127) / 255);
                        q[1] = uint8_t((cg * a + q[1] * (255 - a) + 127) / 255);
                        q[2] = uint8_t((cr * a + q[2] * (255 - a) + 127) / 255);
                    }
                }
            }
            // The pen moves even when nothing was rendered, so such a character still takes its
            // space.
            x += run.advance(c);
        }
        y += line_height;
    }
    return y - rect->top;
}

BOOL UpdateLayeredWindow(HWND h, HDC, POINT* position, SIZE* size, HDC source, POINT* source_point, COLORREF,
                         BLENDFUNCTION* blend, DWORD flags) {
    window* w = find_live_window(h);
    if (!w || !(w->ex_style & WS_EX_LAYERED) || !(flags & ULW_ALPHA) || !blend ||
        blend->BlendOp != AC_SRC_OVER)
        return FALSE;
    // Resizing comes before the copy because the layered buffer takes its size from the window's
    // rectangle.
    if (size && (size->cx != w->rect.right - w->rect.left || size->cy != w->rect.bottom - w->rect.top))
        SetWindowPos(h, nullptr, 0, 0, int(size->cx), int(size->cy),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (position)
        SetWindowPos(h, nullptr, int(position->x), int(position->y), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The earlier pointer is not relied on after SetWindowPos: the window is looked up again, and
    // the call ends if it is gone.
    if (!(w = find_live_window(h))) return FALSE;
    section_view view;
    // The alpha is read from the fourth byte, so only a 32-bit section will do. A move or resize
    // asked for above has already happened when this refuses.
    if (!source || !dc_section(source, &view) || view.bits_per_pixel != 32) return FALSE;
    const int ww = w->rect.right - w->rect.left, wh = w->rect.bottom - w->rect.top;
    const int sx = source_point ? int(source_point->x) : 0, sy = source_point ? int(source_point->y) : 0;
    // Parts of the window that the section does not reach keep zero, alpha included.
    w->layered.assign(size_t(ww) * size_t(wh), 0);
    const bool per_pixel = (blend->AlphaFormat & AC_SRC_ALPHA) != 0;
    for (int y = 0; y < wh; ++y) {
        const int ry = sy + y;
        if (ry < 0 || ry >= view.rows) continue;
        const int row = view.bottom_up ? view.rows - 1 - ry : ry;
        for (int x = 0; x < ww; ++x) {
            const int rx = sx + x;
            if (rx < 0 || rx >= view.width) continue;
            uint32_t p = 0;
            std::memcpy(&p, view.bits + size_t(row) * view.row_bytes + size_t(rx) * 4, 4);
            // Without per-pixel alpha the top byte is forced opaque: 0x00102030 becomes
            // 0xFF102030.
            w->layered[size_t(y) * size_t(ww) + size_t(x)] = per_pixel ? p : (p | 0xFF000000u);
        }
    }
    w->layered_alpha = blend->SourceConstantAlpha;
    mark_frame_dirty();
    // The new contents show at once, as the system shows them, without waiting for a message loop: the
    // splash screen is updated while start-up runs, before the program pumps any message.
    if (w->style & WS_VISIBLE) compose_and_present();
    return TRUE;
}
