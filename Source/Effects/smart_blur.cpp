/*
 * Smooths the luminance of an area and puts the picture's own colour back on it. The working
 * planes are ordinary 32-bit pixel planes whose pixels hold the raw bits of floats.
 * smart_blur_picture clips the area, turns it into luminance, runs the gradient, normalise,
 * divergence and step passes in a loop, recombines, and touches the picture or the preview in the
 * last pass alone. A pass that takes picture_database values owns those references and releases
 * them, so callers acquire one for each argument; the passes that take plain pointers borrow them.
 */
#include "Effects/smart_blur.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <new>
#include <optional>

#include "Controls/cursor_manager.h"
#include "Controls/effect_preview.h"
#include "Controls/progress_display.h"
#include "Effects/float_field_passes.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/row_writes.h"

namespace {

constexpr int16_t kSmartBlurProgressTitle = 234;
// The passes write the area of each plane before they read it, so this fill never enters the
// arithmetic.
constexpr uint32_t kFlowPlaneFill = 0xff000000u;
constexpr float kSmartFlowLength = 32.0f;
constexpr int32_t kSmartFewestSteps = 4;
// Keeps the normalised gradient finite where it is tiny.
constexpr float kSmartGradientFloor = 0.000001f;

using flow_row = std::unique_ptr<uint32_t[]>;
flow_row take_flow_row(int32_t width) {
    return flow_row(new (std::nothrow) uint32_t[static_cast<size_t>(width)]);
}

// The planes a pass was handed, released on every way out.
struct held_flow_planes {
    // Takes over the two references as the pass starts, so a return for an empty area or a missing
    // buffer gives them back as well. Both are released even when a and b name the same plane, as
    // in the in-place call of float_gradient_x.
    picture_database a{}, b{};
    ~held_flow_planes() {
        release_database_ref(a);
        release_database_ref(b);
    }
};

// The run's four planes, disposed on every way out.
struct flow_planes {
    picture_database y{}, gx{}, gy{}, dy{};
    ~flow_planes() {
        dispose_database_ref(y);
        dispose_database_ref(gx);
        dispose_database_ref(gy);
        dispose_database_ref(dy);
    }
};

void report_flow_row(smart_blur_progress progress, int32_t y, const Rect& r) {
    if (progress != nullptr) (void)progress(float(y - r.top) / float(r.bottom - r.top));
}

// Reinterprets the bits without converting the value; flow_bits is its exact inverse. An ordinary
// cast here would turn the stored pattern into a huge integer value.
float flow_float(uint32_t bits) {
    return std::bit_cast<float>(bits);
}
uint32_t flow_bits(float v) {
    return std::bit_cast<uint32_t>(v);
}

// The channel of K and the chroma term, in 0..255, halves to even.
uint32_t flow_channel(float value) {
    // Clamping comes before the cast because converting a negative float to an unsigned integer is
    // undefined. A value of 0.5 scales to 127.5 and becomes 128, the even neighbour, in the
    // default rounding mode.
    const float scaled = std::nearbyint(value * 255.0f);
    return static_cast<uint32_t>(std::clamp(scaled, 0.0f, 255.0f));
}

// The rows of the area that both planes hold.
bool flow_planes_ready(IPictureDatabase* a, IPictureDatabase* b, const Rect& r) {
    // Checks that both databases exist and that the area is not empty. It does not compare the
    // area with the planes' size, so the area must be clipped beforehand, as smart_blur_picture
    // does.
    return a != nullptr && b != nullptr && r.bottom > r.top && r.right > r.left;
}

} // namespace

// An amount of 0.51 gives a length of 16.32, so 17 steps of 0.96; 0.05 gives 1.6, which the
// minimum turns into 4 steps of 0.4. For positive amounts the size thus stays at 1 or below. An
// amount of 0 still gives 4 steps, of size 0. The range test keeps the cast to int32_t defined.
void smart_blur_steps(float amount, int32_t* steps, float* size) {
    const float h = kSmartFlowLength * amount;
    const float up = std::ceil(h);
    const int32_t n =
        std::max<int32_t>(kSmartFewestSteps, up > 0.0f && up < float(INT32_MAX) ? int32_t(up) : 0);
    *steps = n;
    *size = h / float(n);
}

