/*
 * Scales the selected layers by two percentages, either when a script command is played or when
 * another caller has filled g_scale. scale_current_selection picks one of two routes by the
 * current layer: shapes have their points moved in place, while pixel layers are replaced by
 * resampled copies that scale_layer_picture builds. Both routes set the shared anchor in g_scale
 * first, then open one undo step, so a failure halfway can be taken back as a whole. The script
 * handlers at the end turn text into a token of two floats, and turn that token back into text, an
 * action or a parameter description.
 */
#include "EditOps/scale_selection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/progress_display.h"
#include "EditOps/image_resample.h"
#include "EditOps/mask_row_callbacks.h"
#include "EditOps/picture_flips.h"
#include "EditOps/shape_group_query.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/group_queries.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_gather.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/thumbnails.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "Selections/frisket.h"
#include "Selections/frisket_editing.h"
#include "Selections/frisket_render.h"
#include "Selections/layer_mask_copy.h"
#include "Selections/mask_channel.h"
#include "Selections/mask_geometry.h"
#include "Selections/selection_command_services.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_point_transform.h"

// Shared by all the steps of one scale. The percentages must be set before scale_current_selection
// runs; the anchor is then filled by scale_shapes or scale_pixel_layers, and the two fixed factors
// by scale_shapes alone.
scale_settings g_scale;

