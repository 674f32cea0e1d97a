#include "FileFormats/reduced_rendering.h"

#include <algorithm>
#include <vector>

#include "Color/color_blend.h"
#include "Controls/pixmap32.h"
#include "DocumentWindows/view_row_buffers.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/impasto_rows.h"
#include "Pictures/picture.h"
#include "Strokes/impasto_depth.h"

namespace {

constexpr int16_t kFactors[] = {1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20, 24, 30, 40, 60, 80, 120, 240};
constexpr uint32_t kCheckerGrey = 0xCCCCCC;
constexpr uint32_t kCheckerWhite = 0xFFFFFF;
constexpr int kCheckerSquare = 8;

// One full-resolution row of the hidden canvas's checkerboard: 8 x 8 squares, grey at the top-left.
void fill_checker_row(int row, int count, uint32_t* out) {
    const bool grey_first = (row / kCheckerSquare) % 2 == 0;
    for (int x = 0; x < count; ++x) {
        const bool grey = ((x / kCheckerSquare) % 2 == 0) == grey_first;
        out[x] = grey ? kCheckerGrey : kCheckerWhite;
    }
}

// Lighting of the reduced rows: the depth of every factor-th pixel of the canvas row and of the reduced row
// above gives the normals; each pixel takes the lit colour by its depth's lighting amount.
class reduced_lighting {
  public:
    reduced_lighting(canvas* c, int reduced_columns)
        : c_(c), on_(database_is_valid(c->extra_plane) && c->impasto_shown && lighting_ready(c->lighting)) {
        if (!on_) return;
        current_.resize(size_t(reduced_columns));
        above_.resize(size_t(reduced_columns));
        normals_.resize(size_t(reduced_columns));
        lit_.resize(size_t(reduced_columns));
    }
    bool on() const { return on_; }

    // colours: the reduced row (0RGB); depth_row: scratch of the canvas's width.
    void light(int reduced_row, int factor, uint32_t* depth_row, uint32_t* colours) {
        const int n = static_cast<int>(current_.size());
        build_depth_row(c_, nullptr, static_cast<int16_t>(reduced_row * factor), 0, c_->width, depth_row);
        for (int i = 0; i < n; ++i)
            current_[size_t(i)] = depth_row[size_t(i) * factor];
        const uint32_t* above = reduced_row == 0 ? current_.data() : above_.data();
        compute_depth_normals(c_->lighting, current_.data(), above, normals_.data(), current_[0], n);
        shade_impasto_row(c_->lighting, colours, normals_.data(), lit_.data(), n);
        for (int i = 0; i < n; ++i) {
            const uint32_t amount = current_[size_t(i)] >> 24;
            if (amount == 0) continue;
            const uint32_t lit = lit_[size_t(i)] & 0x00FFFFFFu;
            colours[i] = amount == 255 ? lit : blend_rgb(colours[i], lit, amount * 257);
        }
        above_.swap(current_);
    }

  private:
    canvas* c_;
    bool on_;
    std::vector<uint32_t> current_, above_, normals_, lit_;
};

} // namespace

int16_t reduction_factor(int32_t scale) {
    if (scale >= 0x10000) return 1;
    if (scale <= 0) return 240;
    for (int16_t f : kFactors)
        if (int64_t(f) * scale >= 0x10000) return f;
    return 240;
}

int16_t render_canvas_reduced(canvas* c, const Rect& dest_rect, pixmap32* dest, int32_t scale) {
    if (!c || !dest || !pixmap32_pixels(dest) || c->height <= 0 || c->width <= 0) return 0;
    const int factor = reduction_factor(scale);
    const int width = c->width;
    if (!alloc_view_row_buffers(width)) return 0;
    uint32_t* row = view_row_buffer(view_row_c);
    if (!row) return 0;

    // Placement: centred in a destination at the origin, else at its top-left.
    int offset_v = dest_rect.top;
    int offset_h = dest_rect.left;
    if (dest_rect.top == 0 && dest_rect.left == 0) {
        offset_v = std::max(0, (dest_rect.bottom - dest_rect.top - c->height / factor) / 2);
        offset_h = std::max(0, (dest_rect.right - dest_rect.left - c->width / factor) / 2);
    }
    const int clip_top = std::max<int>(dest_rect.top, 0);
    const int clip_left = std::max<int>(dest_rect.left, 0);
    const int clip_bottom = std::min<int>(dest_rect.bottom, pixmap32_rows(dest));
    const int clip_right = std::min<int>(dest_rect.right, pixmap32_columns(dest));

    // Every tile of 240 maps onto whole reduced pixels, so the reduced picture takes the top-left pixel of
    // each factor x factor block over the whole canvas: rows and columns 0, f, 2f, ... below the size.
    const int reduced_rows = (c->height + factor - 1) / factor;
    const int reduced_columns = (width + factor - 1) / factor;
    const bool hidden = (c->flags & layer_flag_hidden) != 0;
    const bool layers = !list_is_empty(&c->children);
    reduced_lighting lighting(c, reduced_columns);
    uint32_t* depth_row = view_row_buffer(view_row_d);
    std::vector<uint32_t> reduced(static_cast<size_t>(reduced_columns));
    for (int rr = 0; rr < reduced_rows; ++rr) {
        const int y = offset_v + rr;
        // With lighting every reduced row is needed for the normals of the next.
        if (y < clip_top && !lighting.on()) continue;
        if (y >= clip_bottom) break;
        const auto canvas_row = static_cast<int16_t>(rr * factor);
        if (hidden)
            fill_checker_row(canvas_row, width, row);
        else
            fetch_canvas_row(c, canvas_row, 0, static_cast<int16_t>(width), row);
        if (layers) composite_layers_over_row(c, canvas_row, 0, static_cast<int16_t>(width), row, false);
        for (int rc = 0; rc < reduced_columns; ++rc)
            reduced[size_t(rc)] = row[rc * factor] & 0x00FFFFFFu;
        if (lighting.on()) lighting.light(rr, factor, depth_row, reduced.data());
        if (y < clip_top) continue;
        uint32_t* out = pixmap32_pixels(dest) + size_t(y) * size_t(pixmap32_columns(dest));
        for (int rc = 0; rc < reduced_columns; ++rc) {
            const int x = offset_h + rc;
            if (x < clip_left) continue;
            if (x >= clip_right) break;
            out[x] = reduced[size_t(rc)];
        }
    }
    return 0;
}
