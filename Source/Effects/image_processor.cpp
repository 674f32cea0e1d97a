/*
 * Runs one soften, sharpen or highpass over a picture, its transparency or a mask. The entry point
 * clamps the operation and sends aperture type 1 to the aperture filter, anything else to the
 * smoothing run. That run copies the working plane into a saved one, has the installed driver
 * process the working plane in place, then either writes the rows to the target, mixed with the
 * saved ones through a selection, or renders them into the preview and puts the saved rows back.
 * The current canvas and its current channel decide the target, and the hooks must be installed
 * before a smoothing run.
 */
#include "Effects/image_processor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "Base/current_document.h"
#include "Base/general_prefs.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/effect_preview.h"
#include "Controls/progress_display.h"
#include "Effects/aperture_filter.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/row_writes.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Selections/channel_entry.h"
#include "Selections/clipboard_sync.h"
#include "Selections/mask_channel.h"

image_processor_values image_processor_settings;

namespace {

constexpr int16_t kImageProcessorTitle = 608;
constexpr uint32_t kMaskPlaneFill = 0xFFFFFFFFu, kPixelPlaneFill = 0xFF000000u;
constexpr int32_t kProcessorRowSlack = 64;

// Empty until the hooks are installed. A run refuses to start without run_driver; the progress
// members may stay null and are tested where they are used.
image_processor_passes g_image_processor_passes;

// The run's planes and rows, given back on every way out.
struct processor_work {
    // For a pixel target, working is a further reference to the picture's own plane, so releasing
    // it here gives up the run's hold and not the picture's.
    picture_database working{}, scratch{}, saved{};
    uint32_t* processed = nullptr;
    uint32_t* old = nullptr;
    ~processor_work() {
        release_database_ref(working);
        release_database_ref(scratch);
        release_database_ref(saved);
        free_ptr(reinterpret_cast<Ptr>(processed));
        free_ptr(reinterpret_cast<Ptr>(old));
    }
};

uint32_t* processor_row(int32_t pixels) {
    return reinterpret_cast<uint32_t*>(alloc_ptr(pixels * 4 + kProcessorRowSlack));
}

// The radius the passes take: 0..100, not a number none.
float usable_amount(float amount) {
    // The greater-than test fails for NaN, which std::min(amount, 100.0f) would pass through. So
    // NaN and -2 give 0, and 250 gives 100.
    return amount > 0.0f ? std::min(amount, 100.0f) : 0.0f;
}

const channel_entry* current_channel_entry() {
    canvas* c = current_canvas;
    return c != nullptr ? static_cast<const channel_entry*>(c->current_channel) : nullptr;
}

// The target's plane for the row: a mask's values (low bytes) over the canvas's pixels, whose top byte is
// the selection that mixes them, or the pixels themselves.
void read_target_row(picture* pic, bool mask, picture_database plane, int32_t y, int32_t left, int32_t width,
                     uint32_t* row) {
    IPictureDatabase* db = slot_database(plane);
    if (mask) {
        IPictureDatabase* image = slot_database(pic->image_plane);
        // The pixels go in first: read the other way round, they would overwrite the mask values
        // in the low bytes.
        if (image != nullptr) image->pb_get(int16_t(y), int16_t(left), int16_t(width), row);
        if (db != nullptr) db->pb_get_mask(int16_t(y), int16_t(left), int16_t(width), row, 0, false);
    } else if (db != nullptr) {
        db->pb_get(int16_t(y), int16_t(left), int16_t(width), row);
    }
}

// The mask's values in canvas coordinates over the rectangle, into the working mask plane.
void fill_mask_plane(const channel_entry* entry, picture_database plane, const Rect& r, uint32_t* row) {
    IPictureDatabase* db = slot_database(plane);
    if (db == nullptr) return;
    const int32_t width = r.right - r.left;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        // Cleared for each row, so that a column the fetch might leave unwritten holds 0 and not
        // the value of the row above.
        std::fill(row, row + width, 0u);
        fetch_mask_row_clamped(entry, y, r.left, width, row, false);
        db->pb_put_mask(int16_t(y), r.left, int16_t(width), row, 0, false);
    }
}