namespace {

constexpr int16_t kScaleSizeOutOfRange = 350; // the new size must be 1..32767 pixels on each side
constexpr int16_t kXFactorName = 252, kYFactorName = 253;
constexpr int32_t kWetPaintValue = 153;
constexpr int16_t kScaleProgressList = 189, kScaleProgressTitle = 1;

double x_scale() {
    return double(g_scale.x_percent) / 100.0;
}
double y_scale() {
    return double(g_scale.y_percent) / 100.0;
}

// Gives the percentage as a 16.16 factor: 150 becomes 1.5, which is 0x18000.
Fixed factor_of(float percent) {
    return real_to_fixed(double(percent) / 100.0);
}

// One plane's rows from a place in its database: the rows of a layer's content. A writer moves the
// progress bar on from progress_base by progress_step a row and stops when the user asks it to.
struct plane_window_rows {
    IPictureDatabase* db;
    // Place of the first row in the plane's own coordinates. The row field counts the rows already
    // passed, so the rows must be asked for in order from the top, and each pass needs a fresh
    // struct.
    int16_t top, left, columns;
    int16_t row = 0;
    double progress_base = 0, progress_step = 0;
};

int16_t read_window_rows(void* context, uint32_t* row) {
    auto* p = static_cast<plane_window_rows*>(context);
    p->db->pb_get(int16_t(p->top + p->row++), p->left, p->columns, row);
    return 0;
}

// The row counter has already moved on when the bar is set, so the bar counts this row as done. A
// return of 1 carries the user's stop to the resampler.
int16_t write_window_rows(void* context, uint32_t* row) {
    auto* p = static_cast<plane_window_rows*>(context);
    p->db->pb_put(int16_t(p->top + p->row++), p->left, p->columns, row);
    return set_progress_fraction(p->progress_base + p->row * p->progress_step, true) ? 1 : 0;
}

// A group counts only when group_all_pixel_layers accepts it. This is asked of the current layer
// alone; scale_layer passes over other kinds among the remaining selected layers.
bool is_pixel_like(picture* layer) {
    return layer->kind == picture_kind_pixel ||
           group_all_pixel_layers(layer);
}

// Every pixel layer the scale reaches comes out 1..32767 pixels on each side.
bool layer_fits(picture* layer) {
    // Children hang in a ring whose head is not a layer, so the walk ends on coming back to kids.
    // A null next means there is no ring to walk.
    if (layer->kind == picture_kind_group) {
        if (list_node* kids = layer_children(layer); kids != nullptr && kids->next != nullptr)
            for (list_node* n = kids->next; n != kids; n = n->next)
                if (!layer_fits(as_picture(as_layer(n)))) return false;
        return true;
    }
    // Other kinds pass because scale_layer leaves them as they are.
    if (layer->kind != picture_kind_pixel) return true;
    // The sides are kept in 32 bits for the test, so a large result is refused instead of wrapping
    // when narrowed later. A side of 10000 at 400 percent gives 40000 and fails; a side of 1 at 40
    // percent gives 0 and fails too.
    const int32_t w = scaled_side(layer->bounds.right - layer->bounds.left, x_scale());
    const int32_t h = scaled_side(layer->bounds.bottom - layer->bounds.top, y_scale());
    return w >= 1 && w <= 32767 && h >= 1 && h <= 32767;
}

// Handed to transform_shape_points, which passes nothing but the point, so the anchor and factors
// come from g_scale. With the anchor at 100 and a factor of 1.5, a point at 120 goes to 130.
void scale_shape_point(FixedPoint* p) {
    p->h = g_scale.anchor.h + fixed_mul(p->h - g_scale.anchor.h, g_scale.x_factor);
    p->v = g_scale.anchor.v + fixed_mul(p->v - g_scale.anchor.v, g_scale.y_factor);
}

bool scale_shapes(canvas* c, const std::vector<picture*>& layers) {
    // Shapes turn about the mean centre of all the layers, not the current layer's centre. Failing
    // here happens before the undo step is opened, so there is nothing to take back.
    if (!mean_layer_centre(layers, &g_scale.anchor)) return false;
    g_scale.x_factor = factor_of(g_scale.x_percent);
    g_scale.y_factor = factor_of(g_scale.y_percent);
    begin_command_undo(kScaleSelectionOpcode);
    for (picture* layer : layers) {
        // Invalidated on both sides of the change: first the area the shape leaves, then the area
        // it comes to cover.
        invalidate_layer_area(c, layer);
        transform_shape_points(layer, scale_shape_point);
        invalidate_layer_area(c, layer);
    }
    return true;
}

// Midpoint of two pixel edges in 16.16, which keeps the half pixel: 3 and 6 give 4.5, or 0x48000.
// The sum has to stay within -32768..32767, as it is moved into the upper 16 bits.
int32_t half_sum_fixed(int16_t low, int16_t high) {
    return int32_t((uint32_t(int32_t(low) + high) << 16)) / 2;
}

// The scaled copy of a pixel layer takes the layer's place in the tree, its centre at the anchor plus
// the scaled offset of the layer's centre; the step keeps the layer itself.
bool scale_pixel_layer(canvas* c, picture* layer, picture** result) {
    invalidate_layer_area(c, layer);
    ensure_layer_tool();
    // The copy comes back grown about its own centre, so it still has to be moved for the anchor.
    // Passing true leaves its friskets copied and mapped but not rendered to the mask.
    picture* made = scale_layer_picture(layer, x_scale(), y_scale(), true);
    if (made == nullptr) return false;
    if (!swap_in_layer_copy(layer, made, message_no_memory_for_undo)) return false;
    const int32_t lx = half_sum_fixed(layer->bounds.left, layer->bounds.right);
    const int32_t ly = half_sum_fixed(layer->bounds.top, layer->bounds.bottom);
    const int32_t nx = half_sum_fixed(made->bounds.left, made->bounds.right);
    const int32_t ny = half_sum_fixed(made->bounds.top, made->bounds.bottom);
    // All these values are 16.16. Take a layer from 0 to 100 at 200 percent with the anchor at
    // 200: its centre 50 lies -150 from the anchor, so ox is -300 and the new centre belongs at
    // -100. The copy spans -50 to 150, still centred on 50, so dx is -150 and it ends at -200 to
    // 0.
    const auto ox = int32_t(std::trunc(x_scale() * double(lx - g_scale.anchor.h) + 0.5));
    const auto oy = int32_t(std::trunc(y_scale() * double(ly - g_scale.anchor.v) + 0.5));
    // Adding 0x8000 before the shift rounds to the nearest whole pixel, since a layer can only be
    // moved by whole pixels here.
    const auto dx = int16_t((g_scale.anchor.h + ox - nx + 0x8000) >> 16);
    const auto dy = int16_t((g_scale.anchor.v + oy - ny + 0x8000) >> 16);
    // Both rectangles, the layer's origin and the mask's origin must move by the same amount, or
    // the pixels, the selection and the mask would come apart.
    made->bounds = rect_offset(made->bounds, dx, dy);
    made->selection_bounds = rect_offset(made->selection_bounds, dx, dy);
    made->origin_h = int16_t(made->origin_h + dx);
    made->origin_v = int16_t(made->origin_v + dy);
    if (made->layer_mask != nullptr) {
        made->layer_mask->origin_h = int16_t(made->layer_mask->origin_h + dx);
        made->layer_mask->origin_v = int16_t(made->layer_mask->origin_v + dy);
    }
    realign_layer_to_canvas(made);
    // The copy was created as a new layer, so the settings of the old one are carried over by
    // hand. A new layer attribute that should survive a scale needs a line here.
    std::copy(std::begin(layer->name), std::end(layer->name), std::begin(made->name));
    made->opacity = layer->opacity;
    made->composite_method = layer->composite_method;
    made->depth_composite_method = layer->depth_composite_method;
    // scale_layer_picture cleared this flag on the copy, so the layer's own value is put back.
    made->selection_mask_present = layer->selection_mask_present;
    made->feather_on = layer->feather_on;
    made->feather = layer->feather;
    made->selected = layer->selected;
    made->depth = layer->depth;
    made->flags = layer->flags;
    made->transparency_on = layer->transparency_on;
    made->transparency_inverted = layer->transparency_inverted;
    made->preserve_transparency = layer->preserve_transparency;
    made->pick_up_color = layer->pick_up_color;
    made->drawing_outside_selection = layer->drawing_outside_selection;
    made->drawing_limited = layer->drawing_limited;
    *result = made;
    return true;
}

// Groups are handled depth first and stay the same object, while each pixel layer inside is
// replaced. On false some layers may already be scaled; scale_current_selection takes them back
// through the undo step.
bool scale_layer(canvas* c, picture* layer) {
    picture* now = layer;
    if (layer->kind == picture_kind_group) {
        // Noted before any child is replaced.
        undo_note_group(layer);
        // The children are gathered first because scaling one swaps it for its copy in the tree,
        // which would disturb a walk along the live ring.
        std::vector<picture*> children;
        if (list_node* kids = layer_children(layer); kids != nullptr && kids->next != nullptr)
            for (list_node* n = kids->next; n != kids; n = n->next)
                children.push_back(as_picture(as_layer(n)));
        for (picture* child : children)
            if (!scale_layer(c, child)) return false;
        // Has to follow the children, whose bounds have just changed.
        compute_group_bounds(layer);
    } else if (layer->kind == picture_kind_pixel) {
        if (!scale_pixel_layer(c, layer, &now)) return false;
    } else {
        return true;
    }
    // For a pixel layer this is the copy, as the old layer has left the tree. A group is made
    // current after its children, so the group and not its last child ends up current.
    set_current_layer(c, now);
    invalidate_layer_area(c, now);
    return true;
}

// The selected layers resampled (pixel layers) about the current layer's centre; false when one could not
// be made.
bool scale_pixel_layers(canvas* c, picture* current, const std::vector<picture*>& layers) {
    const Rect& b = current->bounds;
    // Worked out once, before any layer is replaced, since the current layer may itself be among
    // them. One anchor for all keeps the layers' places relative to each other in proportion.
    g_scale.anchor = FixedPoint{half_sum_fixed(b.left, b.right), half_sum_fixed(b.top, b.bottom)};
    begin_command_undo(kScaleSelectionOpcode);
    for (picture* layer : layers)
        if (!scale_layer(c, layer)) return false;
    return true;
}

// The k-th of n planes resampled under one progress bar: from k / n to (k + 1) / n.
bool resample_plane(IPictureDatabase* from, const Point& from_at, int16_t h, int16_t w, IPictureDatabase* to,
                    const Point& to_at, int16_t h2, int16_t w2, bool image, int k, int n) {
    // A missing plane on either side counts as done, not as a failure.
    if (from == nullptr || to == nullptr) return true;
    plane_window_rows reader{from, from_at.v, from_at.h, w}, writer{to, to_at.v, to_at.h, w2};
    // With n = 4, k = 1 and 200 target rows, the bar starts at 0.25 and gains 1/800 a row,
    // reaching 0.5 at the last row, where the next plane takes over.
    writer.progress_base = double(k) / n;
    writer.progress_step = 1.0 / (double(h2) * n);
    // The image plane is resampled as four channels; other planes go by their own type and their
    // own least and greatest values.
    const int32_t format = image ? kResampleFourChannels : from->GetType();
    return resample_image(1, h, w, h2, w2, read_window_rows, &reader, write_window_rows, &writer, 1, format,
                          image ? 0.0 : from->GetMinVal(), image ? 0.0 : from->GetMaxVal()) == kResampleDone;
}

// The layer mask copied from one layer to the scaled one: resampled by the factors, placed as the
// layer's was about its centre.
bool scale_copied_mask(picture* from, picture* to, double sx, double sy) {
    // Needs the bounds of the new layer to be final, because the mask is placed against their
    // centre. Having no mask is a success.
    if (from->layer_mask == nullptr) return true;
    if (!copy_layer_mask(from, to)) return false;
    mask_channel* m = to->layer_mask;
    IPictureDatabase* db = slot_database(m->plane);
    // The copied mask has no plane to resample, so it is left as copied.
    if (db == nullptr) return true;
    Rect before{};
    get_mask_bounds(from->layer_mask, &before);
    const int32_t mh = m->bounds.bottom - m->bounds.top, mw = m->bounds.right - m->bounds.left;
    picture_database made{};
    if (!resample_mask_plane(m, int16_t(scaled_side(mh, sy)), int16_t(scaled_side(mw, sx)), db->GetConstValue(),
                             made))
        return false;
    // After the swap, made holds the old plane, and releasing it drops that one while the mask
    // keeps the resampled plane.
    std::swap(m->plane, made);
    release_database_ref(made);
    scale_mask_rects(m, float(sx), float(sy));
    // The mask's corner keeps its place against the layer's centre, scaled.
    const double fcx = (from->bounds.left + from->bounds.right) / 2.0, fcy = (from->bounds.top + from->bounds.bottom) / 2.0;
    const double tcx = (to->bounds.left + to->bounds.right) / 2.0, tcy = (to->bounds.top + to->bounds.bottom) / 2.0;
    Rect now{};
    get_mask_bounds(m, &now);
    // A mask starting at 10 in a layer from 0 to 100, scaled by 2 about the centre 50, belongs at
    // 50 + (10 - 50) * 2 = -30. The new layer starts at -50, so the mask's inset has grown from 10
    // to 20.
    const auto want_left = int16_t(std::lround(tcx + (before.left - fcx) * sx));
    const auto want_top = int16_t(std::lround(tcy + (before.top - fcy) * sy));
    // The origin is shifted by the gap between the wanted corner and the present one, which leaves
    // the mask's rectangles untouched.
    m->origin_h = int16_t(m->origin_h + want_left - now.left);
    m->origin_v = int16_t(m->origin_v + want_top - now.top);
    return true;
}

} // namespace

