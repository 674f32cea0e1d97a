// Palette text: a 40-character label at 10 pixels drawn with draw_font_text into a 32-bit map (the
// kit's glyph bitmap cache), beside FreeType rendering and blending the same text with the same face in
// the same run.
#include <benchmark/benchmark.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>
#include <vector>

#include "DrawKit/font.h"
#include "DrawKit/font_manager.h"
#include "DrawKit/pixmap.h"
#include "DrawKit/scan_converter.h"
#include "Palettes/palette_text.h"
#include "Platform/Tollix/tollix_font.h"
#include "Platform/Tollix/tollix_string.h"

namespace {

const char kLabel[] = "Brush Opacity and Grain: 42 of 100 pixel";
static_assert(sizeof kLabel - 1 == 40, "a 40-character label");

CFont* label_font() {
    static CFont* font = [] {
        if (scan_converter == nullptr) scan_converter = new_scan_converter();
        if (font_manager == nullptr) font_manager = new FontManager(TFontList::GetFontList(), scan_converter);
        font_manager->BuildFontList();
        return font_manager->FindFont(TQXString255("sans-serif"));
    }();
    return font;
}

void BM_DrawFontTextLabel(benchmark::State& state) {
    CFont* font = label_font();
    if (!font) {
        state.SkipWithError("no font");
        return;
    }
    CPixmap map{LongRect{0, 0, 320, 20}, kPixelDepth32};
    for (auto _ : state) {
        FixedPoint pen{2 << 16, 14 << 16};
        draw_font_text(map, font, kLabel, kPaletteTextSize, pen, 0x202020, 0x10000, 0, false);
        benchmark::DoNotOptimize(map.data);
    }
}
BENCHMARK(BM_DrawFontTextLabel);

// The file of the face Fontconfig gives for the family.
std::string face_file(const char* family) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

void BM_FreeTypeLabel(benchmark::State& state) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    const std::string file = face_file("sans-serif");
    if (FT_Init_FreeType(&library) || file.empty() || FT_New_Face(library, file.c_str(), 0, &face)) {
        state.SkipWithError("no FreeType face");
        if (library) FT_Done_FreeType(library);
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, 10);
    std::vector<uint32_t> pixels(320 * 20, 0xFFFFFF);
    for (auto _ : state) {
        int pen = 2;
        for (const char* c = kLabel; *c; ++c) {
            if (FT_Load_Char(face, FT_ULong(uint8_t(*c)), FT_LOAD_RENDER)) continue;
            const FT_GlyphSlot g = face->glyph;
            for (unsigned row = 0; row < g->bitmap.rows; ++row) {
                const int y = 14 - g->bitmap_top + int(row);
                if (y < 0 || y >= 20) continue;
                for (unsigned col = 0; col < g->bitmap.width; ++col) {
                    const int x = pen + g->bitmap_left + int(col);
                    if (x < 0 || x >= 320) continue;
                    const uint32_t a = g->bitmap.buffer[row * unsigned(g->bitmap.pitch) + col];
                    uint32_t& d = pixels[size_t(y) * 320 + size_t(x)];
                    uint32_t out = 0;
                    for (int shift = 0; shift <= 16; shift += 8) {
                        const uint32_t under = d >> shift & 0xFF, over = 0x20;
                        out |= ((under * (255 - a) + over * a + 127) / 255) << shift;
                    }
                    d = out;
                }
            }
            pen += int(g->advance.x >> 6);
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeLabel);

} // namespace

BENCHMARK_MAIN();
