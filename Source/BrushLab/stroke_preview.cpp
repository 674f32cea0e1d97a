#include "BrushLab/stroke_preview.h"

#include <algorithm>
#include <cmath>

#include "Base/current_document.h"
#include "Brushes/brush_variant.h"
#include "Brushes/engine_handoff.h"
#include "Effects/stroke_services.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/script_session.h"
#include "Strokes/stroke_driver.h"
#include "Strokes/stroke_input.h"
#include "WetMedia/liquid_ink_layer.h"
#include "WetMedia/water_color_layer.h"

namespace {

constexpr int32_t kOne = 0x10000;

// The document the user works on stays the current one for everything but the preview's own stroke.
class preview_document {
  public:
    explicit preview_document(canvas* c) : kept_(current_canvas), kept_recording_(recording_suspended()) {
        current_canvas = c;
        // The preview is no step of the user's: nothing of it is recorded.
        set_recording_suspended(true);
    }
    ~preview_document() {
        // The driver must not go on pointing at the preview's canvas, which goes next.
        clear_stroke_target();
        current_canvas = kept_;
        set_recording_suspended(kept_recording_);
    }
    preview_document(const preview_document&) = delete;
    preview_document& operator=(const preview_document&) = delete;

  private:
    canvas* kept_;
    bool kept_recording_;
};

// The layer the variant paints into on the preview's canvas, made current; the canvas itself when the
// variant paints no wet layer. False when the wet layer cannot be made.
bool make_preview_target(canvas* c) {
    switch (stroke_preview_layer_kind(current_variant.dab_type, current_variant.pen_type)) {
    case picture_kind_liquid_ink:
        if (liquid_ink_layer* ink = create_liquid_ink_layer(c, false)) {
            c->current_layer = ink;
            return true;
        }
        return false;
    case picture_kind_water_color:
        if (water_color_layer* water = create_water_color_layer(c)) {
            c->current_layer = water;
            return true;
        }
        return false;
    default:
        c->current_layer = nullptr;
        return true;
    }
}

} // namespace

int16_t stroke_preview_layer_kind(int16_t dab_type, int16_t pen_type) {
    if (dab_type >= dab_liquid_ink_camel_hair && dab_type <= dab_liquid_ink_airbrush)
        return picture_kind_liquid_ink;
    if (dab_type >= dab_water_color_camel_hair && dab_type <= dab_water_color_airbrush)
        return picture_kind_water_color;
    if (dab_type >= 0 && dab_type < dab_camel_hair && pen_type >= 22 && pen_type <= 24)
        return picture_kind_water_color;
    return 0;
}

StrokePreview::StrokePreview(int16_t width, int16_t height, double, int16_t)
    : width_(std::max<int16_t>(width, 1)), height_(std::max<int16_t>(height, 1)),
      count_(std::max(2, width_ * 2)), pixels_(size_t(width_) * size_t(height_), 0xFFFFFF) {}

void StrokePreview::SetColors(uint32_t first, uint32_t second, int16_t square) {
    first_ = first & 0xFFFFFF;
    second_ = second & 0xFFFFFF;
    square_ = std::max<int16_t>(square, 1);
}

void StrokePreview::SetCount(int32_t count) {
    count_ = std::clamp(count, 2, 4000);
}

void StrokePreview::DrawBackdrop() {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            pixels_[size_t(y) * size_t(width_) + size_t(x)] =
                ((x / square_ + y / square_) & 1) ? second_ : first_;
}

bool StrokePreview::Draw() {
    DrawBackdrop();
    if (stroke_input.stroke_active || current_variant.version_number == 0) return false;
    canvas* c = new_canvas(height_, width_, nullptr, 0xFF000000u | first_, false);
    if (!c) return false;
    // A canvas whose store was not made (the tile library not started) would hold no paint.
    IPictureDatabase* db = slot_database(c->image_plane);
    if (!db || !db->IsValid()) {
        dispose_layer(c);
        return false;
    }
    // The canvas shows the backdrop the stroke is painted over.
    {
        std::vector<uint32_t> row(static_cast<size_t>(width_));
        for (int16_t y = 0; y < height_; ++y) {
            for (int16_t x = 0; x < width_; ++x)
                row[size_t(x)] = 0xFF000000u | pixels_[size_t(y) * size_t(width_) + size_t(x)];
            db->pb_put(y, 0, width_, row.data());
        }
        // A store that keeps nothing written (no memory for its tiles) would give a flat preview.
        uint32_t last = 0;
        db->pb_get(int16_t(height_ - 1), int16_t(width_ - 1), 1, &last);
        if ((last & 0xFFFFFF) != pixels_.back()) {
            dispose_layer(c);
            return false;
        }
    }
    bool painted = false;
    {
        preview_document scope(c);
        if (make_composite_channel(c) && make_preview_target(c) && prepare_stroke_target()) {
            hand_variant_to_engine();
            const double radius = std::clamp(double(current_variant.radius), 0.5, height_ * 0.45);
            for (int32_t i = 0; i < count_; ++i) {
                const double t = double(i) / double(count_ - 1);
                BrushSavePnt p{};
                const double x = radius + t * (width_ - 2 * radius);
                const double y =
                    height_ * 0.5 + (height_ * 0.5 - radius) * 0.6 * std::sin(t * 6.28318530717959);
                p.x = int32_t(std::lround(x * kOne));
                p.y = int32_t(std::lround(y * kOne));
                p.pressure = int32_t(std::lround((0.35 + 0.65 * std::sin(t * 3.14159265358979)) * kOne));
                p.time = i;
                if (i == 0)
                    stroke_start_point(&p);
                else
                    stroke_add_point(&p);
            }
            stroke_finish();
            painted = true;
        }
    }
    if (painted) {
        // The canvas with its wet layer over it; the composite's shared rows are made on first use (a
        // variant saved before any document was shown needs them too).
        std::vector<uint32_t> out(pixels_.size());
        const Rect all{0, 0, height_, width_};
        if (alloc_composite_buffers()) {
            // Rows cached for another picture are not this canvas's.
            reset_composite_cache();
            composite_canvas_rect(c, out.data(), height_, width_, &all);
            for (size_t i = 0; i < out.size(); ++i)
                pixels_[i] = out[i] & 0xFFFFFF;
        } else {
            painted = false;
        }
    }
    dispose_layer(c);
    return painted;
}
