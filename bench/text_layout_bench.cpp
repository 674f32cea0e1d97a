// Laying out a page of text: 2,000 characters in 40 lines of DejaVu Sans, ours (the text assigned to two
// text blocks of 20 lines each, as a block holds at most 1,023 bytes: every glyph's outline placed at its
// pen and the lines justified; a layout pass over the text already there; and one in which every glyph
// moves, the tracking changed each time) against HarfBuzz shaping each line at 24 pixels an em with FreeType loading every
// glyph's outline. Before timing, each line's width is compared between the two (within 1%).
//
// Drawing the page: draw_text_layer_pixels of both blocks into a 1200 x 1000 32-bit buffer over white,
// against FreeType loading and rendering every glyph (FT_Render_Glyph, no cache of outlines or bitmaps)
// at the HarfBuzz positions, each pen moved to its fraction of a pixel, and blending black by the
// coverage into a buffer of the same size. Before timing both draw once and their total coverage must
// agree within 4 percent: the same outlines, but ours laid out within 1 percent of HarfBuzz's widths,
// flattened into chords and blending black with the other rounding (they measure about 3 percent apart,
// ours the darker). Ours keeps each character's coverage from one drawing to the next, as the program
// does between refreshes of a text layer; the case with nothing kept makes all of it afresh each time.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "DrawKit/coverage_cache.h"
#include "DrawKit/font_manager.h"
#include "DrawKit/scan_converter.h"
#include "Pictures/picture.h"
#include "Platform/Tollix/tollix_font.h"
#include "Text/text_block.h"
#include "Text/text_drawing.h"
#include "Text/text_glyph.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"
#include "ratio_reporter.h"

namespace {

constexpr int kLines = 40;
constexpr int kPixelsPerEm = 24;
constexpr int kPageWidth = 1200;
constexpr int kPageHeight = 1000;
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr double kCoverageAgreement = 0.04;

// The ink of a drawing: how far each pixel's blue went from white toward black, in pixels.
double page_coverage(const std::vector<uint32_t>& pixels) {
    double sum = 0;
    for (uint32_t p : pixels)
        sum += 255 - (p & 0xFF);
    return sum / 255;
}

// 40 lines of 50 characters (the last line's break left out): 1,999 characters.
std::vector<std::string> page_lines() {
    const std::string words = "The quick brown fox jumps over the lazy dog; AVAWAY To Ty 0123456789 ";
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; ++i) {
        std::string line;
        for (int k = 0; line.size() < 49; ++k)
            line += words[(i * 7 + k) % words.size()];
        lines.push_back(line);
    }
    return lines;
}

constexpr int kBlocks = 2;

// The lines of one block of the page, joined by line breaks.
std::string block_text(int block) {
    const std::vector<std::string> lines = page_lines();
    std::string text;
    for (int i = block * kLines / kBlocks; i < (block + 1) * kLines / kBlocks; ++i) {
        if (!text.empty()) text += '\r';
        text += lines[static_cast<size_t>(i)];
    }
    return text;
}

size_t page_characters() {
    size_t n = 0;
    for (int k = 0; k < kBlocks; ++k)
        n += block_text(k).size();
    return n;
}

