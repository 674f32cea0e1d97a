// Palette text: a 40-character label at 10 pixels drawn with draw_font_text into a 32-bit map (the kit's
// glyph bitmap cache), beside FreeType drawing the same text with the same face in the same run, its
// glyph bitmaps kept after first use and blended as the kit blends them.
//
// FreeType's side does the kit's work its own way: the pen advances by each glyph's unhinted advance and
// kerning in 16.16 pixels, is rounded to an eighth of a pixel (the kit's pen phases at 10 pixels), and
// each (character, phase) is rendered once from the unhinted outline moved by its phase, then kept; each
// covered pixel's colour channels move toward the text colour by its coverage, halves up, the top byte
// kept. Before timing both draw the label once over white and every pixel is compared: both give exact
// area coverage of the same unhinted outlines at the same pen phases, but the kit's flattener turns the
// curves into chords first, which at 10 pixels moves a curved edge's pixels by up to kEdgeTolerance
// levels (straight edges agree within a level or two). Prints the ratio FreeType time / kit time.
#include <benchmark/benchmark.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "DrawKit/font.h"
#include "DrawKit/font_manager.h"
#include "DrawKit/pixmap.h"
#include "DrawKit/scan_converter.h"
#include "Palettes/palette_text.h"
#include "Platform/Tollix/tollix_font.h"
#include "Platform/Tollix/tollix_string.h"
#include "ratio_reporter.h"

namespace {

const char kLabel[] = "Brush Opacity and Grain: 42 of 100 pixel";
static_assert(sizeof kLabel - 1 == 40, "a 40-character label");
constexpr int kWidth = 320, kHeight = 20, kPenLeft = 2, kBaseline = 14;
constexpr uint32_t kTextColor = 0x202020, kWhite = 0x00FFFFFF;
constexpr int kPhases = 8;         // pen phases per pixel at 10 pixels
constexpr int kEdgeTolerance = 16; // levels by which one channel of a pixel may differ

CFont* label_font() {
    static CFont* font = [] {
        if (scan_converter == nullptr) scan_converter = new_scan_converter();
        if (font_manager == nullptr) font_manager = new FontManager(TFontList::GetFontList(), scan_converter);
        font_manager->BuildFontList();
        return font_manager->FindFont(TQXString255("sans-serif"));
    }();
    return font;
}

struct kit_label {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kWidth) * kHeight, kWhite);
    CPixmap map;
    kit_label() { map.DescribePixels(pixels.data(), kWidth, kHeight, 32); }
    void draw(CFont* font) {
        FixedPoint pen{kPenLeft << 16, kBaseline << 16};
        draw_font_text(map, font, kLabel, kPaletteTextSize, pen, kTextColor, 0x10000, 0, false);
    }
};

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