// Rounds a positive side to the nearest pixel, halves upward: 3 at 1.5 gives 4.5 and so 5. The
// limit is applied while the value is still a double, because converting one too large for an int
// is undefined. The result can be 0 or more than 16 bits hold, so a caller that narrows it must
// check the range first, as layer_fits does.
int32_t scaled_side(int32_t side, double scale) {
    const double v = std::trunc(double(side) * scale + 0.5);
    return v > 65535.0 ? 65535 : v < -65535.0 ? -65535 : int32_t(v);
}

// Returns a new picture that is not yet in the layer's place, or null; a failure after the null
// check has already been reported. The scaled sides must be within 1..32767. The source layer
// keeps its place and bounds, and the copy is centred on it to within rounding.
picture* scale_layer_picture(picture* layer, double sx, double sy, bool keep_selection) {
    canvas* c = current_canvas;
    if (layer == nullptr) return nullptr;
    const int16_t w = int16_t(layer->bounds.right - layer->bounds.left);
    const int16_t h = int16_t(layer->bounds.bottom - layer->bounds.top);
    // Where the layer's content starts inside its planes: document position less the layer's
    // origin. Point takes the vertical value first.
    const Point from_at{int16_t(layer->bounds.top - layer->origin_v), int16_t(layer->bounds.left - layer->origin_h)};
    const auto w2 = int16_t(scaled_side(w, sx)), h2 = int16_t(scaled_side(h, sy));
    const auto hx = int16_t((w2 - w) / 2), hy = int16_t((h2 - h) / 2);
    const Rect place{int16_t(layer->bounds.top - hy), int16_t(layer->bounds.left - hx),
                     int16_t(layer->bounds.bottom + hy), int16_t(layer->bounds.right + hx)};
    picture* made = create_layer_picture(c, place, 0xFF000000u);
    if (made == nullptr) {
        report_error(message_no_memory_for_undo);
        return nullptr;
    }
    made->kind = picture_kind_pixel;
    // Chosen so that origin plus content offset gives the document position of the upper left
    // corner.
    made->origin_h = int16_t(place.left - made->content_h);
    made->origin_v = int16_t(place.top - made->content_v);
    bool planes = true;
    // Optional planes are made only where the layer has them, and the first failure stops further
    // ones from being tried.
    for (auto plane : {&picture::extra_plane, &picture::wet_plane})
        if (planes && database_is_valid(layer->*plane))
            planes = make_plane_slot_like(made->*plane, layer->*plane, made, made->width, made->height);
    if (planes && layer->wet_paint != nullptr) {
        // The copy gets a wet-paint state of its own, tied to it. The nothrow form turns a lack of
        // memory into the same failure as a missing plane.
        made->wet_paint = new (std::nothrow) ZizuduvOre(made, kWetPaintValue);
        planes = made->wet_paint != nullptr &&
                 (!database_is_valid(layer->aux_plane) ||
                  make_plane_slot_like(made->aux_plane, layer->aux_plane, made, made->width, made->height));
    }
    if (!planes) {
        dispose_picture(made);
        report_error(message_no_memory_for_undo);
        return nullptr;
    }
    const Point to_at{made->content_v, made->content_h};
    // The wet paint is read through a working copy, which the layer's wet-paint state readies for reading.
    picture_database wet_copy{};
    IPictureDatabase* wet_paint_from = nullptr;
    if (layer->wet_paint != nullptr && database_is_valid(layer->aux_plane) &&
        slot_database(made->aux_plane) != nullptr) {
        IPictureDatabase* live = slot_database(layer->aux_plane);
        // The working copy spans whole tiles, just as the live plane does, so the same coordinates
        // hold in both and from_at can be used for it unchanged.
        const int16_t columns = int16_t(live->GetXTiles() * kRipTileSide), rows = int16_t(live->GetYTiles() * kRipTileSide);
        if (!make_plane_slot(wet_copy, layer, rows, columns, 0xFF000000u, tdt_pixels, 0, 0)) {
            dispose_picture(made);
            report_error(message_no_memory_for_undo);
            return nullptr;
        }
        wet_paint_from = slot_database(wet_copy);
        std::vector<uint32_t> row(static_cast<size_t>(columns));
        for (int16_t y = 0; y < rows; ++y) {
            live->pb_get(y, 0, columns, row.data());
            wet_paint_from->pb_put(y, 0, columns, row.data());
        }
        // Works on the copy because the layer itself may be kept by the undo step.
        layer->wet_paint->ActivateTransparency(layer, wet_paint_from);
    }
    // Sources and targets are paired by index, so the two lists must stay in the same order. The
    // image plane has to be first, as index 0 is what selects four-channel resampling below.
    IPictureDatabase* const sources[] = {slot_database(layer->image_plane), slot_database(layer->extra_plane),
                                         slot_database(layer->wet_plane), wet_paint_from};
    IPictureDatabase* const targets[] = {slot_database(made->image_plane), slot_database(made->extra_plane),
                                         slot_database(made->wet_plane), slot_database(made->aux_plane)};
    // Counted beforehand so that the progress bar is shared only among planes that will really be
    // resampled.
    int planes_present = 0;
    for (size_t i = 0; i < std::size(sources); ++i)
        if (sources[i] != nullptr && targets[i] != nullptr) ++planes_present;
    set_cursor_by_id(cursor_watch, false);
    Str255 title{};
    get_indexed_pstring(title, kScaleProgressList, kScaleProgressTitle);
    start_progress(title);
    bool resampled = true;
    // i walks the slots and k counts the pairs actually done, so a skipped slot leaves no gap in
    // the progress.
    for (size_t i = 0, k = 0; resampled && i < std::size(sources); ++i) {
        if (sources[i] == nullptr || targets[i] == nullptr) continue;
        resampled = resample_plane(sources[i], from_at, h, w, targets[i], to_at, h2, w2, i == 0, int(k++),
                                   planes_present);
    }
    // The bar, the working copy and the cursor are dealt with before the result is looked at, so
    // success and failure share the same tidying.
    close_progress();
    release_database_ref(wet_copy);
    set_cursor_by_id(-1, false);
    if (!resampled) {
        dispose_picture(made);
        report_error(message_out_of_memory);
        return nullptr;
    }
    if (made->wet_paint != nullptr) made->wet_paint->SetWetRect(Rect{to_at.v, to_at.h, int16_t(to_at.v + h2), int16_t(to_at.h + w2)});
    // Set from the exact new size, since the halved growth loses a pixel when it is odd: 10 pixels
    // at 150 percent become 15, but hx is 2 and place is only 14 wide.
    made->bounds = Rect{place.top, place.left, int16_t(place.top + h2), int16_t(place.left + w2)};
    made->selection_bounds = made->bounds;
    made->outline_as_rect = 1;
    made->selection_mask_present = 0;
    if (layer->friskets.next != nullptr && !list_is_empty(&layer->friskets)) {
        if (!copy_frisket_list(&made->friskets, &layer->friskets)) {
            dispose_picture(made);
            report_error(message_out_of_memory);
            return nullptr;
        }
        // Centres of the old and new content in plane coordinates, as 16.16; 0x8000 is half a
        // pixel. Content starting at 8 and 100 wide has its centre at 8 + 50 = 58. The friskets
        // are scaled about the first centre and set down about the second.
        const Fixed from_cx = from_at.h * 65536 + w * 0x8000, from_cy = from_at.v * 65536 + h * 0x8000;
        const Fixed to_cx = to_at.h * 65536 + w2 * 0x8000, to_cy = to_at.v * 65536 + h2 * 0x8000;
        map_frisket_list(&made->friskets, from_cx, from_cy, real_to_fixed(sx), real_to_fixed(sy), to_cx,
                         to_cy);
        made->feather_on = layer->feather_on;
        made->feather = layer->feather;
        // A caller that keeps the selection gets only the mapped outlines and sees to the mask
        // state itself.
        if (!keep_selection) {
            Rect changed{};
            render_friskets_to_mask(made, &made->friskets, &changed);
        }
    }
    if (!scale_copied_mask(layer, made, sx, sy)) {
        dispose_picture(made);
        report_error(message_out_of_memory);
        return nullptr;
    }
    return made;
}