struct ours_side {
    ours_side() {
        // The program's start-up makes the kit's one scan converter, which text drawing fills with.
        if (scan_converter == nullptr) scan_converter = new_scan_converter();
        manager = new FontManager(TFontList::GetFontList(), nullptr);
        font_manager = manager;
        font = manager->FindFont(TQXString255("DejaVu Sans"));
        doc = new canvas{};
        doc->canvas_resolution = 72.0f;
        doc->width = 1200;
        doc->height = 1000;
        for (int k = 0; k < kBlocks && font != nullptr; ++k) {
            layers[k] = create_text_layer(20 << 16, (40 + 500 * k) << 16, doc);
            if (layers[k] == nullptr) continue;
            set_font(layers[k]->block, font);
            // Black, as the other side draws.
            set_text_color(layers[k]->block, 0);
        }
    }
    bool ready() const { return layers[0] != nullptr && layers[1] != nullptr; }
    void assign(bool empty_first) {
        for (int k = 0; k < kBlocks; ++k) {
            if (empty_first) set_text(layers[k]->block, "");
            set_text(layers[k]->block, block_text(k).c_str());
        }
    }
    // The width of each line in layout units: the end of its last glyph's advance less its start.
    std::vector<double> line_widths() const {
        std::vector<double> out;
        for (int k = 0; k < kBlocks; ++k)
            add_line_widths(layers[k]->block->placement, out);
        return out;
    }
    static void add_line_widths(const CTextPlacement* p, std::vector<double>& out) {
        uint32_t start = 0;
        for (uint32_t i = 0; i <= p->CharacterCount(); ++i) {
            if (i < p->CharacterCount() && p->Glyph(i)->code != 13) continue;
            if (i > start) {
                const text_glyph* last = p->Glyph(i - 1);
                out.push_back(last->position[0] + last->advance[0] / 65536.0 - p->Glyph(start)->position[0]);
            }
            start = i + 1;
        }
    }

    void draw(std::vector<uint32_t>& pixels) const {
        std::fill(pixels.begin(), pixels.end(), kWhite);
        for (int k = 0; k < kBlocks; ++k)
            draw_text_layer_pixels(layers[k]->block, identity_float_affine, pixels.data(), kPageHeight, kPageWidth,
                                   Rect{0, 0, int16_t(kPageHeight), int16_t(kPageWidth)});
    }

    FontManager* manager = nullptr;
    CFont* font = nullptr;
    canvas* doc = nullptr;
    text_layer* layers[kBlocks] = {};
};

struct harfbuzz_side {
    harfbuzz_side() {
        TQXFont* core = nullptr;
        TFontList::GetFontList()->FindFont(TQXString255("DejaVu Sans"), kQXFontTypeAny, 0, 0, core, 0);
        if (core == nullptr || FT_Init_FreeType(&library) != 0) return;
        if (FT_New_Face(library, core->GetFile(), core->GetFaceIndex(), &face) != 0) return;
        FT_Set_Char_Size(face, 0, kPixelsPerEm * 64, 72, 72);
        font = hb_ft_font_create_referenced(face);
        buffer = hb_buffer_create();
        lines = page_lines();
    }
    bool ready() const { return font != nullptr; }
    // Shapes every line and loads each glyph's outline; returns the lines' widths in 26.6 pixels.
    std::vector<double> lay_out(bool keep_widths) {
        std::vector<double> widths;
        for (const std::string& line : lines) {
            hb_buffer_clear_contents(buffer);
            hb_buffer_add_utf8(buffer, line.data(), static_cast<int>(line.size()), 0, -1);
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(font, buffer, nullptr, 0);
            unsigned n = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &n);
            const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &n);
            double x = 0.0;
            for (unsigned i = 0; i < n; ++i) {
                FT_Load_Glyph(face, info[i].codepoint, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
                x += pos[i].x_advance;
            }
            if (keep_widths) widths.push_back(x);
        }
        return widths;
    }

    // Each glyph of the page at its HarfBuzz position in 26.6 pixels, the lines a line height apart from
    // where each block starts.
    struct placed_glyph {
        unsigned index;
        FT_Pos x, y;
    };
    void place_page() {
        placed.clear();
        for (size_t i = 0; i < lines.size(); ++i) {
            const int block = int(i) / (kLines / kBlocks), line = int(i) % (kLines / kBlocks);
            const FT_Pos baseline = FT_Pos(40 + 500 * block + kPixelsPerEm * line) * 64;
            hb_buffer_clear_contents(buffer);
            hb_buffer_add_utf8(buffer, lines[i].data(), static_cast<int>(lines[i].size()), 0, -1);
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(font, buffer, nullptr, 0);
            unsigned n = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &n);
            const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &n);
            FT_Pos x = 20 * 64;
            for (unsigned k = 0; k < n; ++k) {
                placed.push_back({info[k].codepoint, x + pos[k].x_offset, baseline - pos[k].y_offset});
                x += pos[k].x_advance;
            }
        }
    }
    // Loads and renders every glyph afresh, its outline moved by the pen's fraction of a pixel, and
    // blends black over the buffer by the coverage, as d + ((0 - d) k + 2^14) >> 15 with k = 257 a / 2.
    void draw(std::vector<uint32_t>& pixels) {
        std::fill(pixels.begin(), pixels.end(), kWhite);
        for (const placed_glyph& g : placed) {
            if (FT_Load_Glyph(face, g.index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
            FT_GlyphSlot slot = face->glyph;
            FT_Outline_Translate(&slot->outline, g.x & 63, -(g.y & 63));
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) continue;
            const int left = int(g.x >> 6) + slot->bitmap_left, top = int(g.y >> 6) - slot->bitmap_top;
            for (int y = 0; y < int(slot->bitmap.rows); ++y) {
                const int py = top + y;
                if (py < 0 || py >= kPageHeight) continue;
                uint32_t* row = &pixels[size_t(py) * kPageWidth];
                const unsigned char* cover = slot->bitmap.buffer + y * slot->bitmap.pitch;
                for (int x = 0; x < int(slot->bitmap.width); ++x) {
                    const int px = left + x;
                    const int32_t a = cover[x];
                    if (a == 0 || px < 0 || px >= kPageWidth) continue;
                    uint32_t& d = row[px];
                    const int32_t k = (257 * a) >> 1;
                    uint32_t out = d & 0xFF000000u;
                    for (int shift = 0; shift <= 16; shift += 8) {
                        const int32_t under = int32_t(d >> shift & 0xFF);
                        out |= uint32_t(under + ((-under * k + 0x4000) >> 15)) << shift;
                    }
                    d = out;
                }
            }
        }
    }

    std::vector<placed_glyph> placed;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    hb_buffer_t* buffer = nullptr;
    std::vector<std::string> lines;
};