// FreeType's label: glyph indices, advances and bitmaps kept after first use.
class freetype_label {
  public:
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kWidth) * kHeight, kWhite);

    freetype_label() {
        const std::string file = face_file("sans-serif");
        if (FT_Init_FreeType(&library_) != 0) return;
        if (file.empty() || FT_New_Face(library_, file.c_str(), 0, &face_) != 0) {
            face_ = nullptr;
            return;
        }
        FT_Set_Pixel_Sizes(face_, 0, 10);
        // 16.16 pixels per font unit.
        unit_ = 10.0 * 65536.0 / face_->units_per_EM;
    }
    ~freetype_label() {
        for (auto& phases : bitmaps_)
            for (glyph_bitmap& b : phases)
                delete[] b.coverage;
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    bool ready() const { return face_ != nullptr; }

    void draw() {
        int32_t pen = kPenLeft << 16;
        FT_UInt before = 0;
        for (const char* c = kLabel; *c; ++c) {
            const glyph_entry& g = entry(uint8_t(*c));
            if (before != 0 && FT_HAS_KERNING(face_)) {
                FT_Vector k{0, 0};
                if (FT_Get_Kerning(face_, before, g.index, FT_KERNING_UNSCALED, &k) == 0)
                    pen += int32_t(std::lrint(double(k.x) * unit_));
            }
            before = g.index;
            if (*c != ' ') {
                const int32_t q = int32_t((int64_t(pen) * kPhases + 0x8000) >> 16);
                const glyph_bitmap& b = bitmap(uint8_t(*c), g.index, q & (kPhases - 1));
                blend(b, q / kPhases + b.left, kBaseline - b.top);
            }
            pen += g.advance;
        }
    }

  private:
    struct glyph_entry {
        bool known = false;
        FT_UInt index = 0;
        int32_t advance = 0; // 16.16 pixels
    };
    struct glyph_bitmap {
        bool rendered = false;
        int left = 0, top = 0, width = 0, rows = 0;
        uint8_t* coverage = nullptr;
    };

    const glyph_entry& entry(uint8_t c) {
        glyph_entry& e = entries_[c];
        if (!e.known) {
            e.known = true;
            e.index = FT_Get_Char_Index(face_, c);
            if (FT_Load_Glyph(face_, e.index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0)
                e.advance = int32_t(std::lrint(double(face_->glyph->advance.x) * unit_));
        }
        return e;
    }

    const glyph_bitmap& bitmap(uint8_t c, FT_UInt index, int phase) {
        glyph_bitmap& b = bitmaps_[c][size_t(phase)];
        if (b.rendered) return b;
        b.rendered = true;
        if (FT_Load_Glyph(face_, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return b;
        FT_GlyphSlot slot = face_->glyph;
        FT_Outline_Translate(&slot->outline, phase * 64 / kPhases, 0);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return b;
        b.left = slot->bitmap_left;
        b.top = slot->bitmap_top;
        b.width = int(slot->bitmap.width);
        b.rows = int(slot->bitmap.rows);
        b.coverage = new uint8_t[size_t(b.width) * size_t(b.rows)];
        for (int y = 0; y < b.rows; ++y)
            for (int x = 0; x < b.width; ++x)
                b.coverage[y * b.width + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
        return b;
    }

    // The kit's blend of the text colour by coverage a: colour channels d + ((x - d) k + 2^14) >> 15 with
    // k = 257 a / 2, the top byte kept; full coverage takes the colour whole.
    void blend(const glyph_bitmap& b, int left, int top) {
        for (int y = 0; y < b.rows; ++y) {
            const int py = top + y;
            if (py < 0 || py >= kHeight) continue;
            uint32_t* row = &pixels[size_t(py) * kWidth];
            const uint8_t* cover = b.coverage + y * b.width;
            for (int x = 0; x < b.width; ++x) {
                const int px = left + x;
                const uint32_t a = cover[x];
                if (a == 0 || px < 0 || px >= kWidth) continue;
                uint32_t& d = row[px];
                if (a == 255) {
                    d = (kTextColor & 0xFFFFFF) | (d & 0xFF000000u);
                    continue;
                }
                const int32_t k = int32_t(257 * a) >> 1;
                uint32_t out = d & 0xFF000000u;
                for (int shift = 0; shift <= 16; shift += 8) {
                    const int32_t under = int32_t(d >> shift & 0xFF),
                                  over = int32_t(kTextColor >> shift & 0xFF);
                    out |= uint32_t(under + (((over - under) * k + 0x4000) >> 15)) << shift;
                }
                d = out;
            }
        }
    }

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    double unit_ = 0;
    std::array<glyph_entry, 256> entries_{};
    std::array<std::array<glyph_bitmap, kPhases>, 256> bitmaps_{};
};

// Both draw the label once over white; every channel of every pixel must agree within kEdgeTolerance.
bool labels_agree(std::string& why, int& worst) {
    CFont* font = label_font();
    freetype_label peer;
    if (!font || !peer.ready()) {
        why = "no font";
        return false;
    }
    kit_label kit;
    kit.draw(font);
    peer.draw();
    int worst_x = 0, worst_y = 0, inked = 0;
    worst = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t a = kit.pixels[size_t(y) * kWidth + size_t(x)];
            const uint32_t b = peer.pixels[size_t(y) * kWidth + size_t(x)];
            inked += a != kWhite;
            for (int shift = 0; shift < 32; shift += 8) {
                const int d = std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF));
                if (d > worst) {
                    worst = d;
                    worst_x = x;
                    worst_y = y;
                }
            }
        }
    if (worst > kEdgeTolerance || inked == 0) {
        char text[160];
        std::snprintf(text, sizeof text, "labels differ by %d levels at %d, %d (%d pixels inked)", worst,
                      worst_x, worst_y, inked);
        why = text;
        return false;
    }
    return true;
}

void BM_DrawFontTextLabel(benchmark::State& state) {
    std::string why;
    int worst = 0;
    if (!labels_agree(why, worst)) return state.SkipWithError(why.c_str());
    state.counters["worst_level_difference"] = worst;
    CFont* font = label_font();
    kit_label kit;
    for (auto _ : state) {
        kit.draw(font);
        benchmark::DoNotOptimize(kit.pixels.data());
    }
}
BENCHMARK(BM_DrawFontTextLabel);

void BM_FreeTypeCachedLabel(benchmark::State& state) {
    std::string why;
    int worst = 0;
    if (!labels_agree(why, worst)) return state.SkipWithError(why.c_str());
    freetype_label peer;
    for (auto _ : state) {
        peer.draw();
        benchmark::DoNotOptimize(peer.pixels.data());
    }
}
BENCHMARK(BM_FreeTypeCachedLabel);

} // namespace

int main(int argc, char** argv) {
    return run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& r) {
        const double kit = r.time_of("BM_DrawFontTextLabel"), peer = r.time_of("BM_FreeTypeCachedLabel");
        if (kit > 0 && peer > 0)
            std::printf("\nFreeType time / kit time (above 1: the kit is faster)  %.2f\n", peer / kit);
    });
}
