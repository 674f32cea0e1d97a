#include "SelectionOps/underpainting_services.h"

#include <algorithm>
#include <new>
#include <vector>

#include "Base/current_document.h"
#include "Color/underpainting_edge.h"
#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "EditOps/mask_feather.h"
#include "Effects/smart_blur.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/thumbnails.h"
#include "PixelPasses/adjust_colors.h"
#include "PixelPasses/correct_colors.h"
#include "PixelPasses/row_passes.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/undo_steps.h"
#include "Selections/canvas_selection.h"

struct underpainting_backup {
    picture_database pixels{};
};

namespace {

constexpr uint32_t kBackupFill = 0xff000000u;

bool rect_is_empty(const Rect& r) {
    return r.bottom <= r.top || r.right <= r.left;
}

// The pass releases the references it is handed: each copy hands it references of its own.
bool copy_rect(const picture_database& from, const picture_database& to, const Rect& rect) {
    return copy_database_rect(acquire_database_ref(from), acquire_database_ref(to), &rect, nullptr, 0);
}

bool find_target(canvas* c, underpainting_area* area) {
    if (c == nullptr) return false;
    const operation_area_flags flags = compute_operation_area(c, true);
    // A mask channel is no picture to restyle.
    if (flags.mask_channel_target) return false;
    area->on_layer = flags.layer_is_target && c->current_layer != nullptr;
    area->target = area->on_layer ? c->current_layer : c;
    area->work_rect = area->on_layer ? c->op_rect_layer : c->op_rect;
    area->canvas_rect = c->op_rect;
    area->area_valid = !rect_is_empty(area->work_rect);
    area->selection_active = c->selection_active != 0;
    area->width = area->target->width;
    area->height = area->target->height;
    return slot_database(area->target->image_plane) != nullptr;
}

picture* current_target(canvas* c, bool on_layer) {
    return on_layer ? c->current_layer : c;
}

underpainting_backup* save_pixels(picture* target, const Rect& rect) {
    auto* backup = new (std::nothrow) underpainting_backup;
    if (backup == nullptr) return nullptr;
    if (!make_plane_slot(backup->pixels, target, target->height, target->width, kBackupFill, 0, 0.0, 0.0) ||
        !copy_rect(target->image_plane, backup->pixels, rect)) {
        dispose_database_ref(backup->pixels);
        delete backup;
        return nullptr;
    }
    return backup;
}

void restore_pixels(underpainting_backup* backup, picture* target, const Rect& rect) {
    (void)copy_rect(backup->pixels, target->image_plane, rect);
}

void drop_backup(underpainting_backup* backup) {
    dispose_database_ref(backup->pixels);
    delete backup;
}

void invalidate(canvas* c, const Rect& rect) {
    invalidate_canvas_rect(c, &rect);
}

void refresh(canvas* c, bool on_layer, const Rect& canvas_rect) {
    invalidate_canvas_rect(c, &canvas_rect);
    if (on_layer && c->current_layer != nullptr) (void)update_layer_bounds(c->current_layer, 0);
    mark_thumbnails_dirty(c, true);
}

bool record_step(canvas* c, picture* target, bool on_layer, underpainting_backup* backup, const Rect& rect) {
    picture_database result{};
    if (!make_plane_slot(result, target, target->height, target->width, kBackupFill, 0, 0.0, 0.0)) {
        report_error(11);
        return false;
    }
    // The step's snapshot is to hold the unprocessed pixels: they go back before it opens, the result after.
    bool kept =
        copy_rect(target->image_plane, result, rect) && copy_rect(backup->pixels, target->image_plane, rect);
    if (kept) {
        // The step goes to the target's document, also when another one became current meanwhile.
        canvas* const was_current = current_canvas;
        current_canvas = c;
        if (on_layer)
            begin_layer_undo_for_rect(c, target, &rect, kUnderpaintingUndoCommand);
        else
            begin_undo_rect(c, &rect, kUnderpaintingUndoCommand);
        kept = copy_rect(result, target->image_plane, rect);
        commit_undo_record();
        current_canvas = was_current;
    }
    dispose_database_ref(result);
    if (!kept) report_error(11);
    return kept;
}

// The style's two passes work on the current target, the one the chain was prepared on, with no step or
// token of their own.
void adjust_colors(canvas*, double hue, double saturation, double value) {
    (void)adjust_colors_with_values(hue, saturation, value, false, false);
}

void brightness_contrast(canvas*, int32_t brightness, int32_t contrast) {
    apply_brightness_contrast(int16_t(brightness), int16_t(contrast));
}

void smart_blur(picture* target, const Rect& rect, bool masked, float amount) {
    if (smart_blur_picture(target, rect, masked, false, true, amount) == smart_blur_result::memory)
        report_error(11);
}

constexpr int16_t kShellTexts = 400;
constexpr int16_t kEdgeProgressTitle = 235;

// The edge effect's own progress: equal steps that end at 1.
struct edge_progress {
    bool shown;
    double step;
    double fraction = 0.0;
    void advance() {
        if (!shown) return;
        fraction = std::min(1.0, fraction + step);
        (void)set_progress_fraction(fraction, false);
    }
};

// Feathers the coverage (its top bytes, rows of width) as the selection is feathered, in a scratch picture
// of the canvas's size; false when the picture could not be had or the feather failed.
bool feather_coverage(std::vector<uint32_t>& cover, int16_t width, int16_t height, int32_t pixels) {
    if (pixels <= 0) return true;
    picture* scratch = new_picture(height, width, 0);
    IPictureDatabase* db = scratch != nullptr ? slot_database(scratch->image_plane) : nullptr;
    if (db == nullptr) {
        if (scratch != nullptr) dispose_picture(scratch);
        return false;
    }
    for (int16_t y = 0; y < height; ++y)
        db->pb_put(y, 0, width, cover.data() + size_t(y) * size_t(width));
    Rect area{0, 0, height, width};
    // The chain's progress is the only one shown.
    const uint8_t suppressed = progress_suppressed;
    progress_suppressed = 1;
    const bool feathered = feather_mask(&area, pixels << 16, scratch, 0, false);
    progress_suppressed = suppressed;
    if (feathered)
        for (int16_t y = 0; y < height; ++y)
            db->pb_get(y, 0, width, cover.data() + size_t(y) * size_t(width));
    dispose_picture(scratch);
    return feathered;
}

// The inner shape over the canvas, its coverage in the top bytes: the user's selection when one was
// active, else the shape of the edge type inset by the border.
bool inner_coverage(canvas* c, bool selection_was_active, int32_t edge_type, int32_t border,
                    std::vector<uint32_t>& cover) {
    const int16_t w = c->width, h = c->height;
    cover.assign(size_t(w) * size_t(h), 0);
    if (selection_was_active) {
        if (c->selection_mask_present) {
            IPictureDatabase* db = slot_database(c->image_plane);
            if (db == nullptr) return false;
            for (int16_t y = 0; y < h; ++y)
                db->pb_get(y, 0, w, cover.data() + size_t(y) * size_t(w));
            for (uint32_t& p : cover)
                p &= 0xff000000u;
        } else {
            const Rect& r = c->selection_bounds;
            for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, h); ++y)
                for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, w); ++x)
                    cover[size_t(y) * size_t(w) + size_t(x)] = 0xff000000u;
        }
        return true;
    }
    const Rect inset{int16_t(border), int16_t(border), int16_t(h - border), int16_t(w - border)};
    const std::vector<uint8_t> shape = inner_shape_coverage(edge_type, inset, border, w, h);
    for (size_t i = 0; i < shape.size(); ++i)
        cover[i] = uint32_t(shape[i]) << 24;
    return true;
}