namespace {

// R', G' and B' of a pixel, 0..1.
struct unit_rgb {
    float red, green, blue;
};
unit_rgb unit_rgb_of(uint32_t p) {
    return {float((p >> 16) & 0xff) / 255.0f, float((p >> 8) & 0xff) / 255.0f, float(p & 0xff) / 255.0f};
}

// A pass that makes each row of the destination from the same row of the source (and, when asked, the
// destination's row as it was): the planes held, the two rows had, each row reported.
template <typename Row>
bool row_to_row(picture_database source, picture_database destination, const Rect& r,
                smart_blur_progress progress, bool read_destination, Row make) {
    held_flow_planes held{source, destination};
    IPictureDatabase* from = slot_database(held.a);
    IPictureDatabase* to = slot_database(held.b);
    // Nothing to do counts as success; false is kept for missing buffers, which the caller turns
    // into the memory result.
    if (!flow_planes_ready(from, to, r)) return true;
    const int32_t width = r.right - r.left;
    // Both rows are had before the first write, so a failure leaves the destination as it was.
    flow_row in = take_flow_row(width), out = take_flow_row(width);
    if (!in || !out) return false;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        // The whole row is read before make runs and written after it, which is what lets source
        // and destination be one plane.
        from->pb_get(int16_t(y), r.left, int16_t(width), in.get());
        // For recombine_luma the output row enters make holding the luminance; the other passes
        // overwrite it without looking at it.
        if (read_destination) to->pb_get(int16_t(y), r.left, int16_t(width), out.get());
        make(in.get(), out.get(), width);
        to->pb_put(int16_t(y), r.left, int16_t(width), out.get());
        report_flow_row(progress, y, r);
    }
    return true;
}

} // namespace

// Pixels are 32-bit: top byte, red, green, blue.
bool luma_to_float(picture_database source, picture_database destination, const Rect& r,
                   smart_blur_progress progress) {
    // The three weights add up to 219, so white gives 219 and black 0. The top byte takes no part
    // here; recombine_luma takes it from the picture again.
    return row_to_row(source, destination, r, progress, false,
                      [](const uint32_t* in, uint32_t* out, int32_t width) {
                          for (int32_t i = 0; i < width; ++i) {
                              const unit_rgb c = unit_rgb_of(in[i]);
                              out[i] = flow_bits(65.481f * c.red + 128.553f * c.green + 24.966f * c.blue);
                          }
                      });
}

bool float_gradient_x(picture_database source, picture_database destination, const Rect& r,
                      smart_blur_progress progress) {
    return row_to_row(source, destination, r, progress, false,
                      [](const uint32_t* in, uint32_t* out, int32_t width) {
                          const auto v = [&](int32_t i) { return flow_float(in[i]); };
                          // A single column has no neighbour: v(1) and v(width - 2) would read
                          // outside the row.
                          if (width == 1) {
                              out[0] = flow_bits(0.0f);
                              return;
                          }
                          // The values 10, 14, 30 give 4, 10, 16: a one-sided difference at each
                          // end and half of 30 - 10 in the middle.
                          out[0] = flow_bits(v(1) - v(0));
                          for (int32_t i = 1; i < width - 1; ++i)
                              out[i] = flow_bits((v(i + 1) - v(i - 1)) * 0.5f);
                          out[width - 1] = flow_bits(v(width - 1) - v(width - 2));
                      });
}

