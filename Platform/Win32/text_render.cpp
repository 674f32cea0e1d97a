// The window system's own text (titles, menus): glyphs of the face Fontconfig finds for "sans-serif",
// through the core library's face cache and glyph rasteriser.
// Without a font the text is drawn as plain boxes, one per character, so layout still works.
#include "Platform/Win32/win32_internal.h"

#include "Platform/Tollix/tollix_face_cache.h"
#include "Platform/Tollix/tollix_glyph_raster.h"

#include <algorithm>

namespace win32 {

namespace {
constexpr int pixel_size = 13;

// The face and its rendered glyphs, whose advances are kept in whole pixels; the face itself lives in the
// core library's face cache.
struct font_state {
    bool tried = false;
    TQXFace* face = nullptr;
    int ascent = 11, height = 15;
    std::map<uint32_t, TQXGlyphCoverage> glyphs;
};
font_state g_font;

void load_font() {
    if (g_font.tried) return;
    g_font.tried = true;
    g_font.face = TQXFaceCache::MatchFace("sans-serif");
    int32_t ascender = 0, descender = 0;
    if (!g_font.face ||
        !TQXGlyphRaster::LineMetrics(g_font.face, pixel_size, TQXHinting::kHinted, ascender, descender)) {
        g_font.face = nullptr;
        return;
    }
    g_font.ascent = int(ascender >> 6);
    g_font.height = int((ascender - descender) >> 6);
}

const TQXGlyphCoverage& glyph_of(uint32_t c) {
    auto it = g_font.glyphs.find(c);
    if (it != g_font.glyphs.end()) return it->second;
    TQXGlyphCoverage g;
    if (g_font.face &&
        TQXGlyphRaster::Render(g_font.face, c, pixel_size, 0, 0, TQXHinting::kHinted, true, g)) {
        g.advanceX >>= 6;
    } else {
        g = TQXGlyphCoverage();
        g.advanceX = 7;
        if (!g_font.face && c != ' ') {
            // No font: an outlined box stands for the character.
            g.left = 1;
            g.top = 9;
            g.width = 5;
            g.rows = 9;
            g.coverage.assign(45, 0);
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 5; ++x)
                    if (y == 0 || y == 8 || x == 0 || x == 4) g.coverage[size_t(y) * 5 + size_t(x)] = 255;
        }
    }
    return g_font.glyphs.emplace(c, std::move(g)).first->second;
}

// UTF-8 to code points; bytes that are not UTF-8 are taken as Latin-1.
std::vector<uint32_t> code_points(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        uint8_t b = uint8_t(s[i]);
        int n = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        if (n > 0 && i + size_t(n) < s.size()) {
            uint32_t c = b & (0x3Fu >> n);
            bool ok = true;
            for (int k = 1; k <= n && ok; ++k) {
                uint8_t cont = uint8_t(s[i + size_t(k)]);
                if ((cont & 0xC0) != 0x80)
                    ok = false;
                else
                    c = (c << 6) | (cont & 0x3F);
            }
            if (ok) {
                out.push_back(c);
                i += size_t(n) + 1;
                continue;
            }
        }
        out.push_back(b);
        ++i;
    }
    return out;
}
} // namespace

int text_width(const std::string& s) {
    load_font();
    int w = 0;
    for (uint32_t c : code_points(s))
        w += glyph_of(c).advanceX;
    return w;
}

int text_ascent() {
    load_font();
    return g_font.ascent;
}

int text_height() {
    load_font();
    return g_font.height;
}

// Pixels: top byte, red, green, blue; glyph coverage blends the colour over what is there.
void draw_text(const text_target& t, int x, int baseline, const std::string& s, uint32_t pixel) {
    load_font();
    RECT clip = t.clip;
    clip.left = std::max<LONG>(clip.left, 0);
    clip.top = std::max<LONG>(clip.top, 0);
    clip.right = std::min<LONG>(clip.right, t.width);
    clip.bottom = std::min<LONG>(clip.bottom, t.height);
    uint32_t cr = (pixel >> 16) & 0xFF, cg = (pixel >> 8) & 0xFF, cb = pixel & 0xFF;
    for (uint32_t c : code_points(s)) {
        const TQXGlyphCoverage& g = glyph_of(c);
        for (int gy = 0; gy < g.rows; ++gy) {
            int py = baseline - g.top + gy;
            if (py < clip.top || py >= clip.bottom) continue;
            for (int gx = 0; gx < g.width; ++gx) {
                int px = x + g.left + gx;
                if (px < clip.left || px >= clip.right) continue;
                uint32_t a = g.coverage[size_t(gy) * size_t(g.width) + size_t(gx)];
                if (!a) continue;
                uint32_t& d = t.pixels[size_t(py) * size_t(t.stride) + size_t(px)];
                uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
                dr = (cr * a + dr * (255 - a) + 127) / 255;
                dg = (cg * a + dg * (255 - a) + 127) / 255;
                db = (cb * a + db * (255 - a) + 127) / 255;
                d = (d & 0xFF000000u) | (dr << 16) | (dg << 8) | db;
            }
        }
        x += g.advanceX;
    }
}

} // namespace win32