// Returns true only when the scale was carried out. It writes no script token; the caller does
// that after success. The current layer decides the route for the whole selection.
bool scale_current_selection() {
    canvas* c = current_canvas;
    if (c == nullptr || c->current_layer == nullptr) return false;
    picture* current = c->current_layer;
    const bool shapes = is_shape_or_shape_group(current);
    if (!shapes && !is_pixel_like(current)) return false;
    const std::vector<picture*> layers = selected_layers_in(c, false);
    if (layers.empty()) return false;
    if (!shapes) {
        // All layers are checked before the undo step opens, so one that would not fit refuses the
        // command with nothing changed.
        for (picture* layer : layers)
            if (!layer_fits(layer)) {
                report_error(kScaleSizeOutOfRange);
                return false;
            }
    }
    // Remembered to tell whether a step was opened. If the scale failed before opening one,
    // undoing would take back the user's previous command instead.
    const undo_record* before = newest_undo_record();
    const bool done = shapes ? scale_shapes(c, layers) : scale_pixel_layers(c, current, layers);
    if (!done) {
        // What was scaled goes back with the step, and the step goes.
        if (newest_undo_record() != before) perform_undo(true);
        return false;
    }
    c->changed = 1;
    mark_thumbnails_dirty(c, true);
    update_last_effect_items();
    return true;
}