bool float_gradient_y(picture_database source, picture_database destination, const Rect& r,
                      smart_blur_progress progress) {
    held_flow_planes held{source, destination};
    IPictureDatabase* from = slot_database(held.a);
    IPictureDatabase* to = slot_database(held.b);
    // With one plane, writing row y would change the row that y + 1 reads as its upper neighbour,
    // so that call does nothing and reports success.
    if (!flow_planes_ready(from, to, r) || from == to) return true;
    const int32_t width = r.right - r.left;
    flow_row above = take_flow_row(width), below = take_flow_row(width);
    if (!above || !below) return false;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        // The first row looks down from itself, the last up to itself, the others both ways at half.
        const int32_t up = std::max<int32_t>(y - 1, r.top), down = std::min<int32_t>(y + 1, r.bottom - 1);
        // Inside the area the two neighbours lie two rows apart, hence the half; on the first and
        // last row one of them is the row itself and the difference counts in full. In an area one
        // row high both are the same row and the result is 0.
        const float share = up == y - 1 && down == y + 1 ? 0.5f : 1.0f;
        // Both neighbours are read anew for each row, because the lower buffer doubles as the
        // output and no longer holds plane values after the loop below.
        from->pb_get(int16_t(up), r.left, int16_t(width), above.get());
        from->pb_get(int16_t(down), r.left, int16_t(width), below.get());
        for (int32_t i = 0; i < width; ++i)
            below[size_t(i)] =
                up == down ? flow_bits(0.0f)
                           : flow_bits((flow_float(below[size_t(i)]) - flow_float(above[size_t(i)])) * share);
        to->pb_put(int16_t(y), r.left, int16_t(width), below.get());
        report_flow_row(progress, y, r);
    }
    return true;
}

// The luminance plane is both input and result: after this pass it holds pixels, no longer floats.
// The colour terms cancel for a grey pixel, so a luminance of 109.5 gives K = 0.5 and 128 in all
// three channels. Pure red with its own luminance of 65.481 has K = 0.299 and comes back as 255,
// 0, 0.
bool recombine_luma(picture_database source, picture_database luminance, const Rect& r,
                    smart_blur_progress progress) {
    return row_to_row(
        source, luminance, r, progress, true, [](const uint32_t* pixels, uint32_t* field, int32_t width) {
            for (int32_t i = 0; i < width; ++i) {
                const unit_rgb c = unit_rgb_of(pixels[i]);
                const float cb = -37.797f * c.red - 74.203f * c.green + 112.0f * c.blue;
                const float cr = 112.0f * c.red - 93.786f * c.green - 18.214f * c.blue;
                const float k = flow_float(field[i]) / 219.0f;
                field[i] = (pixels[i] & 0xff000000u) | flow_channel(k + 0.00625893f * cr) << 16 |
                           flow_channel(k - 0.00153632f * cb - 0.00318811f * cr) << 8 |
                           flow_channel(k + 0.00791071f * cb);
            }
        });
}

namespace {

// The progress bar's share: one step a pass.
struct flow_progress {
    // The offset moves on by one share after a pass, while the relay reports within the pass.
    // Without a relay the offset pointer is null and next does nothing.
    smart_blur_progress relay = nullptr;
    float* offset = nullptr;
    float share = 0.0f;
    void next() const {
        if (relay != nullptr) *offset += share;
    }
};

// Each pair gx, gy divided by its length (plus the floor) where it is not 0.
bool normalise_gradient(IPictureDatabase* gx, IPictureDatabase* gy, const Rect& r, uint32_t* x_row,
                        uint32_t* y_row, smart_blur_progress progress) {
    const int32_t width = r.right - r.left;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        gx->pb_get(int16_t(y), r.left, int16_t(width), x_row);
        gy->pb_get(int16_t(y), r.left, int16_t(width), y_row);
        for (int32_t i = 0; i < width; ++i) {
            const float a = flow_float(x_row[i]), b = flow_float(y_row[i]);
            const float square = a * a + b * b;
            if (square > 0.0f) {
                const float length = std::sqrt(square) + kSmartGradientFloor;
                x_row[i] = flow_bits(a / length);
                y_row[i] = flow_bits(b / length);
            }
        }
        gx->pb_put(int16_t(y), r.left, int16_t(width), x_row);
        gy->pb_put(int16_t(y), r.left, int16_t(width), y_row);
        report_flow_row(progress, y, r);
    }
    return true;
}

