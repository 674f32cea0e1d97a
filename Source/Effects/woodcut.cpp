/*
 * Turns an area of a picture into flat colours from a short table, darkened by an ink field made
 * from the picture's tones; either part can be switched off. build_woodcut_color_table prepares
 * the match and fill colours, which woodcut_render then reads. The render runs shared float-field
 * passes inside the picture's own image plane, with a backup plane to undo them, and merges the
 * results row by row into the picture or the preview. The first render pass that fails ends the
 * run with the picture's pixels intact.
 */
#include "Effects/woodcut.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#include "Color/current_color_set.h"
#include "Controls/cursor_manager.h"
#include "Controls/effect_preview.h"
#include "Controls/progress_display.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/row_writes.h"
#include "Platform/DAR32_14/dar_memory.h"

woodcut_parameters woodcut_params;

// Weighs red, green and blue into one lightness from 0 to 1, leaving out the top byte; pure green
// gives 0.59. It compares with the same threshold as the final ink pass, so settle_flat_field and
// that pass agree on what is paper.
bool woodcut_pixel_is_light(uint32_t pixel) {
    const float l = (0.3f * float((pixel >> 16) & 0xff) + 0.59f * float((pixel >> 8) & 0xff) +
                     0.11f * float(pixel & 0xff)) /
                    255.0f;
    return l >= kWoodcutThreshold;
}

namespace {

constexpr int16_t kWoodcutProgressTitle = 607, kColorTableProgressTitle = 610;
// Scratch planes start as opaque black pixels, as every picture plane does.
constexpr uint32_t kScratchFill = 0xff000000u;

// The root is left out because the results are only compared; the largest, 3 * 255 * 255 = 195075,
// fits easily in 32 bits.
int32_t distance_squared(uint32_t a, uint32_t b) {
    const int32_t dr = int32_t((a >> 16) & 0xff) - int32_t((b >> 16) & 0xff);
    const int32_t dg = int32_t((a >> 8) & 0xff) - int32_t((b >> 8) & 0xff);
    const int32_t db = int32_t(a & 0xff) - int32_t(b & 0xff);
    return dr * dr + dg * dg + db * db;
}

// The four planes of a run, released on every way out.
struct woodcut_planes {
    // Slots start zeroed, so a run that fails after making only some planes still hands the
    // destructor defined values.
    picture_database colour{}, scratch{}, high_pass{}, backup{};
    ~woodcut_planes() {
        release_database_ref(colour);
        release_database_ref(scratch);
        release_database_ref(high_pass);
        release_database_ref(backup);
    }
};

struct free_block {
    void operator()(uint32_t* p) const { free_ptr(reinterpret_cast<Ptr>(p)); }
};
using row_block = std::unique_ptr<uint32_t[], free_block>;
row_block take_row(int32_t count) {
    return row_block(reinterpret_cast<uint32_t*>(alloc_ptr(count * int32_t(sizeof(uint32_t)))));
}

// The high pass keeps nothing of a flat area: the field lies there at the threshold itself, which would
// print it as ink whatever its tone (white paper far from any shape came out black). Such a cell takes
// the side of its own tone instead: light paper stays paper, a dark flat prints as ink.
void settle_flat_field(IPictureDatabase* field, IPictureDatabase* original, const Rect& area, uint32_t* cells,
                       uint32_t* pixels) {
    const auto width = short(area.right - area.left);
    for (int32_t y = area.top; y < area.bottom; ++y) {
        const auto v = short(y);
        field->pb_get(v, area.left, width, cells);
        original->pb_get(v, area.left, width, pixels);
        bool changed = false;
        for (short i = 0; i < width; ++i) {
            float f;
            // The plane's 32-bit cells hold floats at this stage; memcpy moves the bits across
            // without a numeric conversion.
            std::memcpy(&f, &cells[i], sizeof f);
            // The negated test also passes over a NaN, for which <= is false.
            if (!(std::fabs(f - kWoodcutThreshold) <= kWoodcutFlatTolerance)) continue;
            f = woodcut_pixel_is_light(pixels[i]) ? 1.0f : 0.0f;
            std::memcpy(&cells[i], &f, sizeof f);
            changed = true;
        }
        if (changed) field->pb_put(v, area.left, width, cells);
    }
}

// The backup's area back into the picture through a row the run already holds: putting the picture back
// asks for no memory, so it cannot fail.
void put_back_area(IPictureDatabase* backup, IPictureDatabase* image, const Rect& area, uint32_t* row) {
    const auto width = short(area.right - area.left);
    for (int32_t y = area.top; y < area.bottom; ++y) {
        backup->pb_get(short(y), area.left, width, row);
        image->pb_put(short(y), area.left, width, row);
    }
}

// The stages of a live run share one bar.
struct staged_progress {
    const float_field_passes& passes;
    bool live;
    field_pass_progress relay() const { return live ? passes.progress : nullptr; }
    void next() const {
        if (live && passes.progress_offset != nullptr && passes.progress_scale != nullptr)
            *passes.progress_offset += *passes.progress_scale;
    }
};

// An area wholly outside the picture comes out with no positive width or height, which
// woodcut_render treats as nothing to do.
Rect clipped_to(const picture* pic, const Rect& r) {
    return Rect{int16_t(std::max<int32_t>(r.top, 0)), int16_t(std::max<int32_t>(r.left, 0)),
                int16_t(std::min<int32_t>(r.bottom, pic->height)),
                int16_t(std::min<int32_t>(r.right, pic->width))};
}

} // namespace