Rect within_picture(const Rect& r, const picture* pic) {
    // A rectangle wholly outside comes back inverted, not empty at zero: columns 120..150 in a
    // picture 100 wide give left 120, right 100. Callers must test right <= left before using the
    // width.
    return Rect{std::max<int16_t>(r.top, 0), std::max<int16_t>(r.left, 0), std::min(r.bottom, pic->height),
                std::min(r.right, pic->width)};
}

Rect grown_by(const Rect& r, int32_t m) {
    // The sums are made in 32 bits and then held to the Rect's 16-bit range, so 32760 + 100 gives
    // 32767 instead of wrapping to a negative edge.
    const auto at = [](int32_t v) { return int16_t(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); };
    return Rect{at(r.top - m), at(r.left - m), at(r.bottom + m), at(r.right + m)};
}

// The rectangle's rows from one plane to another through the run's own row (mask planes by their values).
void copy_plane_rows(const picture_database& from, const picture_database& to, const Rect& r, bool mask,
                     uint32_t* row, image_processor_progress progress) {
    IPictureDatabase* source = slot_database(from);
    IPictureDatabase* destination = slot_database(to);
    if (source == nullptr || destination == nullptr) return;
    const auto width = int16_t(r.right - r.left);
    for (int32_t y = r.top; y < r.bottom; ++y) {
        if (mask) {
            source->pb_get_mask(int16_t(y), r.left, width, row, 0, false);
            destination->pb_put_mask(int16_t(y), r.left, width, row, 0, false);
        } else {
            source->pb_get(int16_t(y), r.left, width, row);
            destination->pb_put(int16_t(y), r.left, width, row);
        }
        // The fraction is that of the rows before this one, so four rows report 0, 0.25, 0.5 and
        // 0.75. The answer is dropped: a copy cut short would leave the saved plane incomplete.
        if (progress != nullptr) (void)progress(float(y - r.top) / float(r.bottom - r.top));
    }
}

void set_progress_share(float scale, float offset) {
    const image_processor_passes& h = g_image_processor_passes;
    if (h.progress_scale != nullptr) *h.progress_scale = scale;
    if (h.progress_offset != nullptr) *h.progress_offset = offset;
}

void add_progress_share(float share) {
    const image_processor_passes& h = g_image_processor_passes;
    if (h.progress_offset != nullptr) *h.progress_offset += share;
}