// Y grows by the step size times the divergence GX + DY.
void flow_step(IPictureDatabase* luminance, IPictureDatabase* gx, IPictureDatabase* dy, const Rect& r,
               float size, uint32_t* y_row, uint32_t* x_row, uint32_t* d_row, smart_blur_progress progress) {
    // At a small peak the unit gradient turns from rising to falling, so the divergence is
    // negative and the value sinks; in a dip it rises. The values are not held to 0..219 here;
    // flow_channel clamps the finished channels.
    const int32_t width = r.right - r.left;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        luminance->pb_get(int16_t(y), r.left, int16_t(width), y_row);
        gx->pb_get(int16_t(y), r.left, int16_t(width), x_row);
        dy->pb_get(int16_t(y), r.left, int16_t(width), d_row);
        for (int32_t i = 0; i < width; ++i)
            y_row[i] = flow_bits(flow_float(y_row[i]) + size * (flow_float(x_row[i]) + flow_float(d_row[i])));
        luminance->pb_put(int16_t(y), r.left, int16_t(width), y_row);
        report_flow_row(progress, y, r);
    }
}

// The result rows into the picture or the preview, mixed through the selection when masked.
bool write_smart_blur_rows(picture_database result, picture* pic, uint32_t* shown, const Rect& r, bool masked,
                           smart_blur_progress progress) {
    // Only the result's reference is owned here. The picture's plane is borrowed from its slot, so
    // the second place stays empty.
    held_flow_planes held{result, {}};
    IPictureDatabase* from = slot_database(held.a);
    IPictureDatabase* image = slot_database(pic->image_plane);
    if (!flow_planes_ready(from, image, r)) return true;
    const int32_t width = r.right - r.left;
    flow_row fresh = take_flow_row(width), old = take_flow_row(width);
    if (!fresh || !old) return false;
    int16_t rows = 0;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        from->pb_get(int16_t(y), r.left, int16_t(width), fresh.get());
        // The old row comes from the picture in both modes, and the mixing happens before the row
        // goes to the preview or the plane.
        if (masked) {
            image->pb_get(int16_t(y), r.left, int16_t(width), old.get());
            (void)mask_row_by_selection(pic, int16_t(y), r.left, int16_t(width), fresh.get(), old.get(),
                                        false);
        }
        if (shown != nullptr) {
            std::copy_n(fresh.get(), width, shown);
            // finish_preview_row returns how far the next preview row lies, so after the loop the
            // pointer stands past the last row. The compositing call gets that end pointer
            // together with the row count.
            shown += finish_preview_row(shown, int16_t(width));
            ++rows;
            continue;
        }
        image->pb_put(int16_t(y), r.left, int16_t(width), fresh.get());
        report_flow_row(progress, y, r);
    }
    if (shown != nullptr) composite_effect_preview(shown, rows);
    return true;
}

} // namespace