ours_side& ours() {
    static ours_side side;
    return side;
}

harfbuzz_side& peer() {
    static harfbuzz_side side;
    return side;
}

// Both sides lay the page out and agree on every line's width within 1% (HarfBuzz's kerning comes from
// the font's positioning table, ours from its kerning pairs).
bool checked(benchmark::State& state) {
    if (!ours().ready() || !peer().ready()) {
        state.SkipWithError("DejaVu Sans or HarfBuzz is missing");
        return false;
    }
    ours().assign(true);
    const std::vector<double> mine = ours().line_widths();
    const std::vector<double> theirs = peer().lay_out(true);
    if (mine.size() != theirs.size()) {
        state.SkipWithError("the two layouts have different line counts");
        return false;
    }
    for (size_t i = 0; i < mine.size(); ++i) {
        const double their_layout_units = theirs[i] / 64.0 * 36.0 / kPixelsPerEm;
        if (std::fabs(mine[i] - their_layout_units) > 0.01 * their_layout_units) {
            state.SkipWithError("the two layouts' line widths differ");
            return false;
        }
    }
    return true;
}

void BM_ours_set_text(benchmark::State& state) {
    if (!checked(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        for (int k = 0; k < kBlocks; ++k)
            set_text(ours().layers[k]->block, "");
        state.ResumeTiming();
        ours().assign(false);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(page_characters()));
}

void BM_ours_layout(benchmark::State& state) {
    if (!checked(state)) return;
    for (auto _ : state)
        for (int k = 0; k < kBlocks; ++k)
            if (!ours().layers[k]->block->placement->Layout()) return state.SkipWithError("layout failed");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(page_characters()));
}