uint32_t mixed_channel(uint32_t from, uint32_t to, uint32_t m) {
    return (from * (255u - m) + to * m + 127u) / 255u;
}

// Clears the target outside the feathered coverage: a layer loses coverage there (its top bytes), the
// canvas goes to its paper colour and keeps its top bytes (the selection).
void clear_outside(canvas* c, picture* target, bool on_layer, const std::vector<uint32_t>& cover) {
    IPictureDatabase* db = slot_database(target->image_plane);
    if (db == nullptr) return;
    const int16_t w = target->width, h = target->height;
    // A layer's pixels lie off the canvas's by the distance between the operation area's two forms.
    int dx = 0, dy = 0;
    if (on_layer) {
        (void)compute_operation_area(c, true);
        dx = c->op_rect.left - c->op_rect_layer.left;
        dy = c->op_rect.top - c->op_rect_layer.top;
    }
    const uint32_t paper = c->paper_color;
    std::vector<uint32_t> row(size_t(std::max<int16_t>(w, 1)));
    for (int16_t y = 0; y < h; ++y) {
        db->pb_get(y, 0, w, row.data());
        const int cy = y + dy;
        for (int16_t x = 0; x < w; ++x) {
            const int cx = x + dx;
            const uint32_t inside = (cy >= 0 && cy < c->height && cx >= 0 && cx < c->width)
                                        ? cover[size_t(cy) * size_t(c->width) + size_t(cx)] >> 24
                                        : 0u;
            const uint32_t m = 255u - inside;
            if (m == 0) continue;
            uint32_t& p = row[size_t(x)];
            if (on_layer) {
                const uint32_t top = ((p >> 24) * inside + 127u) / 255u;
                p = (p & 0x00ffffffu) | top << 24;
            } else {
                uint32_t out = p & 0xff000000u;
                for (int shift : {0, 8, 16})
                    out |= mixed_channel((p >> shift) & 0xffu, (paper >> shift) & 0xffu, m) << shift;
                p = out;
            }
        }
        db->pb_put(y, 0, w, row.data());
    }
}

} // namespace