bool run_smoothing_passes(const image_processor_values& v, int16_t operation, picture* pic, Rect area,
                          uint8_t restricted, uint8_t preview) {
    const image_processor_passes& h = g_image_processor_passes;
    canvas* c = current_canvas;
    const image_processor_target kind = image_processor_target_of(operation, pic);
    const bool mask = kind == image_processor_target::mask;
    const channel_entry* entry = current_channel_entry();
    if (h.run_driver == nullptr || c == nullptr) return false;
    // Mask values are in canvas coordinates, so a mask run takes the canvas itself as pic and
    // refuses a layer.
    if (mask && (entry == nullptr || entry->mask == nullptr || pic != c)) return false;
    if (slot_database(pic->image_plane) == nullptr) return false;
    const float amount = usable_amount(v.amount);
    area = within_picture(area, pic);
    // Smoothing spreads past the area, so the run works on a larger one: columns 10..20 with
    // amount 3.7 become 7..23, the fraction being cut off, and are then clipped to the picture.
    const Rect grown = within_picture(grown_by(area, int32_t(amount)), pic);
    const int32_t width = grown.right - grown.left, height = grown.bottom - grown.top;
    // Nothing of the area inside the picture counts as success, with no plane made and no message
    // shown.
    if (area.right <= area.left || area.bottom <= area.top || width <= 0 || height <= 0) return true;

    processor_work w;
    bool made = false;
    if (mask) {
        // Mask planes hold one byte a value, four to a 32-bit column, so the width is rounded up:
        // 101 values need 26 columns.
        const auto columns = int16_t((c->width + 3) / 4);
        made = make_plane_slot(w.working, c, c->height, columns, kMaskPlaneFill, tdt_pixels, 0, 0) &&
               make_plane_slot(w.scratch, c, c->height, columns, kMaskPlaneFill, tdt_pixels, 0, 0) &&
               make_plane_slot(w.saved, c, c->height, columns, kMaskPlaneFill, tdt_pixels, 0, 0);
    } else {
        // Pixels are processed directly in the picture's plane, which is why both the selection
        // mix and the preview depend on the saved copy.
        w.working = acquire_database_ref(pic->image_plane);
        made = make_plane_slot(w.scratch, pic, pic->height, pic->width, kPixelPlaneFill, tdt_pixels, 0, 0) &&
               make_plane_slot(w.saved, pic, pic->height, pic->width, kPixelPlaneFill, tdt_pixels, 0, 0);
    }
    // The mask's values are read far enough round the grown area for the widest pass to find them.
    const Rect read = within_picture(grown_by(grown, 2 * int32_t(std::ceil(amount)) + 2), pic);
    // Rows must hold the wider read rectangle, since fill_mask_plane borrows one of them. With
    // amount 3 the margin is 2 * 3 + 2 = 8 on each side, so a grown width of 20 can need 36.
    const int32_t row_width = std::max<int32_t>(width, read.right - read.left);
    w.processed = made ? processor_row(row_width) : nullptr;
    w.old = made ? processor_row(row_width) : nullptr;
    // If a plane could not be made both rows are still null, so this one test catches either kind
    // of failed allocation.
    if (w.processed == nullptr || w.old == nullptr) {
        report_error(message_out_of_memory);
        return false;
    }
    if (mask) fill_mask_plane(entry, w.working, read, w.processed);

    set_cursor_by_id(cursor_watch, false);
    // Declared out here so that the bar lasts until the function returns by whichever way; a
    // preview leaves it empty and passes a null progress on.
    std::optional<scoped_progress> bar;
    image_processor_progress progress = nullptr;
    if (!preview) {
        bar.emplace(kImageProcessorTitle);
        progress = h.progress;
    }
    // Saving, the driver and the final write get a third of the bar each. The scale is 1/3 and the
    // offset grows by 1/3 between phases, so halfway through the final write the bar stands at 2/3
    // + 1/6 = 5/6.
    set_progress_share(1.0f / 3.0f, 0.0f);
    // This must come before the driver, which overwrites the working plane.
    copy_plane_rows(w.working, w.saved, grown, mask, w.processed, progress);
    add_progress_share(1.0f / 3.0f);
    image_processor_pass pass;
    pass.operation = operation;
    pass.target = kind;
    pass.picture = pic;
    // The driver releases the references it is handed, so it gets extra ones; those in w keep the
    // planes alive for the reads below.
    pass.working = acquire_database_ref(w.working);
    pass.scratch = acquire_database_ref(w.scratch);
    pass.saved = acquire_database_ref(w.saved);
    pass.area = grown;
    pass.amount = amount;
    pass.highlight = v.highlight;
    pass.shadow = v.shadow;
    pass.red = v.sharpen_red != 0 ? 1 : 0;
    pass.green = v.sharpen_green != 0 ? 1 : 0;
    pass.blue = v.sharpen_blue != 0 ? 1 : 0;
    pass.progress = progress;
    if (!h.run_driver(pass)) {
        report_error(message_out_of_memory);
        return false;
    }
    add_progress_share(1.0f / 3.0f);

    // In these two kinds the top byte takes part in the result, as weight or as the value itself,
    // and the selection mix is told so.
    const bool by_coverage =
        kind == image_processor_target::weighted || kind == image_processor_target::transparency;
    IPictureDatabase* image = slot_database(pic->image_plane);
    if (!preview) {
        // Unselected pixels keep their old values; the processed rows go into the target.
        const bool selection = canvas_has_selection(c);
        // All of the grown area is written, since the smoothing reaches beyond the area asked for.
        for (int32_t y = grown.top; y < grown.bottom; ++y) {
            read_target_row(pic, mask, w.working, y, grown.left, width, w.processed);
            if (selection) {
                read_target_row(pic, mask, w.saved, y, grown.left, width, w.old);
                if (!mask_row_by_selection(pic, int16_t(y), grown.left, int16_t(width), w.processed, w.old,
                                           by_coverage)) {
                    report_error(message_out_of_memory);
                    return false;
                }
            }
            // A mask was worked in a separate plane, so this store is what changes the channel.
            // For pixels the row returns to the plane it was read from, now with the old values
            // mixed in.
            if (mask)
                store_mask_row_clipped(entry, y, grown.left, width, w.processed);
            else
                image->pb_put(int16_t(y), grown.left, int16_t(width), w.processed);
            if (progress != nullptr) (void)progress(float(y - grown.top) / float(height));
        }
        return true;
    }
    uint32_t* out = update_effect_preview();
    const int32_t shown = area.right - area.left;
    // Without a preview buffer the rendering is skipped, but the restore below still runs before
    // false is returned.
    if (out != nullptr) {
        for (int32_t y = area.top; y < area.bottom; ++y) {
            read_target_row(pic, mask, w.working, y, area.left, shown, w.processed);
            if (restricted) {
                read_target_row(pic, mask, w.saved, y, area.left, shown, w.old);
                // A failed mix leaves the loop and not the function, because the picture's plane
                // still has to be restored.
                if (!mask_row_by_selection(pic, int16_t(y), area.left, int16_t(shown), w.processed, w.old,
                                           by_coverage))
                    break;
            }
            std::memcpy(out, w.processed, size_t(shown) * 4);
            // Grey is made in the preview's copy of the row, from the low byte for a mask and the
            // top byte for transparency; colours are shown as they are.
            if (mask)
                grey_from_low_byte(out, shown);
            else if (kind == image_processor_target::transparency)
                grey_from_top_byte(out, shown);
            // The step to the next row is whatever finish_preview_row returns, so out must not be
            // advanced by the shown width alone. After the last row it stands past the rows, and
            // that pointer goes to the compositing call.
            out += finish_preview_row(out, int16_t(shown));
        }
        composite_effect_preview(out, int16_t(area.bottom - area.top));
    }
    // The preview leaves the target as it was (a mask was worked in a plane of its own).
    if (!mask) copy_plane_rows(w.saved, w.working, grown, false, w.old, nullptr);
    return out != nullptr;
}

} // namespace