// Replaces each pixel by the fill colour whose match colour is nearest, the lower index winning a
// tie. The cache remembers results by pixel colour only, so it must not be reused with another
// match or fill table.
void map_row_to_fill_colors(uint32_t* row, int32_t count, const uint32_t* match, const uint32_t* fill,
                            int16_t n, woodcut_match_cache& cache) {
    n = std::clamp<int16_t>(n, 1, kWoodcutMostColors);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t key = row[i] & 0x00ffffffu;
        uint32_t result = 0;
        bool found = false;
        for (int16_t s = 0; s < cache.count; ++s) {
            woodcut_match_cache::slot& slot = cache.slots[s];
            if (slot.key != key) continue;
            result = slot.result;
            ++slot.hits;
            found = true;
            break;
        }
        if (!found) {
            int16_t best = 0;
            int32_t best_distance = distance_squared(key, match[0]);
            for (int16_t e = 1; e < n; ++e) {
                const int32_t d = distance_squared(key, match[e]);
                if (d < best_distance) {
                    best_distance = d;
                    best = e;
                }
            }
            result = fill[best];
            int16_t into = cache.count;
            if (cache.count < 4) {
                ++cache.count;
            } else {
                into = 0;
                // The slot with the fewest hits is given up, the lower one on a tie: hits of 5, 2,
                // 2 and 9 replace slot 1.
                for (int16_t s = 1; s < 4; ++s)
                    if (cache.slots[s].hits < cache.slots[into].hits) into = s;
            }
            cache.slots[into] = {key, result, 1};
        }
        row[i] = (row[i] & 0xff000000u) | (result & 0x00ffffffu);
    }
}

// The caller gives up its reference to plane: each path either releases it or hands it to the
// colour table pass. A false return means the colour set gave no usable entry.
bool build_woodcut_color_table(woodcut_parameters& p, picture_database plane, const Rect& area) {
    switch (p.color_source) {
    case woodcut_from_picture: {
        const float_field_passes& h = float_field_pass_hooks();
        if (h.color_table == nullptr) {
            release_database_ref(plane);
            return true;
        }
        p.n_colors = std::clamp<int16_t>(p.n_colors, 1, kWoodcutMostColors);
        {
            scoped_progress bar(kColorTableProgressTitle);
            if (h.progress_scale) *h.progress_scale = 1.0f;
            if (h.progress_offset) *h.progress_offset = 0.0f;
            h.color_table(plane, &area, p.n_colors, p.match_colors, h.progress);
        }
        std::memcpy(p.fill_colors, p.match_colors, size_t(p.n_colors) * sizeof(uint32_t));
        return true;
    }
    case woodcut_from_color_set: {
        release_database_ref(plane);
        const color_set_block set = current_color_set(0);
        if (set.block == nullptr || *set.block == nullptr || set.count <= 0) return false;
        // The entries the block holds, whatever its count says.
        const int32_t held = get_handle_size(set.block) / kColorSetEntrySize;
        const int32_t n = std::min<int32_t>({set.count, held, kWoodcutMostColors});
        if (n <= 0) return false;
        p.n_colors = int16_t(n);
        const auto* bytes = reinterpret_cast<const unsigned char*>(*set.block);
        for (int32_t i = 0; i < n; ++i) {
            uint32_t colour = 0;
            std::memcpy(&colour, bytes + size_t(i) * kColorSetEntrySize + kColorSetEntryColor, 4);
            p.match_colors[i] = colour & 0x00ffffffu;
        }
        std::memcpy(p.fill_colors, p.match_colors, size_t(n) * sizeof(uint32_t));
        return true;
    }
    default:
        release_database_ref(plane);
        return true;
    }
}