// Header, then x, then y: the order compile_scale_selection writes and read_percent reads. The
// three must change together, along with kScaleSelectionTokenLength.
void record_scale_selection(float x_percent, float y_percent) {
    const script_token header{uint16_t(kScaleSelectionOpcode), 0, kScaleSelectionTokenLength};
    record_token(&header, kScriptTokenHeaderSize, script_data_token);
    record_token(&x_percent, sizeof x_percent, script_data_float);
    record_token(&y_percent, sizeof y_percent, script_data_float);
}

namespace {

bool compile_scale_selection(const script_call& call) {
    char** cursor = call.cursor();
    double x = 100.0, y = 100.0;
    // The whole line is parsed before anything is put in the session, so a bad line leaves no
    // partial token.
    if (!parse_double_arg(cursor, "xfactor", &x, kLeastScalePercent, kMostScalePercent) ||
        !parse_double_arg(cursor, "yfactor", &y, kLeastScalePercent, kMostScalePercent) ||
        !expect_end_of_line(cursor))
        return false;
    const float xs = float(x), ys = float(y);
    const script_token header{uint16_t(kScaleSelectionOpcode), 0, kScaleSelectionTokenLength};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(call.session, &xs, sizeof xs, script_data_float);
    session_put_bytes(call.session, &ys, sizeof ys, script_data_float);
    return true;
}

// Each call takes the next float and moves the session on, so the first call gives x and the
// second y.
bool read_percent(const script_call& call, float* value) {
    return call.session != nullptr &&
           session_get_bytes(call.session, value, sizeof *value, script_data_float) == session_read_ok;
}

bool print_scale_selection(const script_call& call) {
    float x = 0, y = 0;
    if (!read_percent(call, &x) || !read_percent(call, &y)) return false;
    char line[80];
    // Uses the words that compile accepts. Two decimals are kept, so 33.333 prints as 33.33 and
    // compiles back to that.
    std::snprintf(line, sizeof line, "scale_selection xfactor %7.2f yfactor %7.2f\n", double(x), double(y));
    print_script_line(line);
    return true;
}

// A played percentage takes compile's range; one that is no number is refused.
bool execute_scale_selection(const script_call& call) {
    float x = 0, y = 0;
    if (!read_percent(call, &x) || !read_percent(call, &y)) return false;
    // Tested before the clamp, which would let it through because every comparison with it is
    // false.
    if (std::isnan(x) || std::isnan(y)) return false;
    g_scale.x_percent = std::clamp(x, kLeastScalePercent, kMostScalePercent);
    g_scale.y_percent = std::clamp(y, kLeastScalePercent, kMostScalePercent);
    // The token is recorded only after success and holds the clamped values actually used. A scale
    // that was refused still returns true; false is kept for a token that cannot be read or holds
    // no number.
    if (scale_current_selection()) {
        update_layer_controls(true);
        record_scale_selection(g_scale.x_percent, g_scale.y_percent);
    }
    return true;
}

bool describe_scale_selection(const script_call& call) {
    for (int16_t name : {kXFactorName, kYFactorName}) {
        // The position is taken before the read, while the session still stands at this parameter;
        // the value is then read only to move on to the next one.
        describe_real_range_param(name, session_get_position(call.session), 0.01, 1000.0, 0, 0, 0);
        float value = 0;
        if (!read_percent(call, &value)) return false;
    }
    return true;
}

// The layout gives the payload length without the header, that is, the two floats.
constexpr script_command kScaleSelectionCommands[] = {
    {.number = kScaleSelectionOpcode,
     .flags = 0xa,
     .names = {"scale_selection"},
     .layout = {token_exactly, kScaleSelectionTokenLength - kScriptTokenHeaderSize},
     .compile = compile_scale_selection,
     .print = print_scale_selection,
     .execute = execute_scale_selection,
     .describe = describe_scale_selection},
};

} // namespace

std::span<const script_command_handler> scale_selection_script_handlers() {
    return script_command_handlers<kScaleSelectionCommands>::list();
}