void set_image_processor_passes(const image_processor_passes& passes) {
    // The struct is copied, but the progress scale and offset stay pointers, so the floats behind
    // them must outlive the runs that use these hooks.
    g_image_processor_passes = passes;
}

const image_processor_passes& image_processor_pass_hooks() {
    return g_image_processor_passes;
}

image_processor_target image_processor_target_of(int16_t operation, const picture* pic) {
    const channel_entry* entry = current_channel_entry();
    // The current channel is asked first and wins over the operation and the picture: with a mask
    // current, even a soften of a layer is a mask run.
    if (entry != nullptr && is_mask_channel_kind(entry->kind)) return image_processor_target::mask;
    if (entry != nullptr && entry->kind == channel_transparency) return image_processor_target::transparency;
    // Weighting needs all of these at once; a sharpen of the same layer, or a soften with the
    // preserve preference set, falls through to plain pixels.
    if (operation == image_processor_soften && pic != nullptr && pic != current_canvas && pic->tile_aligned &&
        pic->pick_up_color && general_prefs.u8(prefs_offset::preserve_transparency) == 0)
        return image_processor_target::weighted;
    return image_processor_target::pixels;
}

bool apply_image_processor(const image_processor_values& values, picture* pic, Rect area, uint8_t restricted,
                           uint8_t preview) {
    if (pic == nullptr) return false;
    // The clamp also keeps the table index below within 0..2: -1 runs as soften and 7 as highpass.
    const int16_t operation =
        std::clamp<int16_t>(values.operation, image_processor_soften, image_processor_highpass);
    if (values.aperture_type == 1) {
        // Indexed by operation, so the order must follow the image_processor_operation values.
        static constexpr int16_t kApertureModes[] = {aperture_soften, aperture_sharpen, aperture_highpass};
        return apply_focus_filter(kApertureModes[operation], pic, area, values.amount, values.highlight,
                                  values.shadow, restricted, preview);
    }
    return run_smoothing_passes(values, operation, pic, area, restricted, preview);
}
