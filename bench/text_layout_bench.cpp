// Laying out a page of text: 2,000 characters in 40 lines of DejaVu Sans, ours (the text assigned to two
// text blocks of 20 lines each, as a block holds at most 1,023 bytes: every glyph's outline placed at its
// pen and the lines justified; a layout pass over the text already there; and one in which every glyph
// moves, the tracking changed each time) against HarfBuzz shaping each line at 24 pixels an em, the
// outlines already kept as ours keeps them. Before timing, each line's width in ems is compared between
// the two (within 1%) and the bench says how far the two kernings put the page apart: HarfBuzz takes its
// kerning from the font's positioning table, ours from its kerning pairs. Ours draws at the em its text
// size gives (about 24.5 pixels), so FreeType's drawing face is sized to that em.
//
// Drawing the page: draw_text_layer_pixels of both blocks into a 1200 x 1000 32-bit buffer over white,
// against FreeType drawing every glyph at the same pens as ours (our layout's advances on both sides),
// each pen to 1/64 of a pixel, blending black by the coverage as d + ((0 - d) k + 2^14) >> 15 with
// k = 257 a / 2. The first drawing: ours with no kept coverage, FreeType with its outlines kept,
// FT_Outline_Render straight into the page through direct spans. The redraw: ours keeping each
// character's coverage from one drawing to the next, as the program does between refreshes of a text
// layer, FreeType keeping a bitmap per glyph and fraction of a pixel. Before timing, the pages are
// compared pixel by pixel (ours flattens curves into chords: a few levels apart at the edges of the ink).
//
// Opening a text: the page assigned and drawn once with nothing kept, against HarfBuzz shaping it and
// FreeType drawing it with its outlines kept, so that what the assignment leaves to the first drawing
// shows.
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
#include <unordered_map>
#include <utility>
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
constexpr double kCoverageAgreement = 0.01;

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