// An empty clipped area counts as success. False means that passes, planes or memory were not to
// be had, and the picture keeps or regains its pixels. Preview and live runs go through the same
// passes and differ in their progress display and in where the finished rows go.
bool woodcut_render(const woodcut_parameters& p, picture* pic, const Rect& area_in, bool masked,
                    bool preview) {
    const float_field_passes& h = float_field_pass_hooks();
    if (pic == nullptr || !float_field_passes_present() || slot_database(pic->image_plane) == nullptr)
        return false;
    const Rect area = clipped_to(pic, area_in);
    const int32_t width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return true;
    const bool colour = p.output_color != 0, black = p.output_black != 0;
    const int16_t n = std::clamp<int16_t>(p.n_colors, 1, kWoodcutMostColors);

    woodcut_planes planes;
    const int16_t ph = pic->height, pw = pic->width;
    if (!make_plane_slot(planes.colour, pic, ph, pw, kScratchFill, tdt_pixels, 0, 0) ||
        !make_plane_slot(planes.scratch, pic, ph, pw, kScratchFill, tdt_pixels, 0, 0) ||
        !make_plane_slot(planes.high_pass, pic, ph, pw, kScratchFill, tdt_pixels, 0, 0) ||
        !make_plane_slot(planes.backup, pic, ph, pw, kScratchFill, tdt_pixels, 0, 0))
        return false;
    row_block first = take_row(width), second = take_row(width);
    if (!first || !second) return false;
    uint32_t* row1 = first.get();
    uint32_t* row2 = second.get();

    uint32_t* shown = nullptr;
    std::optional<scoped_progress> bar;
    if (preview) {
        shown = update_effect_preview();
    } else {
        set_cursor_by_id(cursor_watch, false);
        bar.emplace(kWoodcutProgressTitle);
        // One stage for each stage.next() of a full run, plus one for the closing row loop. Colour
        // and black with 2 erosions give 3 + (2 * 2 + 3) + 2 = 12, so a stage fills a twelfth of
        // the bar.
        const int32_t stages = 3 * (colour ? 1 : 0) + (black ? 1 : 0) * (2 * p.erosion_time + 3) + 2;
        if (h.progress_scale) *h.progress_scale = 1.0f / float(stages);
        if (h.progress_offset) *h.progress_offset = 0.0f;
    }
    const staged_progress stage{h, !preview};
    const field_pass_progress progress = stage.relay();
    const picture_database& image = pic->image_plane;

    // Every pass answers whether it had its buffers: a run goes no further than the first that did not, and
    // the picture gets its pixels back from the backup (a preview as much as a live run).
    bool had = true;
    if (colour) {
        // Each pass is given references of its own, while planes keeps its references for the
        // later steps. This copy is the untouched image that the swap below brings back.
        had = h.copy_rect(acquire_database_ref(image), acquire_database_ref(planes.colour), &area, progress);
        stage.next();
    }
    // Nothing has touched the picture before its backup is whole.
    if (!had ||
        !h.copy_rect(acquire_database_ref(image), acquire_database_ref(planes.backup), &area, progress))
        return false;
    stage.next();
    if (colour) {
        // The blur runs in the image plane itself; when it fails, the swap is skipped and the
        // backup repairs the picture.
        had = h.soften_colors(pic, acquire_database_ref(image), acquire_database_ref(planes.scratch), &area,
                              p.color_edge, progress);
        stage.next();
        // The image plane gets its own pixels back; the colour copy keeps the blurred ones.
        had = had &&
              h.swap_rect(acquire_database_ref(image), acquire_database_ref(planes.colour), &area, progress);
        stage.next();
    }
    if (had && black) {
        // From here on the image plane no longer holds the picture's colours, so any step that
        // needs the original pixels must read the backup.
        had = h.to_luminance(acquire_database_ref(image), &area, progress);
        stage.next();
        had = had && h.high_pass(acquire_database_ref(image), acquire_database_ref(planes.scratch),
                                 acquire_database_ref(planes.high_pass), &area, p.black_edge, 1.0f, progress);
        stage.next();
        // Heaviness shifts a window of fixed width 0.25: a value of 1 gives low = 0.475 and high =
        // 0.725.
        const float low = 0.2f * p.heaviness + 0.275f, high = low + 0.25f;
        for (int16_t step = 0; had && step < p.erosion_time; ++step) {
            had = h.blur(acquire_database_ref(image), acquire_database_ref(planes.scratch), &area,
                         p.erosion_edge, progress);
            stage.next();
            had = had && h.stretch(acquire_database_ref(image), &area, low, high, progress);
            stage.next();
        }
        if (had) {
            // Must come before the threshold, which would already have decided the flat cells. The
            // tones come from the backup because the image plane now holds the field.
            settle_flat_field(slot_database(image), slot_database(planes.backup), area, row1, row2);
            had = h.threshold(acquire_database_ref(image), &area, kWoodcutThreshold, progress);
        }
        stage.next();
    }
    if (!had) {
        put_back_area(slot_database(planes.backup), slot_database(image), area, row1);
        return false;
    }

    IPictureDatabase* db = slot_database(image);
    IPictureDatabase* colours = slot_database(planes.colour);
    IPictureDatabase* backup = slot_database(planes.backup);
    // Lives across rows, since colours tend to repeat from one row to the next and both tables
    // stay fixed during the run.
    woodcut_match_cache cache;
    int16_t shown_rows = 0;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        const auto v = short(y);
        if (colour && black) {
            colours->pb_get(v, area.left, short(width), row1);
            map_row_to_fill_colors(row1, width, p.match_colors, p.fill_colors, n, cache);
            db->pb_get(v, area.left, short(width), row2);
            for (int32_t i = 0; i < width; ++i) {
                // g is the ink field's grey and scales each channel: 0 gives black, and a channel
                // of 200 under 255 becomes 51000 >> 8 = 199.
                const uint32_t g = row2[i] & 0xff, c = row1[i];
                row2[i] = ((((c >> 16) & 0xff) * g) >> 8) << 16 | ((((c >> 8) & 0xff) * g) >> 8) << 8 |
                          (((c & 0xff) * g) >> 8);
            }
        } else if (colour) {
            colours->pb_get(v, area.left, short(width), row2);
            map_row_to_fill_colors(row2, width, p.match_colors, p.fill_colors, n, cache);
        } else {
            // With black alone this is the thresholded field; with both outputs off it is the
            // unchanged picture.
            db->pb_get(v, area.left, short(width), row2);
        }
        // row1 is free again once the colours are merged, and must hold the original row before
        // the mask and the top-byte merge use it.
        backup->pb_get(v, area.left, short(width), row1);
        if (masked) (void)mask_row_by_selection(pic, v, area.left, short(width), row2, row1, false);
        // Every path keeps the old top bytes: a layer's coverage, the canvas's selection.
        for (int32_t i = 0; i < width; ++i)
            row2[i] = (row2[i] & 0x00ffffffu) | (row1[i] & 0xff000000u);
        if (preview) {
            if (shown == nullptr) continue;
            std::memcpy(shown, row2, size_t(width) * sizeof(uint32_t));
            shown += finish_preview_row(shown, int16_t(width));
            ++shown_rows;
            continue;
        }
        db->pb_put(v, area.left, short(width), row2);
        // Runs from 0 to (height - 1) / height; the answer is ignored, so this loop is not cut
        // short with the picture half written.
        if (progress) (void)progress(float(y - area.top) / float(height));
    }
    if (preview) {
        if (shown != nullptr) composite_effect_preview(shown, shown_rows);
        // The black passes worked in the picture's own plane.
        if (black) put_back_area(backup, db, area, row1);
    } else {
        set_cursor_by_id(cursor_arrow, false);
    }
    return true;
}