void apply_edge_effect(bool show_progress, bool selection_was_active) {
    canvas* c = current_canvas;
    const underpainting_state& s = underpainting();
    if (c == nullptr || s.target == nullptr) return;
    const bool on_layer = s.on_layer != 0;
    edge_progress progress{show_progress, on_layer ? 0.2 : 1.0 / 7.0};
    if (show_progress) {
        Str255 title{};
        get_indexed_pstring(title, kShellTexts, kEdgeProgressTitle);
        start_progress(title);
        (void)set_progress_fraction(0.0, false);
    }
    if (!on_layer) progress.advance(); // the canvas pixels taken up
    const int32_t border = edge_border_width(s.edge_fraction, c->width, c->height);
    std::vector<uint32_t> cover;
    bool made = false;
    try {
        made = inner_coverage(c, selection_was_active, s.edge_type, border, cover);
        progress.advance();
        made = made && feather_coverage(cover, c->width, c->height, std::min(border, kMostEdgeFeather));
    } catch (const std::bad_alloc&) {
        made = false;
    }
    if (made) {
        progress.advance(); // feathered
        progress.advance(); // inverted
        clear_outside(c, s.target, on_layer, cover);
        progress.advance();
        if (!on_layer) progress.advance(); // put down again
    } else {
        report_error(11);
    }
    progress.advance();
    if (show_progress) close_progress();
}

underpainting_services underpainting_picture_services() {
    underpainting_services s;
    s.find_target = find_target;
    s.current_target = current_target;
    s.save_pixels = save_pixels;
    s.restore_pixels = restore_pixels;
    s.drop_backup = drop_backup;
    s.invalidate = invalidate;
    s.refresh = refresh;
    s.record_step = record_step;
    s.adjust_colors = adjust_colors;
    s.brightness_contrast = brightness_contrast;
    s.smart_blur = smart_blur;
    s.edge_effect = apply_edge_effect;
    return s;
}