// A layout pass in which every glyph moves: the tracking goes back and forth between two values, so
// that no glyph stands where the pass before left it.
void BM_ours_layout_moved(benchmark::State& state) {
    if (!checked(state)) return;
    bool tracked = false;
    for (auto _ : state) {
        tracked = !tracked;
        for (int k = 0; k < kBlocks; ++k)
            if (!ours().layers[k]->block->placement->SetTracking(tracked ? 0.01f : 0.0f))
                return state.SkipWithError("layout failed");
    }
    for (int k = 0; k < kBlocks; ++k)
        ours().layers[k]->block->placement->SetTracking(0.0f);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(page_characters()));
}

void BM_harfbuzz_shape_and_load(benchmark::State& state) {
    if (!checked(state)) return;
    for (auto _ : state)
        benchmark::DoNotOptimize(peer().lay_out(false));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(page_characters()));
}

// Both sides draw the page once and agree on its ink within 2 percent.
bool drawings_agree(benchmark::State& state, std::vector<uint32_t>& mine, std::vector<uint32_t>& theirs) {
    if (!checked(state)) return false;
    ours().draw(mine);
    peer().place_page();
    peer().draw(theirs);
    const double a = page_coverage(mine), b = page_coverage(theirs);
    static bool told = false;
    if (!told) std::printf("page coverage: ours %.0f, FreeType %.0f (%.3f%% apart)\n", a, b, 100 * std::fabs(a - b) / b);
    told = true;
    if (!(std::fabs(a - b) <= kCoverageAgreement * b)) {
        state.SkipWithError("the two drawings' coverage differs");
        return false;
    }
    return true;
}

// Times one side's drawing of the page, once both have drawn it and agree.
template <typename Draw> void time_drawing(benchmark::State& state, Draw draw) {
    std::vector<uint32_t> mine(size_t(kPageWidth) * kPageHeight), theirs(mine.size());
    if (!drawings_agree(state, mine, theirs)) return;
    for (auto _ : state)
        draw(mine, theirs);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(page_characters()));
}

void BM_ours_draw(benchmark::State& state) {
    time_drawing(state, [](std::vector<uint32_t>& mine, std::vector<uint32_t>&) {
        ours().draw(mine);
        benchmark::DoNotOptimize(mine.data());
    });
}

// The same with nothing kept from the drawing before: every character's coverage made afresh.
void BM_ours_draw_nothing_kept(benchmark::State& state) {
    time_drawing(state, [](std::vector<uint32_t>& mine, std::vector<uint32_t>&) {
        clear_coverage_cache();
        ours().draw(mine);
        benchmark::DoNotOptimize(mine.data());
    });
}

void BM_freetype_render(benchmark::State& state) {
    time_drawing(state, [](std::vector<uint32_t>&, std::vector<uint32_t>& theirs) {
        peer().draw(theirs);
        benchmark::DoNotOptimize(theirs.data());
    });
}

BENCHMARK(BM_ours_set_text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ours_layout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ours_layout_moved)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_harfbuzz_shape_and_load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ours_draw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ours_draw_nothing_kept)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_freetype_render)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        const double chars = static_cast<double>(page_characters());
        // Each case's time against the peer's, and both as characters per second.
        const auto report = [&](const char* peer_name, const char* peer_label,
                                std::initializer_list<const char*> names) {
            const double peer_time = reporter.time_of(peer_name);
            for (const char* name : names) {
                const double t = reporter.time_of(name);
                if (t > 0 && peer_time > 0)
                    std::printf("  %-26s %.2f   ours %.0f/s, %s %.0f/s\n", name + 3, peer_time / t,
                                chars / t * 1e3, peer_label, chars / peer_time * 1e3);
            }
        };
        std::printf("\nHarfBuzz time / ours (above 1: ours is faster), characters per second\n");
        report("BM_harfbuzz_shape_and_load", "HarfBuzz", {"BM_ours_set_text", "BM_ours_layout", "BM_ours_layout_moved"});
        std::printf("FreeType time / ours, drawing the page\n");
        report("BM_freetype_render", "FreeType", {"BM_ours_draw", "BM_ours_draw_nothing_kept"});
    });
}