// The same lines of a block in the other order.
std::string reversed_block_text(int block) {
    const std::vector<std::string> lines = page_lines();
    std::string text;
    for (int i = (block + 1) * kLines / kBlocks - 1; i >= block * kLines / kBlocks; --i) {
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
            set_text(layers[k]->block, texts[k].c_str());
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

    // Each drawn glyph's character and pen in page pixels, as the drawing maps it.
    std::vector<std::pair<unsigned, float_point>> pens() const {
        std::vector<std::pair<unsigned, float_point>> out;
        for (int k = 0; k < kBlocks; ++k) {
            const CTextPlacement* p = layers[k]->block->placement;
            for (uint32_t i = 0; i < p->CharacterCount(); ++i) {
                const text_glyph* g = p->Glyph(i);
                if (g->code == 13) continue;
                float anchor[2], pen[2];
                glyph_anchor(g, anchor);
                p->MapPoint(g->position, pen, anchor);
                out.push_back({unsigned(g->code), float_point{pen[0], pen[1]}});
            }
        }
        return out;
    }

    // Pixels to an em as the drawing maps the layout: the first line's pens across its layout width.
    double em_pixels() const {
        const CTextPlacement* p = layers[0]->block->placement;
        const text_glyph* first = p->Glyph(0);
        const text_glyph* last = p->Glyph(1);
        float anchor[2], a[2], b[2];
        glyph_anchor(first, anchor);
        p->MapPoint(first->position, a, anchor);
        glyph_anchor(last, anchor);
        p->MapPoint(last->position, b, anchor);
        return (b[0] - a[0]) / (last->position[0] - first->position[0]) * 36.0;
    }

    void draw(std::vector<uint32_t>& pixels) const {
        std::fill(pixels.begin(), pixels.end(), kWhite);
        for (int k = 0; k < kBlocks; ++k)
            draw_text_layer_pixels(layers[k]->block, identity_float_affine, pixels.data(), kPageHeight,
                                   kPageWidth, Rect{0, 0, int16_t(kPageHeight), int16_t(kPageWidth)});
    }

    // Made once, as the other side's lines are: only the assignment is timed.
    const std::string texts[kBlocks] = {block_text(0), block_text(1)};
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

    // The glyph's outline, loaded once and kept; null when the font has none for it.
    const FT_Outline* outline(unsigned index) {
        auto it = outlines.find(index);
        if (it != outlines.end()) return it->second.n_points > 0 ? &it->second : nullptr;
        FT_Outline kept{};
        if (FT_Load_Glyph(draw_face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
            draw_face->glyph->format == FT_GLYPH_FORMAT_OUTLINE &&
            FT_Outline_New(library, draw_face->glyph->outline.n_points, draw_face->glyph->outline.n_contours,
                           &kept) == 0)
            FT_Outline_Copy(&draw_face->glyph->outline, &kept);
        it = outlines.emplace(index, kept).first;
        return kept.n_points > 0 ? &it->second : nullptr;
    }

    // Shapes every line; returns the lines' widths in 26.6 pixels.
    std::vector<double> lay_out(bool keep_widths) {
        std::vector<double> widths;
        for (const std::string& line : lines) {
            hb_buffer_clear_contents(buffer);
            hb_buffer_add_utf8(buffer, line.data(), static_cast<int>(line.size()), 0, -1);
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(font, buffer, nullptr, 0);
            unsigned n = 0;
            const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &n);
            double x = 0.0;
            for (unsigned i = 0; i < n; ++i)
                x += pos[i].x_advance;
            if (keep_widths) widths.push_back(x);
        }
        return widths;
    }

    // Each glyph of the page at the pen ours put it at, in 26.6 pixels from the page's top left.
    struct placed_glyph {
        unsigned index;
        FT_Pos x, y;
    };
    // The drawing face is sized to the em ours draws at, which need not be the shaping's.
    void place_page(const std::vector<std::pair<unsigned, float_point>>& pens, double em) {
        if (draw_face == nullptr) {
            TQXFont* core = nullptr;
            TFontList::GetFontList()->FindFont(TQXString255("DejaVu Sans"), kQXFontTypeAny, 0, 0, core, 0);
            if (core == nullptr ||
                FT_New_Face(library, core->GetFile(), core->GetFaceIndex(), &draw_face) != 0)
                return;
            FT_Set_Char_Size(draw_face, 0, FT_F26Dot6(std::lround(em * 64.0)), 72, 72);
        }
        placed.clear();
        for (const auto& [code, pen] : pens)
            placed.push_back({FT_Get_Char_Index(draw_face, code), FT_Pos(std::lround(pen.x * 64.0f)),
                              FT_Pos(std::lround(pen.y * 64.0f))});
        for (const placed_glyph& g : placed)
            outline(g.index);
    }

    static void blend(uint32_t& d, int32_t a) {
        const int32_t k = (257 * a) >> 1;
        uint32_t out = d & 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int32_t under = int32_t(d >> shift & 0xFF);
            out |= uint32_t(under + ((-under * k + 0x4000) >> 15)) << shift;
        }
        d = out;
    }
    // FreeType's rows count up from the page's bottom.
    static void blend_spans(int y, int count, const FT_Span* spans, void* user) {
        uint32_t* row = static_cast<uint32_t*>(user) + size_t(kPageHeight - 1 - y) * kPageWidth;
        for (int i = 0; i < count; ++i)
            for (int x = spans[i].x; x < spans[i].x + spans[i].len; ++x)
                blend(row[x], spans[i].coverage);
    }

    // The first drawing: every kept outline moved to its pen and rendered straight into the page.
    void draw(std::vector<uint32_t>& pixels) {
        std::fill(pixels.begin(), pixels.end(), kWhite);
        FT_Raster_Params params{};
        params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
        params.gray_spans = blend_spans;
        params.user = pixels.data();
        params.clip_box = {0, 0, kPageWidth, kPageHeight}; // its right and bottom are exclusive
        for (const placed_glyph& g : placed) {
            auto* o = const_cast<FT_Outline*>(outline(g.index));
            if (o == nullptr) continue;
            const FT_Pos dx = g.x, dy = FT_Pos(kPageHeight) * 64 - g.y;
            FT_Outline_Translate(o, dx, dy);
            FT_Outline_Render(library, o, &params);
            FT_Outline_Translate(o, -dx, -dy);
        }
    }

    // A glyph's coverage at one fraction of a pixel, kept from the drawing before.
    struct bitmap {
        int left = 0, top = 0, width = 0, rows = 0; // top: rows above the baseline
        std::vector<unsigned char> cover;
    };
    // Renders a kept outline, moved by the pen's fraction of a pixel, into b.
    void render(unsigned index, FT_Pos fx, FT_Pos fy, bitmap& b) {
        b.width = b.rows = 0;
        auto* o = const_cast<FT_Outline*>(outline(index));
        if (o == nullptr) return;
        FT_Outline_Translate(o, fx, -fy);
        FT_BBox box;
        FT_Outline_Get_CBox(o, &box);
        b.left = int(box.xMin >> 6);
        b.top = int((box.yMax + 63) >> 6);
        b.width = int((box.xMax + 63) >> 6) - b.left;
        b.rows = b.top - int(box.yMin >> 6);
        b.cover.assign(size_t(b.width) * size_t(b.rows), 0);
        FT_Bitmap target{};
        target.rows = unsigned(b.rows);
        target.width = unsigned(b.width);
        target.pitch = b.width;
        target.buffer = b.cover.data();
        target.num_grays = 256;
        target.pixel_mode = FT_PIXEL_MODE_GRAY;
        FT_Outline_Translate(o, -b.left * 64, -(b.top - b.rows) * 64);
        if (b.width > 0 && b.rows > 0) FT_Outline_Get_Bitmap(library, o, &target);
        FT_Outline_Translate(o, b.left * 64 - fx, (b.top - b.rows) * 64 + fy);
    }
    const bitmap& bitmap_of(unsigned index, FT_Pos fx, FT_Pos fy) {
        const uint64_t key = uint64_t(index) << 12 | uint64_t(fx) << 6 | uint64_t(fy);
        auto it = bitmaps.find(key);
        if (it != bitmaps.end()) return it->second;
        bitmap b;
        render(index, fx, fy, b);
        return bitmaps.emplace(key, std::move(b)).first->second;
    }
    static void blit(std::vector<uint32_t>& pixels, const placed_glyph& g, const bitmap& b) {
        const int left = int(g.x >> 6) + b.left, top = int(g.y >> 6) - b.top;
        for (int y = 0; y < b.rows; ++y) {
            const int py = top + y;
            if (py < 0 || py >= kPageHeight) continue;
            uint32_t* row = &pixels[size_t(py) * kPageWidth];
            const unsigned char* cover = &b.cover[size_t(y) * size_t(b.width)];
            for (int x = 0; x < b.width; ++x) {
                const int px = left + x;
                if (cover[x] != 0 && px >= 0 && px < kPageWidth) blend(row[px], cover[x]);
            }
        }
    }
    // The first drawing the other common way: each kept outline rendered into a bitmap, then blended.
    void draw_through_bitmaps(std::vector<uint32_t>& pixels) {
        std::fill(pixels.begin(), pixels.end(), kWhite);
        for (const placed_glyph& g : placed) {
            render(g.index, g.x & 63, g.y & 63, scratch);
            blit(pixels, g, scratch);
        }
    }
    // The redraw: each glyph's kept bitmap blended at its pen.
    void redraw(std::vector<uint32_t>& pixels) {
        std::fill(pixels.begin(), pixels.end(), kWhite);
        for (const placed_glyph& g : placed)
            blit(pixels, g, bitmap_of(g.index, g.x & 63, g.y & 63));
    }

    bitmap scratch;
    std::vector<placed_glyph> placed;
    std::unordered_map<unsigned, FT_Outline> outlines;
    std::unordered_map<uint64_t, bitmap> bitmaps;
    FT_Library library = nullptr;
    FT_Face face = nullptr, draw_face = nullptr;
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

// Both sides lay the page out and agree on every line's width within 1%; the bench says how far apart
// the two kernings put the lines.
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
    double widest = 0, sum_mine = 0, sum_theirs = 0;
    for (size_t i = 0; i < mine.size(); ++i) {
        const double their_layout_units = theirs[i] / 64.0 * 36.0 / kPixelsPerEm;
        const double apart = (mine[i] - their_layout_units) / their_layout_units;
        if (std::fabs(apart) > std::fabs(widest)) widest = apart;
        sum_mine += mine[i];
        sum_theirs += their_layout_units;
        if (std::fabs(apart) > 0.01) {
            state.SkipWithError("the two layouts' line widths differ");
            return false;
        }
    }
    static bool told = false;
    if (!told)
        std::printf(
            "kerning: our lines %+.2f%% of HarfBuzz's in all, %+.2f%% the furthest line; the drawing rows "
            "draw both sides at our pens\n",
            100 * (sum_mine - sum_theirs) / sum_theirs, 100 * widest);
    told = true;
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

// The page assigned over another page of the same length (its lines in the other order): the old
// text goes before the new one is laid out, as when a text is replaced.
void BM_ours_set_text_replacing(benchmark::State& state) {
    if (!checked(state)) return;
    const std::string others[kBlocks] = {reversed_block_text(0), reversed_block_text(1)};
    bool other = false;
    for (auto _ : state) {
        other = !other;
        for (int k = 0; k < kBlocks; ++k)
            set_text(ours().layers[k]->block, other ? others[k].c_str() : ours().texts[k].c_str());
    }
    ours().assign(false);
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

void BM_harfbuzz_shape(benchmark::State& state) {
    if (!checked(state)) return;
    for (auto _ : state)
        benchmark::DoNotOptimize(peer().lay_out(false));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(page_characters()));
}

bool ready_to_draw = false;

// How far a pixel's channels may lie apart between the two pages: ours flattens curves into chords.
constexpr int kEdgeLevels = 24;

// Both sides draw the page once, FreeType both ways, and the pages agree pixel by pixel: the two
// FreeType pages exactly, ours within kEdgeLevels everywhere and its ink within kCoverageAgreement.
bool drawings_agree(benchmark::State& state, std::vector<uint32_t>& mine, std::vector<uint32_t>& theirs) {
    if (!checked(state)) return false;
    ours().draw(mine);
    if (!ready_to_draw) {
        peer().place_page(ours().pens(), ours().em_pixels());
        ready_to_draw = true;
    }
    peer().draw(theirs);
    std::vector<uint32_t> kept(theirs.size()), rendered(theirs.size());
    peer().redraw(kept);
    peer().draw_through_bitmaps(rendered);
    if (kept != theirs || rendered != theirs) {
        state.SkipWithError("FreeType's kept bitmaps draw another page than its outlines");
        return false;
    }
    size_t inked = 0, far = 0;
    int widest = 0;
    for (size_t i = 0; i < mine.size(); ++i) {
        if (mine[i] == kWhite && theirs[i] == kWhite) continue;
        ++inked;
        int apart = 0;
        for (int shift = 0; shift <= 16; shift += 8)
            apart = std::max(apart, std::abs(int(mine[i] >> shift & 0xFF) - int(theirs[i] >> shift & 0xFF)));
        widest = std::max(widest, apart);
        if (apart > kEdgeLevels) ++far;
    }
    const double a = page_coverage(mine), b = page_coverage(theirs);
    static bool told = false;
    if (!told)
        std::printf(
            "pages: ink ours %.0f, FreeType %.0f (%.2f%% apart); %zu pixels inked, %zu more than %d levels "
            "apart, the furthest %d; ours draws at %.3f pixels an em\n",
            a, b, 100 * (a - b) / b, inked, far, kEdgeLevels, widest, ours().em_pixels());
    told = true;
    if (inked == 0 || far > 0 || !(std::fabs(a - b) <= kCoverageAgreement * b)) {
        state.SkipWithError("the two pages differ");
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

// The redraw: each character's coverage kept from the drawing before.
void BM_ours_draw(benchmark::State& state) {
    time_drawing(state, [](std::vector<uint32_t>& mine, std::vector<uint32_t>&) {
        ours().draw(mine);
        benchmark::DoNotOptimize(mine.data());
    });
}

// The first drawing, nothing kept from the drawing before: every character's coverage made afresh.
void BM_ours_draw_nothing_kept(benchmark::State& state) {
    time_drawing(state, [](std::vector<uint32_t>& mine, std::vector<uint32_t>&) {
        clear_coverage_cache();
        ours().draw(mine);
        benchmark::DoNotOptimize(mine.data());
    });
}

void BM_freetype_outlines_kept(benchmark::State& state) {
    time_drawing(state, [](std::vector<uint32_t>&, std::vector<uint32_t>& theirs) {
        peer().draw(theirs);
        benchmark::DoNotOptimize(theirs.data());
    });
}

void BM_freetype_outlines_kept_bitmap(benchmark::State& state) {
    time_drawing(state, [](std::vector<uint32_t>&, std::vector<uint32_t>& theirs) {
        peer().draw_through_bitmaps(theirs);
        benchmark::DoNotOptimize(theirs.data());
    });
}

// Opening a text: the page assigned and then drawn once with nothing kept, so that work the assignment
// leaves to the first drawing (a glyph's own copy of its outline) is timed with it; against HarfBuzz
// shaping the page and FreeType drawing it, outlines kept.
void BM_ours_set_text_then_draw(benchmark::State& state) {
    std::vector<uint32_t> mine(size_t(kPageWidth) * kPageHeight), theirs(mine.size());
    if (!drawings_agree(state, mine, theirs)) return;
    for (auto _ : state) {
        state.PauseTiming();
        for (int k = 0; k < kBlocks; ++k)
            set_text(ours().layers[k]->block, "");
        clear_coverage_cache();
        state.ResumeTiming();
        ours().assign(false);
        ours().draw(mine);
        benchmark::DoNotOptimize(mine.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(page_characters()));
}

void BM_harfbuzz_shape_then_freetype_draw(benchmark::State& state) {
    time_drawing(state, [](std::vector<uint32_t>&, std::vector<uint32_t>& theirs) {
        benchmark::DoNotOptimize(peer().lay_out(false));
        peer().draw(theirs);
        benchmark::DoNotOptimize(theirs.data());
    });
}

void BM_freetype_bitmaps_kept(benchmark::State& state) {
    time_drawing(state, [](std::vector<uint32_t>&, std::vector<uint32_t>& theirs) {
        peer().redraw(theirs);
        benchmark::DoNotOptimize(theirs.data());
    });
}

BENCHMARK(BM_ours_set_text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ours_set_text_replacing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ours_layout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ours_layout_moved)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_harfbuzz_shape)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ours_draw_nothing_kept)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_freetype_outlines_kept)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_freetype_outlines_kept_bitmap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ours_draw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_freetype_bitmaps_kept)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ours_set_text_then_draw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_harfbuzz_shape_then_freetype_draw)->Unit(benchmark::kMillisecond);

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
        std::printf("\nHarfBuzz shaping alone (outlines kept) time / ours (above 1: ours is faster), "
                    "characters per second\n");
        report("BM_harfbuzz_shape", "HarfBuzz",
               {"BM_ours_set_text", "BM_ours_set_text_replacing", "BM_ours_layout", "BM_ours_layout_moved"});
        std::printf("First drawing: FreeType, outlines kept, direct spans, time / ours\n");
        report("BM_freetype_outlines_kept", "FreeType", {"BM_ours_draw_nothing_kept"});
        std::printf(
            "First drawing: FreeType, outlines kept, each rendered to a bitmap and blended, time / ours\n");
        report("BM_freetype_outlines_kept_bitmap", "FreeType", {"BM_ours_draw_nothing_kept"});
        std::printf("Redraw: FreeType, bitmaps kept, time / ours keeping coverage\n");
        report("BM_freetype_bitmaps_kept", "FreeType", {"BM_ours_draw"});
        std::printf("A text opened, assigned and drawn once: HarfBuzz shaping and FreeType drawing, outlines "
                    "kept, time / ours\n");
        report("BM_harfbuzz_shape_then_freetype_draw", "HarfBuzz and FreeType",
               {"BM_ours_set_text_then_draw"});
    });
}