smart_blur_result smart_blur_picture(picture* pic, const Rect& area, bool masked, bool preview, bool progress,
                                     float amount) {
    if (pic == nullptr || slot_database(pic->image_plane) == nullptr) return smart_blur_result::done;
    // The fields are top, left, bottom, right. Clipping to the picture here is what keeps the
    // coordinates of all later passes inside the planes, which have the picture's size.
    const Rect r{std::max<int16_t>(area.top, 0), std::max<int16_t>(area.left, 0),
                 std::min(area.bottom, pic->height), std::min(area.right, pic->width)};
    if (r.bottom <= r.top || r.right <= r.left) return smart_blur_result::done;
    int32_t steps = 0;
    float size = 0.0f;
    // An infinite or undefined amount is treated as 0, so it cannot spread through the step size
    // into the luminance.
    smart_blur_steps(std::isfinite(amount) ? amount : 0.0f, &steps, &size);
    const int32_t width = r.right - r.left;

    uint32_t* shown = preview ? update_effect_preview() : nullptr;
    if (preview && shown == nullptr) return smart_blur_result::done;
    const float_field_passes& hooks = float_field_pass_hooks();
    std::optional<scoped_progress> bar;
    flow_progress share;
    if (!preview && progress) {
        set_cursor_by_id(cursor_watch, false);
        bar.emplace(kSmartBlurProgressTitle);
        if (hooks.progress != nullptr && hooks.progress_scale != nullptr &&
            hooks.progress_offset != nullptr) {
            // Six passes a step, plus the luminance, recombining and writing passes: 4 steps make
            // 27 shares of 1/27 each. The relay is set only when all three hooks exist, as next
            // writes through the offset pointer.
            share = flow_progress{hooks.progress, hooks.progress_offset, 1.0f / float(6 * steps + 3)};
            *hooks.progress_scale = share.share;
            *hooks.progress_offset = 0.0f;
        }
    }
    const smart_blur_progress relay = share.relay;

    flow_planes planes;
    const auto make = [&](picture_database& slot) {
        return make_plane_slot(slot, pic, pic->height, pic->width, kFlowPlaneFill, tdt_pixels, 0, 0);
    };
    flow_row a, b, c;
    // The rows are asked for only once all four planes exist, so the one test below catches a
    // missing plane as well as a missing row.
    if (make(planes.y) && make(planes.gx) && make(planes.gy) && make(planes.dy)) {
        a = take_flow_row(width);
        b = take_flow_row(width);
        c = take_flow_row(width);
    }
    if (!a || !b || !c) return smart_blur_result::memory;
    IPictureDatabase* y_db = slot_database(planes.y);
    IPictureDatabase* gx_db = slot_database(planes.gx);
    IPictureDatabase* gy_db = slot_database(planes.gy);
    IPictureDatabase* dy_db = slot_database(planes.dy);

    // From here to write_smart_blur_rows the picture is only read, and that function takes its
    // buffers before its first write, so each memory result leaves the picture unchanged.
    if (!luma_to_float(acquire_database_ref(pic->image_plane), acquire_database_ref(planes.y), r, relay))
        return smart_blur_result::memory;
    share.next();
    // The order matters. Both gradients are taken from the same luminance and normalised as a
    // pair; then gx is replaced by its own derivative, while gy needs the extra plane dy because
    // float_gradient_y cannot work in place. flow_step changes the luminance last, ready for the
    // next round.
    for (int32_t step = 0; step < steps; ++step) {
        if (!float_gradient_x(acquire_database_ref(planes.y), acquire_database_ref(planes.gx), r, relay))
            return smart_blur_result::memory;
        share.next();
        if (!float_gradient_y(acquire_database_ref(planes.y), acquire_database_ref(planes.gy), r, relay))
            return smart_blur_result::memory;
        share.next();
        normalise_gradient(gx_db, gy_db, r, a.get(), b.get(), relay);
        share.next();
        if (!float_gradient_x(acquire_database_ref(planes.gx), acquire_database_ref(planes.gx), r, relay))
            return smart_blur_result::memory;
        share.next();
        if (!float_gradient_y(acquire_database_ref(planes.gy), acquire_database_ref(planes.dy), r, relay))
            return smart_blur_result::memory;
        share.next();
        flow_step(y_db, gx_db, dy_db, r, size, a.get(), b.get(), c.get(), relay);
        share.next();
    }
    if (!recombine_luma(acquire_database_ref(pic->image_plane), acquire_database_ref(planes.y), r, relay))
        return smart_blur_result::memory;
    share.next();
    if (!write_smart_blur_rows(acquire_database_ref(planes.y), pic, shown, r, masked, relay))
        return smart_blur_result::memory;
    if (bar) set_cursor_by_id(cursor_arrow, false);
    return smart_blur_result::done;
}
