#include "DocumentWindows/view_band_compositing.h"

#include "FileFormats/display_reduction.h"

#include <algorithm>
#include <new>
#include <vector>

#include "AppShell/core_utilities.h"
#include "Base/brush_control_values.h"
#include "Color/channel_luts.h"
#include "Color/layer_combine.h"
#include "Controls/pixmap32.h"
#include "DocumentWindows/canvas_view_rendering.h"
#include "DocumentWindows/text_overlay_view.h"
#include "DocumentWindows/tracing_paper.h"
#include "DocumentWindows/view_row_buffers.h"
#include "DocumentWindows/view_scrolling.h"
#include "FileFormats/frame_stack_file.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_buffer_ops.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/vector_layers.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"
#include "Selections/shown_mask.h"
#include "Shapes/shape_layer.h"
#include "Strokes/impasto_depth.h"
#include "Text/text_drawing.h"
#include "Text/text_layer.h"

namespace {

constexpr int32_t kBandRowEntries = 480;
constexpr int32_t kZoomTolerance = 8;
constexpr int32_t kMaxZoom = 0x100000;
constexpr int kTile = kRipTileSide;

bool is_hidden(const layer_header* l) {
    return (l->flags & layer_flag_hidden) != 0;
}

int16_t s16(int v) {
    return static_cast<int16_t>(v);
}

// A tile's window destination: its picture rectangle mapped to the window and grown by one pixel so that
// rounding leaves no gaps, kept when it meets the visible region and the band.
bool tile_destination(const view_transform& view, const Rect& picture_part, const Rect& band_rect,
                      Rect* out) {
    Rect w = map_picture_rect_to_window(view, picture_part);
    w = Rect{s16(w.top - 1), s16(w.left - 1), s16(w.bottom + 1), s16(w.right + 1)};
    RgnHandle visible = view_visible_region();
    if (visible == nullptr || !is_rect_in_region(&w, visible)) return false;
    return rect_intersect(w, band_rect, out);
}

// The per-tile interruption test and bookkeeping shared by both passes; true when the tile is drawn.
bool tile_may_draw(const Rect& destination, bool& interrupted, RgnHandle interrupt_region) {
    if (interrupt_region != nullptr && !interrupted && user_interrupt_pending()) interrupted = true;
    if (!interrupted) return true;
    if (interrupt_region != nullptr) {
        RgnHandle piece = new_region();
        if (piece != nullptr) {
            rect_region(piece, &destination);
            sect_region(piece, view_visible_region(), piece);
            union_region(interrupt_region, piece, interrupt_region);
            dispose_region(piece);
        }
    }
    return false;
}

// Loads a tile, kept locked while the one to its right is read ahead.
ITile* load_view_tile(IPictureDatabase* db, int column, int row) {
    ITile* t = db->load_tile(s16(column), s16(row), false, false);
    if (t == nullptr || t->GetData() == nullptr) return nullptr;
    t->Lock();
    if (column + 1 < db->GetXTiles()) db->preload_tile(s16(column + 1), s16(row));
    t->Unlock();
    return t;
}

// Whether the database's cell holds no tile, only a constant whose pixels are empty (top byte 255).
bool empty_cell(IPictureDatabase* db, int column, int row) {
    if (column < 0 || row < 0 || column >= db->GetXTiles() || row >= db->GetYTiles()) return false;
    const ITileControl* cell = db->GetTileControl(row * db->GetXTiles() + column);
    return cell != nullptr && cell->IsConstant() && (cell->GetConstValue() >> 24) == 0xFF;
}

// The onion-skin mix of a canvas tile with the same tile of the earlier frames; null when a tile is
// missing (the canvas tile is then not drawn).
const uint32_t* onion_skin_tile(frame_stack* stack, view_tracing_proc mix, int count, ITile* current,
                                int column, int row, Rect local) {
    ITile* tiles[5] = {current, nullptr, nullptr, nullptr, nullptr};
    for (int i = 1; i < count; ++i) {
        picture* earlier = stack->onion[i - 1];
        IPictureDatabase* db = earlier ? slot_database(earlier->image_plane) : nullptr;
        if (db == nullptr) return nullptr;
        for (int k = 0; k < i; ++k)
            tiles[k]->Lock();
        tiles[i] = db->load_tile(s16(column), s16(row), false, false);
        for (int k = 0; k < i; ++k)
            tiles[k]->Unlock();
        if (tiles[i] == nullptr) return nullptr;
    }
    pixmap32* map = view_tile_pixmap();
    if (map == nullptr || pixmap32_pixels(map) == nullptr) return nullptr;
    set_pixmap32_size(map, kTile, kTile);
    mix(tiles[0], tiles[1], tiles[2], tiles[3], tiles[4], pixmap32_pixels(map), kTile, kTile, 1, &local);
    return pixmap32_pixels(map);
}

const uint8_t* layer_mask_tile(const mask_channel* mask, const Rect& tile_rect, const Rect& part);

// The image tile with the picture's live wet paint laid over it, in a scratch tile kept for the run: the
// rows of the valid tile-local part are copied and the wet paint of the same place (the aux plane) mixed
// in as the composite reads show it. The plain tile where the aux tile still holds the plane's constant,
// and when the wet tile or the scratch cannot be had.
const uint32_t* with_wet_paint(picture* pic, ITile* image, int column, int row, int16_t rows,
                               int16_t columns) {
    static uint32_t* scratch = nullptr;
    const uint32_t* plain = image->GetData();
    IPictureDatabase* aux = slot_database(pic->aux_plane);
    if (pic->wet_paint == nullptr || aux == nullptr || column >= aux->GetXTiles() || row >= aux->GetYTiles())
        return plain;
    if (aux->GetTileControl(row * aux->GetXTiles() + column)->GetFlag(cf_constant)) return plain;
    if (scratch == nullptr) scratch = reinterpret_cast<uint32_t*>(alloc_ptr(kTile * kTile * 4));
    if (scratch == nullptr) return plain;
    image->Lock();
    ITile* wet = aux->GetLoadTile(s16(row), s16(column), false, image);
    image->Unlock();
    if (wet == nullptr || wet->GetData() == nullptr) return plain;
    plain = image->GetData();
    for (int r = 0; r < rows; ++r) {
        uint32_t* out = scratch + r * kTile;
        std::copy_n(plain + r * kTile, columns, out);
        if (pic->is_canvas)
            pic->wet_paint->ApplyWetPaint(out, wet->GetData() + r * kTile, columns, g_wet_fringe_amount);
        else
            pic->wet_paint->ApplyWetPaintLayer(out, wet->GetData() + r * kTile, columns, g_wet_fringe_amount);
    }
    return scratch;
}

struct band_job {
    canvas* c;
    uint32_t* band;
    Rect band_rect;
    const view_transform* view;
    Rect area; // the band's picture area
    bool interrupted;
    RgnHandle interrupt_region;
};

// The blit of one tile part into the band: where it lands, the tile's place and valid part, the band.
// The caller adds the mode and the sources.
view_blit tile_blit(const band_job& job, const Rect& destination, const Rect& tile_rect, const Rect& part) {
    view_blit b{};
    b.view = job.view;
    b.zoom = job.c ? job.c->zoom : 0x10000;
    b.destination = destination;
    b.start = map_view_window_to_picture(*job.view, Point{destination.top, destination.left});
    b.origin_v = tile_rect.top;
    b.origin_h = tile_rect.left;
    b.stride = kTile;
    b.clip_top = s16(part.top - tile_rect.top);
    b.clip_left = s16(part.left - tile_rect.left);
    b.clip_bottom = s16(part.bottom - tile_rect.top);
    b.clip_right = s16(part.right - tile_rect.left);
    b.band = job.band;
    b.band_rect = job.band_rect;
    return b;
}

void canvas_pass(band_job& job, picture* source, bool hidden, frame_stack* onion, view_tracing_proc mix,
                 int onion_count, const mask_channel* alone, bool canvas_preview) {
    IPictureDatabase* db = slot_database(source->image_plane);
    if (db == nullptr && !hidden && alone == nullptr) return;
    const Rect& a = job.area;
    for (int row = a.top / kTile; row * kTile < a.bottom; ++row) {
        for (int column = a.left / kTile; column * kTile < a.right; ++column) {
            Rect tile_rect{s16(row * kTile), s16(column * kTile), s16(row * kTile + kTile),
                           s16(column * kTile + kTile)};
            Rect part;
            if (!rect_intersect(tile_rect, a, &part)) continue;
            Rect destination;
            if (!tile_destination(*job.view, part, job.band_rect, &destination)) continue;
            if (!tile_may_draw(destination, job.interrupted, job.interrupt_region)) continue;
            view_blit b = tile_blit(job, destination, tile_rect, part);
            if (hidden) {
                b.mode = blit_checkerboard;
                blit_tile_to_view(b);
                continue;
            }
            if (alone != nullptr) {
                // The mask shown alone in grey stands in for the canvas.
                b.mode = canvas_preview ? blit_mask_grey_preview : blit_mask_grey;
                b.mask = layer_mask_tile(alone, tile_rect, part);
                b.mask_pitch = kTile;
                blit_tile_to_view(b);
                continue;
            }
            ITile* t = load_view_tile(db, column, row);
            if (t == nullptr) continue;
            b.source = with_wet_paint(source, t, column, row, b.clip_bottom, b.clip_right);
            if (mix != nullptr) {
                Rect local{0, 0, b.clip_bottom, b.clip_right};
                b.source = onion_skin_tile(onion, mix, onion_count, t, column, row, local);
                if (b.source == nullptr) continue;
            }
            b.mode = canvas_preview ? blit_copy_preview : blit_copy;
            blit_tile_to_view(b);
        }
    }
}

// A layer without pixels of its own (or of a kind not drawn from its tiles) whose mask is active is shown
// through its masked copy, made again when it is missing or out of date; the copy draws through the
// layer's mask as the layer would show it. Null when the layer is drawn itself or no copy can be had.
picture* masked_stand_in(picture* l) {
    if (l->kind == picture_kind_pixel || l->kind == picture_kind_water_color) return nullptr;
    if (l->layer_mask == nullptr || !l->layer_mask->active) return nullptr;
    picture* copy = l->masked_copy;
    if (copy == nullptr || l->masked_copy_dirty) copy = render_layer_rendition(l);
    if (copy == nullptr || copy == l) return nullptr;
    copy->layer_mask = l->layer_mask;
    copy->channel_view = l->channel_view;
    return copy;
}

// The picture that stands in for a layer: its clean masked copy while its mask is active.
picture* drawn_record(picture* l) {
    if (l->layer_mask != nullptr && l->layer_mask->active && l->masked_copy != nullptr &&
        !l->masked_copy_dirty)
        return l->masked_copy;
    return l;
}

// The layer mask's values over a tile's part (canvas coordinates), tile-local rows kTile bytes apart;
// 255 where the mask's plane does not reach, as the row compositor reads them. Null without memory.
const uint8_t* layer_mask_tile(const mask_channel* mask, const Rect& tile_rect, const Rect& part) {
    static uint8_t* bytes = nullptr;
    IPictureDatabase* plane = slot_database(mask->plane);
    if (plane == nullptr) return nullptr;
    if (bytes == nullptr) bytes = reinterpret_cast<uint8_t*>(alloc_ptr(kTile * kTile));
    if (bytes == nullptr) return nullptr;
    Rect mb;
    get_mask_bounds(mask, &mb);
    const int mask_width = plane->GetXTiles() * kTile * 4;
    const int mask_height = plane->GetYTiles() * kTile;
    for (int row = part.top; row < part.bottom; ++row) {
        uint8_t* out = bytes + (row - tile_rect.top) * kTile + (part.left - tile_rect.left);
        const int count = part.right - part.left;
        std::fill(out, out + count, uint8_t{255});
        const int mrow = row - mb.top, mcol = part.left - mb.left;
        if (mrow < 0 || mrow >= mask_height) continue;
        const int first = std::max(0, -mcol), last = std::min(count, mask_width - mcol);
        if (last > first)
            plane->pb_get_mask_packed(s16(mrow), s16(mcol + first), s16(last - first), out + first, false);
    }
    return bytes;
}

// The canvas's pixels (their top bytes the selection) under a layer tile's part (canvas coordinates),
// tile-local rows kTile pixels apart, for a preview limited to the selection. Null without memory.
const uint32_t* selection_tile(canvas* c, const Rect& tile_rect, const Rect& part) {
    static uint32_t* pixels = nullptr;
    IPictureDatabase* db = slot_database(c->image_plane);
    if (db == nullptr) return nullptr;
    if (pixels == nullptr) pixels = reinterpret_cast<uint32_t*>(alloc_ptr(kTile * kTile * 4));
    if (pixels == nullptr) return nullptr;
    const int count = part.right - part.left;
    for (int row = part.top; row < part.bottom; ++row)
        db->pb_get_extended(s16(row), part.left, s16(count),
                            pixels + (row - tile_rect.top) * kTile + (part.left - tile_rect.left));
    return pixels;
}

// The mask of the document's current channel, when it is this layer mask.
bool is_current_channel_mask(const canvas* c, const mask_channel* mask) {
    const auto* entry = static_cast<const channel_entry*>(c->current_channel);
    return mask != nullptr && entry != nullptr && entry->mask == mask;
}

// A pixel layer's tiles combined over the band; a layer whose visible layer mask is the current channel
// shows that mask in grey in its place. preview: a colour preview is shown on the canvas itself.
void pixel_layer_pass(band_job& job, picture* layer, bool preview) {
    picture* l = drawn_record(layer);
    IPictureDatabase* db = slot_database(l->image_plane);
    if (db == nullptr) return;
    // Wet paint may reach past the layer's bounds while it is still wet.
    Rect drawn = l->bounds;
    if (l->wet_paint != nullptr && !l->is_canvas) drawn = rect_union(drawn, l->wet_paint->GetWetRect());
    Rect bounds;
    if (!rect_intersect(drawn, job.area, &bounds)) return;
    // The layer's plane placed at its origin, clipped to its own size and to the canvas.
    Rect plane{l->origin_v, l->origin_h, s16(l->origin_v + l->height), s16(l->origin_h + l->width)};
    if (!rect_intersect(bounds, plane, &bounds)) return;
    canvas* c = job.c;
    // For the time of the drawing the mask-shown byte says whether the mask is shown as the channel.
    const uint8_t kept_view = l->channel_view;
    const bool mask_as_channel = is_mask_visible(l->layer_mask) && is_current_channel_mask(c, l->layer_mask);
    l->channel_view = (mask_as_channel && l == c->current_layer) ? 1 : 0;
    const mask_channel* shown = mask_as_channel ? find_shown_mask(l) : nullptr;
    const bool masked = l->layer_mask != nullptr && l->layer_mask->active;
    setup_layer_float_combine(l, false);
    int16_t mode = blit_layer;
    if (shown != nullptr)
        mode = (preview && c->current_layer == nullptr) ? blit_layer_mask_preview : blit_layer_mask;
    else if (preview && l == c->current_layer)
        mode = blit_layer_preview;
    // A cell that holds only the empty constant changes nothing under a proc that leaves empty pixels
    // and takes no ring value for them: such tiles are neither loaded nor walked.
    const combine_proc proc = RIP_instance().GetFloatCombineProc();
    const bool empty_cells_skip = mode == blit_layer && l->wet_paint == nullptr &&
                                  (proc == RIP_fc_max_mask_flat || proc == RIP_fc_opacity_mask_flat);
    uint32_t* row_buffer = view_row_buffer(view_row_a);
    const int first_row = (bounds.top - l->origin_v) / kTile,
              last_row = (bounds.bottom - 1 - l->origin_v) / kTile;
    const int first_column = (bounds.left - l->origin_h) / kTile;
    const int last_column = (bounds.right - 1 - l->origin_h) / kTile;
    for (int row = first_row; row <= last_row; ++row) {
        for (int column = first_column; column <= last_column; ++column) {
            const int top = l->origin_v + row * kTile, left = l->origin_h + column * kTile;
            Rect tile_rect{s16(top), s16(left), s16(top + kTile), s16(left + kTile)};
            Rect part;
            if (!rect_intersect(tile_rect, bounds, &part)) continue;
            Rect destination;
            if (!tile_destination(*job.view, part, job.band_rect, &destination)) continue;
            if (!tile_may_draw(destination, job.interrupted, job.interrupt_region)) continue;
            view_blit b = tile_blit(job, destination, tile_rect, part);
            b.mode = mode;
            b.row_buffer = row_buffer;
            b.row_buffer_length = kBandRowEntries;
            b.mask_pitch = kTile;
            if (shown != nullptr) {
                b.mask = layer_mask_tile(shown, tile_rect, part);
                if (b.mask != nullptr) blit_tile_to_view(b);
                continue;
            }
            if (empty_cells_skip && empty_cell(db, column, row)) continue;
            ITile* t = load_view_tile(db, column, row);
            if (t == nullptr) continue;
            if (mode == blit_layer_preview && channel_luts.through_selection && c->selection_active) {
                b.selection = selection_tile(c, tile_rect, part);
                // Reading the canvas may have reused the tile's buffer.
                t = load_view_tile(db, column, row);
                if (t == nullptr) continue;
            }
            if (masked && mode == blit_layer) {
                b.mask = layer_mask_tile(l->layer_mask, tile_rect, part);
                // Reading the mask may have reused the tile's buffer.
                t = load_view_tile(db, column, row);
                if (t == nullptr) continue;
            }
            b.source = with_wet_paint(l, t, column, row, b.clip_bottom, b.clip_right);
            blit_tile_to_view(b);
        }
    }
    l->channel_view = kept_view;
}

// The view's picture-to-window mapping as a float matrix in pixels, moved so that the band's top-left
// window pixel is (0, 0).
float_affine band_float_matrix(const view_transform& view, const Rect& band_rect) {
    const FixedAffine& t = view.picture_to_window;
    const double k = 1.0 / 65536.0;
    const double ex = t.tx - (double(t.a) * t.ox + double(t.c) * t.oy) * k;
    const double ey = t.ty - (double(t.b) * t.ox + double(t.d) * t.oy) * k;
    return float_affine{float(t.a * k),
                        float(t.b * k),
                        float(t.c * k),
                        float(t.d * k),
                        float(ex * k - band_rect.left),
                        float(ey * k - band_rect.top)};
}

// A window rectangle mapped from a picture rectangle reaches one pixel past it on the right and bottom;
// in an unturned view it is trimmed to the window pixels whose picture position lies inside.
void trim_to_picture_rect(const view_transform& view, const Rect& picture_rect, Rect& window) {
    const FixedAffine& m = view.window_to_picture;
    if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0 || rect_is_empty(window)) return;
    auto column_of = [&](int h) {
        return map_view_window_to_picture(view, Point{window.top, s16(h)}).h >> 16;
    };
    auto row_of = [&](int v) { return map_view_window_to_picture(view, Point{s16(v), window.left}).v >> 16; };
    while (window.right > window.left && column_of(window.right - 1) >= picture_rect.right)
        --window.right;
    while (window.left < window.right && column_of(window.left) < picture_rect.left)
        ++window.left;
    while (window.bottom > window.top && row_of(window.bottom - 1) >= picture_rect.bottom)
        --window.bottom;
    while (window.top < window.bottom && row_of(window.top) < picture_rect.top)
        ++window.top;
}

// Each mask channel of the canvas that is switched on tints the picture in its colour and opacity.
void tint_pass(band_job& job, canvas* c) {
    if (c->masks.next == nullptr || list_is_empty(&c->masks)) return;
    const Rect& a = job.area;
    for (int row = a.top / kTile; row * kTile < a.bottom; ++row) {
        for (int column = a.left / kTile; column * kTile < a.right; ++column) {
            Rect tile_rect{s16(row * kTile), s16(column * kTile), s16(row * kTile + kTile),
                           s16(column * kTile + kTile)};
            Rect part;
            if (!rect_intersect(tile_rect, a, &part)) continue;
            Rect destination;
            if (!tile_destination(*job.view, part, job.band_rect, &destination)) continue;
            if (!tile_may_draw(destination, job.interrupted, job.interrupt_region)) continue;
            for (list_node* n = c->masks.next; n != &c->masks; n = n->next) {
                auto* mask = reinterpret_cast<mask_channel*>(n);
                if (!is_mask_visible(mask)) continue;
                view_blit b = tile_blit(job, destination, tile_rect, part);
                b.mode = blit_mask_tint;
                b.mask = layer_mask_tile(mask, tile_rect, part);
                b.mask_pitch = kTile;
                b.tint = uint32_t(mask->value32) & 0xFFFFFFu;
                b.opacity = uint16_t(mask->value16);
                blit_tile_to_view(b);
            }
        }
    }
}

// A text layer draws its text straight into the band through the view.
void text_layer_pass(band_job& job, picture* layer) {
    text_layer* text = as_text(static_cast<layer_header*>(layer));
    if (text->block == nullptr) return;
    const int32_t width = job.band_rect.right - job.band_rect.left;
    const int32_t height = job.band_rect.bottom - job.band_rect.top;
    const float_affine to_band = band_float_matrix(*job.view, job.band_rect);
    Rect part;
    if (rects_meet(layer->bounds, job.area)) {
        Rect window = map_picture_rect_to_window(*job.view, layer->bounds);
        trim_to_picture_rect(*job.view, layer->bounds, window);
        if (rect_intersect(window, job.band_rect, &part))
            draw_text_layer_pixels(text->block, to_band, job.band, height, width,
                                   rect_offset(part, s16(-job.band_rect.left), s16(-job.band_rect.top)));
    }
    // The editing overlay reaches past the text (the frame's margin, the caret after the last letter):
    // it is drawn over the whole band.
    draw_text_overlay_in_band(text, to_band, job.band, height, width,
                              rect_offset(job.band_rect, s16(-job.band_rect.left), s16(-job.band_rect.top)));
}

// A shape is drawn from its fill and stroke renditions, pixel pictures of their own, made anew when one
// that is needed is missing.
void shape_layer_pass(band_job& job, picture* layer) {
    if (!ensure_shape_renditions(layer)) return;
    const shape_layer* shape = as_shape(static_cast<layer_header*>(layer));
    for (picture* rendition : {shape->fill_rendering, shape->stroke_rendering})
        if (rendition != nullptr) pixel_layer_pass(job, rendition, false);
}

// The strip walk. In an unturned view of the canvas and plain pixel layers the band is composited in
// strips of rows, every picture in order before the next strip. A picture's samples in the strip are
// gathered tile by tile (each tile's sampled rows in order, later sampled rows asked for ahead) into one
// buffer and then combined a whole row per call. Reads follow the window pixels drawn: zoomed out only
// the sampled rows and, in them, the sampled columns' lines of each tile are read, on the one grid the
// view's matrix gives across tile seams, and each picture is clipped to its bounds exactly.

// A reduced copy of a picture of the walk (or of the view's combined picture, below): the pixels at the
// positions offset + j step across and down (16.16, truncated to the pixel), the exact samples of a view
// zoomed out by that step, read without the rest of each sampled row. A whole step of 2 or 4 also serves
// the views whose step is a whole multiple of it; any other step (1/3, a zoom typed in) is the view's
// own, its grid the one the view's matrix gives. The view maps a window pixel to offset + a w exactly, so
// scrolling by whole window pixels keeps the grid (the offset is the view's position modulo the step).
struct reduced_level {
    int32_t step = 0;                   // 16.16, at least 2 pixels
    int32_t offset_h = 0, offset_v = 0; // 16.16 in [0, step); whole for a whole step
    int width = 0, height = 0;
    // Pixel (j, i) is the plane's ((offset_h + j step) >> 16, (offset_v + i step) >> 16).
    std::vector<uint32_t> pixels;
    std::vector<uint64_t> taken; // per tile, what its part was taken from (a build or a generation); 0 none
};

// A picture's reduced copy, for the frames drawn from the pictures themselves (a stack that changed).
// One per step kept (2, 4 and the view's own, as the combined picture's copies are), so that a frame of a
// changed stack after a change of zoom finds the copies the combined picture's copy was made from.
struct source_level {
    IPictureDatabase* db = nullptr;
    reduced_level levels[3];
};

// The slot of a reduced copy of the step among the three kept.
int level_slot(int32_t step) {
    return step == 2 << 16 ? 0 : (step == 4 << 16 ? 1 : 2);
}

// One picture of the walk: the canvas (copied into the band) or a layer (combined over it).
struct row_source {
    picture* layer = nullptr; // null for the canvas
    IPictureDatabase* db = nullptr;
    int origin_v = 0, origin_h = 0;
    Rect bounds{};           // picture rectangle whose samples are drawn
    bool skip_empty = false; // cells holding only the empty constant change nothing
    size_t segments_begin = 0, segments_end = 0;
    const reduced_level* level = nullptr; // its reduced copy holding the samples, or null
};

// The band columns of one picture whose samples lie in one tile column.
struct row_segment {
    int tile_column;
    int32_t first, count; // band columns
    int32_t x;            // tile-local 16.16 sample position at first
};

// Whether a pixel layer draws through the plain layer blit: no mask applied or shown in its place, no
// wet paint, no colour preview.
bool plain_pixel_layer(const canvas* c, picture* layer) {
    if (layer->kind != picture_kind_pixel && layer->kind != picture_kind_water_color) return false;
    const picture* l = drawn_record(layer);
    if (l->layer_mask != nullptr && (l->layer_mask->active || (is_mask_visible(l->layer_mask) &&
                                                               is_current_channel_mask(c, l->layer_mask))))
        return false;
    return l->wet_paint == nullptr;
}

// The band columns whose samples (x0 + i a, 16.16, from band column 0) fall in the source's bounds, cut
// at its tile columns.
void add_row_segments(row_source& s, int32_t x0, int32_t a, int32_t width, std::vector<row_segment>& out) {
    s.segments_begin = s.segments_end = out.size();
    const int32_t left = int32_t{s.bounds.left} << 16;
    const sample_walk w =
        clip_sample_walk(0, width, x0 - left, 0, a, 0, 0, 0, 0x10000, (s.bounds.right - s.bounds.left) << 16);
    if (w.count <= 0) return;
    int64_t x = int64_t{w.x} + left - (int64_t{s.origin_h} << 16); // plane-local
    for (int32_t i = w.first, end = w.first + w.count; i < end;) {
        const int column = static_cast<int>((x >> 16) / kTile);
        const int64_t right = int64_t{column + 1} * kTile << 16;
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(end - i, (right - x + a - 1) / a));
        out.push_back(row_segment{column, i, n, static_cast<int32_t>(x - (int64_t{column} * kTile << 16))});
        x += int64_t{n} * a;
        i += n;
    }
    s.segments_end = out.size();
}

// The sources of the strip walk, canvas first, when the band can be drawn by it: unturned view, nothing
// interrupted, the band wholly visible, a plain canvas and only plain pixel layers drawn.
bool strip_walk_sources(band_job& job, picture* source, bool plain_canvas, std::vector<row_source>& out) {
    const FixedAffine& m = job.view->window_to_picture;
    if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0 || job.interrupted) return false;
    // The strip walk samples single pixels: the smooth zoomed-out display draws box-averaged tiles.
    if (job.c && display_reduces_at(job.c->zoom)) return false;
    RgnHandle visible = view_visible_region();
    Rect seen{};
    get_region_bounds(visible, &seen);
    const Rect& b = job.band_rect;
    if (!is_rectangular_region(visible) || seen.top > b.top || seen.left > b.left || seen.bottom < b.bottom ||
        seen.right < b.right)
        return false;
    canvas* c = job.c;
    IPictureDatabase* db = slot_database(source->image_plane);
    if (!plain_canvas || source->wet_paint != nullptr || db == nullptr) return false;
    out.clear();
    out.push_back(row_source{nullptr, db, 0, 0, job.area});
    if (list_is_empty(&source->children)) return true;
    const bool current_only = has_shown_layer_mask(c);
    for_each_layer_start(&source->children, 1);
    for (picture* layer = next_layer_in_walk(); layer; layer = next_layer_in_walk()) {
        const bool drawn = current_only ? layer == c->current_layer : !c->mask_alone;
        if (!drawn || is_hidden(layer) || layer->kind == picture_kind_group) continue;
        if (!plain_pixel_layer(c, layer)) return false;
        picture* l = drawn_record(layer);
        IPictureDatabase* layer_db = slot_database(l->image_plane);
        const Rect plane{l->origin_v, l->origin_h, s16(l->origin_v + l->height), s16(l->origin_h + l->width)};
        Rect bounds;
        if (layer_db == nullptr || !rect_intersect(l->bounds, job.area, &bounds) ||
            !rect_intersect(bounds, plane, &bounds))
            continue;
        setup_layer_float_combine_with_view(l, false, false);
        const combine_proc proc = RIP_instance().GetFloatCombineProc();
        if (proc == nullptr) continue;
        row_source s{l, layer_db, l->origin_v, l->origin_h, bounds};
        s.skip_empty = proc == RIP_fc_max_mask_flat || proc == RIP_fc_opacity_mask_flat;
        out.push_back(s);
    }
    return true;
}

// Window rows ahead of the one being read whose samples are asked for: one row of a segment takes less
// time to read than memory takes to answer.
constexpr int32_t kRowsAhead = 2;

// Asks the cache for the samples of a later row of a segment, a line at a time (rows of a zoomed-out
// view lie apart in the tile, a stride the processor's own read-ahead does not follow). Always inlined:
// the compiler counts a function of nothing but prefetches as one without effects and drops its calls.
[[gnu::always_inline]] inline void prefetch_segment(const uint32_t* row, const row_segment& g, int32_t a) {
    const int32_t first = g.x >> 16;
    const int32_t last = static_cast<int32_t>((g.x + int64_t{a} * (g.count - 1)) >> 16);
    constexpr int32_t kLinePixels = 16;
    for (int32_t h = first; h < last; h += kLinePixels)
        __builtin_prefetch(row + h);
    __builtin_prefetch(row + last);
}

// Asks the cache for a run of a reduced copy's row a later window row reads: the processor's own
// read-ahead stops at the end of each page, and a copy's row spans pages. Always inlined (as above).
[[gnu::always_inline]] inline void prefetch_run(const uint32_t* from, int32_t count) {
    constexpr int32_t kLinePixels = 16;
    for (int32_t i = 0; i < count; i += kLinePixels)
        __builtin_prefetch(from + i);
    __builtin_prefetch(from + count - 1);
}

// The strip's scratch: one row of a layer's gathered samples (the band's width) and per segment whether
// its cell gave none (an empty constant or a tile that could not be had); per canvas row the row whose
// samples it shows.
struct strip_scratch {
    uint32_t* samples = nullptr;
    int32_t length = 0;
    std::vector<uint8_t> gap;
    std::vector<int> from;     // per row, the row whose samples it shows
    std::vector<ITile*> tiles; // per segment, the tile of the tile row in use (combined straight from it)
    std::vector<int> tile_rows;
    std::vector<uint8_t> locked; // per segment, whether its tile was locked here

    bool reserve(int32_t pixels) {
        if (length >= pixels) return true;
        free_ptr(reinterpret_cast<Ptr>(samples));
        samples = reinterpret_cast<uint32_t*>(alloc_ptr(pixels * 4));
        length = samples != nullptr ? pixels : 0;
        return samples != nullptr;
    }
};

bool whole_step(int32_t step) {
    return (step & 0xFFFF) == 0;
}

// The offset of the grid of the given step through a sample position (16.16): the position modulo the
// step; for a whole step only the pixel counts, so the fraction goes.
int32_t grid_offset(int64_t position, int32_t step) {
    int64_t m = position % step;
    if (m < 0) m += step;
    return whole_step(step) ? int32_t(m & ~int64_t{0xFFFF}) : int32_t(m);
}

// The first j >= 0 whose position offset + j step lies in pixel v or after it.
int first_step_at(int v, int64_t offset, int32_t step) {
    const int64_t need = (int64_t{v} << 16) - offset;
    return need <= 0 ? 0 : int((need + step - 1) / step);
}

// The index on a grid of a sample position that lies on it (for a whole step, anywhere in the pixel).
int grid_index(int64_t position, int32_t offset, int32_t step) {
    if (whole_step(step)) position &= ~int64_t{0xFFFF};
    return int((position - offset) / step);
}

// The copy sized for a plane of width x height on the grid of the step and offsets, emptied when any of
// them differs from what it holds; false without memory.
bool shape_level(reduced_level& level, int32_t step, int32_t offset_h, int32_t offset_v, int width,
                 int height, size_t tiles) {
    const int w = first_step_at(width, offset_h, step), h = first_step_at(height, offset_v, step);
    if (level.step == step && level.offset_h == offset_h && level.offset_v == offset_v && level.width == w &&
        level.height == h && level.taken.size() == tiles)
        return true;
    level.step = step;
    level.offset_h = offset_h;
    level.offset_v = offset_v;
    level.width = w;
    level.height = h;
    level.taken.assign(tiles, 0);
    try {
        level.pixels.resize(size_t(w) * size_t(h));
    } catch (const std::bad_alloc&) {
        level = reduced_level{};
        return false;
    }
    return true;
}

// Copies a tile's samples (its pixels, at tile column and row of a plane width x height) into the copy.
void take_tile_part(reduced_level& level, const uint32_t* pixels, int column, int row, int width,
                    int height) {
    const int32_t step = level.step;
    const int x0 = column * kTile, y0 = row * kTile;
    const int x1 = std::min<int>(x0 + kTile, width), y1 = std::min<int>(y0 + kTile, height);
    const int j0 = first_step_at(x0, level.offset_h, step);
    const int j1 = std::min(level.width, first_step_at(x1, level.offset_h, step));
    const int i0 = first_step_at(y0, level.offset_v, step);
    const int i1 = std::min(level.height, first_step_at(y1, level.offset_v, step));
    if (j1 <= j0) return;
    // The tile-local columns sampled, the same in every row.
    static std::vector<int> columns;
    columns.resize(size_t(j1 - j0));
    for (int j = j0; j < j1; ++j)
        columns[size_t(j - j0)] = int((level.offset_h + int64_t{j} * step) >> 16) - x0;
    const bool even = whole_step(step);
    const int k = step >> 16;
    for (int i = i0; i < i1; ++i) {
        const int y = int((level.offset_v + int64_t{i} * step) >> 16) - y0;
        const uint32_t* from = pixels + y * kTile;
        uint32_t* to = level.pixels.data() + size_t(i) * size_t(level.width) + j0;
        if (even) {
            from += columns[0];
            for (int j = 0; j < j1 - j0; ++j, from += k)
                to[j] = *from;
        } else {
            for (int j = 0; j < j1 - j0; ++j)
                to[j] = from[columns[size_t(j)]];
        }
    }
}

// The step (16.16) of the reduced copies that hold an unturned view's samples, the same step across and
// down of at least 2 picture pixels per window pixel: 4 or 2 for a whole multiple of them, else the
// view's own; 0 when no copy serves it (closer views read the full pictures).
int32_t reduced_step(const FixedAffine& m) {
    if (m.a != m.d || m.a < 0x20000) return 0;
    if (whole_step(m.a) && (m.a >> 16) % 4 == 0) return 4 << 16;
    if (whole_step(m.a) && (m.a >> 16) % 2 == 0) return 2 << 16;
    return m.a;
}

// A picture's reduced copy of the step through the sample at plane position (x, y) (16.16), its parts
// under the source's bounds taken from the picture's tiles as they now stand (a tile's content
// generation tells); cells the walk skips as empty are not taken. Null without memory or a tile.
const reduced_level* source_level_for(std::vector<source_level>& all, const row_source& s, int32_t step,
                                      int64_t x, int64_t y) {
    IPictureDatabase* db = s.db;
    auto it = std::find_if(all.begin(), all.end(), [&](const source_level& e) { return e.db == db; });
    if (it == all.end()) it = all.insert(all.end(), source_level{db, {}});
    reduced_level& level = it->levels[level_slot(step)];
    const int columns = db->GetXTiles(), rows = db->GetYTiles();
    if (!shape_level(level, step, grid_offset(x, step), grid_offset(y, step), columns * kTile, rows * kTile,
                     size_t(columns) * size_t(rows)))
        return nullptr;
    const int first_row = (s.bounds.top - s.origin_v) / kTile;
    const int last_row = (s.bounds.bottom - 1 - s.origin_v) / kTile;
    const int first_column = (s.bounds.left - s.origin_h) / kTile;
    const int last_column = (s.bounds.right - 1 - s.origin_h) / kTile;
    for (int row = first_row; row <= last_row; ++row)
        for (int column = first_column; column <= last_column; ++column) {
            if (s.skip_empty && empty_cell(db, column, row)) continue;
            const size_t index = size_t(row) * size_t(columns) + size_t(column);
            const uint64_t generation = db->GetTileControl(int(index))->GetGeneration();
            if (generation != 0 && level.taken[index] == generation) continue;
            level.taken[index] = 0;
            ITile* t = load_view_tile(db, column, row);
            if (t == nullptr) return nullptr;
            take_tile_part(level, t->GetData(), column, row, columns * kTile, rows * kTile);
            level.taken[index] = generation;
        }
    return &level;
}

// Gathers one segment's samples at plane row position y (16.16) from a reduced copy (the view's step a
// (16.16) the copy's or a whole multiple of it).
void gather_from_level(const reduced_level& level, const row_segment& g, int64_t y, int32_t a,
                       uint32_t* out) {
    const int64_t x = (int64_t{g.tile_column} * kTile << 16) + g.x;
    const uint32_t* from = level.pixels.data() +
                           size_t(grid_index(y, level.offset_v, level.step)) * size_t(level.width) +
                           grid_index(x, level.offset_h, level.step);
    const int skip = a / level.step;
    if (skip == 1) {
        std::copy_n(from, g.count, out);
        return;
    }
    for (int32_t i = 0; i < g.count; ++i)
        out[i] = from[i * skip];
}

// A layer over the strip, row by row: at one picture pixel per window pixel across each row of each
// segment is combined straight from its tile row; at any other step each row's samples are gathered
// segment by segment into one row (which window rows that sample the same picture row take again) and
// combined over the runs of segments that gave samples. Rows go in order and segments left to right,
// the order the dither ring is read in whichever way the samples are had. A segment's tile stays locked
// while the other segments' tiles of the row are loaded.
void strip_layer_rows(const row_source& s, const std::vector<row_segment>& segments, int32_t y, int32_t d,
                      int32_t a, int rows, uint32_t* band, int32_t width, strip_scratch& scratch) {
    const size_t count = s.segments_end - s.segments_begin;
    const bool unscaled = a == 0x10000;
    scratch.tiles.assign(count, nullptr);
    scratch.tile_rows.assign(count, -1);
    scratch.locked.assign(count, 0);
    scratch.gap.assign(count, 1);
    auto release = [&](size_t k) {
        if (scratch.locked[k]) scratch.tiles[k]->Unlock();
        scratch.tiles[k] = nullptr;
        scratch.locked[k] = 0;
    };
    setup_layer_float_combine_with_view(s.layer, false, false);
    const combine_proc combine = RIP_instance().GetFloatCombineProc();
    // At the copy's own step a row of the copy holds the samples in the band's order, one after another
    // across the segments: they are combined straight from it (a combine proc only reads its source).
    const bool direct = s.level != nullptr && a == s.level->step;
    const uint32_t* level_row = nullptr; // with direct, the copy's row: band column i at level_shift + i
    std::ptrdiff_t level_shift = 0;
    int32_t run_first = 0, run_count = 0; // with direct, the band columns the segments cover
    if (direct && count > 0) {
        const row_segment& g = segments[s.segments_begin];
        level_shift =
            grid_index((int64_t{g.tile_column} * kTile << 16) + g.x, s.level->offset_h, a) - g.first;
        const row_segment& last = segments[s.segments_end - 1];
        run_first = g.first;
        run_count = last.first + last.count - g.first;
    }
    int32_t yr = y;
    int sampled = -1; // the picture row whose samples the row holds
    for (int r = 0; r < rows; ++r, yr += d) {
        const int py = yr >> 16;
        if (py < s.bounds.top || py >= s.bounds.bottom) continue;
        const int local = py - s.origin_v, tile_row = local / kTile;
        uint32_t* out = band + std::ptrdiff_t(r) * width;
        const int next = ((yr + d * kRowsAhead) >> 16) - s.origin_v;
        const bool ahead =
            next != local && next >= 0 && next / kTile == tile_row && next + s.origin_v < s.bounds.bottom;
        if (s.level != nullptr && py != sampled) {
            // The samples are the reduced copy's; the gaps the walk of the tiles would leave, the same.
            const int64_t plane_y = yr - (int64_t{s.origin_v} << 16);
            if (direct) {
                const int i = grid_index(plane_y, s.level->offset_v, a);
                level_row = s.level->pixels.data() + size_t(i) * size_t(s.level->width);
                if (i + kRowsAhead < s.level->height) {
                    const std::ptrdiff_t ahead = kRowsAhead * std::ptrdiff_t(s.level->width);
                    prefetch_run(level_row + ahead + level_shift + run_first, run_count);
                }
            }
            for (size_t k = 0; k < count; ++k) {
                const row_segment& g = segments[s.segments_begin + k];
                scratch.gap[k] = s.skip_empty && empty_cell(s.db, g.tile_column, tile_row);
                if (!scratch.gap[k] && !direct)
                    gather_from_level(*s.level, g, plane_y, a, scratch.samples + g.first);
            }
            sampled = py;
        } else if (unscaled || py != sampled) {
            for (size_t k = 0; k < count; ++k) {
                const row_segment& g = segments[s.segments_begin + k];
                if (scratch.tile_rows[k] != tile_row) {
                    release(k);
                    scratch.tile_rows[k] = tile_row;
                    ITile* t = s.skip_empty && empty_cell(s.db, g.tile_column, tile_row)
                                   ? nullptr
                                   : load_view_tile(s.db, g.tile_column, tile_row);
                    if (t != nullptr && (t->tile_flags & tf_locked) == 0) {
                        t->Lock();
                        scratch.locked[k] = 1;
                    }
                    scratch.tiles[k] = t;
                }
                scratch.gap[k] = scratch.tiles[k] == nullptr;
                if (scratch.gap[k]) continue;
                uint32_t* row = scratch.tiles[k]->GetData() + (local - tile_row * kTile) * kTile;
                if (unscaled)
                    combine(out + g.first, row + (g.x >> 16), static_cast<short>(g.count));
                else
                    sample_source_row(row, g.x, a, g.count, scratch.samples + g.first);
                // The segment's row kRowsAhead rows down, if its tile has it: the segments' rows lie in
                // as many tiles, more streams than the processor's own read-ahead follows.
                if (ahead) prefetch_segment(row + (next - local) * kTile, g, a);
            }
            sampled = py;
            if (unscaled) continue;
        }
        for (size_t k = 0; k < count;) {
            if (scratch.gap[k]) {
                ++k;
                continue;
            }
            size_t end = k;
            while (end < count && !scratch.gap[end])
                ++end;
            const row_segment& first = segments[s.segments_begin + k];
            const row_segment& last = segments[s.segments_begin + end - 1];
            uint32_t* from = direct ? const_cast<uint32_t*>(level_row + (level_shift + first.first))
                                    : scratch.samples + first.first;
            combine(out + first.first, from, static_cast<short>(last.first + last.count - first.first));
            k = end;
        }
    }
    for (size_t k = 0; k < count; ++k)
        release(k);
}

// One picture over the strip's rows [0, rows) of band (rows width apart), the first at picture row y
// (16.16) and each d further: the canvas's samples gathered into the band tile by tile (each tile's
// sampled rows in order, later sampled rows asked for ahead; a row that samples the picture row of the
// row above copies it), a layer combined over them row by row.
void strip_source(const row_source& s, const std::vector<row_segment>& segments, int32_t y, int32_t d,
                  int32_t a, int rows, uint32_t* band, int32_t width, strip_scratch& scratch) {
    const size_t count = s.segments_end - s.segments_begin;
    if (count == 0) return;
    if (s.layer != nullptr) {
        strip_layer_rows(s, segments, y, d, a, rows, band, width, scratch);
        return;
    }
    if (s.level != nullptr) {
        int32_t yr = y;
        for (int r = 0; r < rows; ++r, yr += d) {
            const int py = yr >> 16;
            if (py < s.bounds.top || py >= s.bounds.bottom) continue;
            for (size_t k = 0; k < count; ++k) {
                const row_segment& g = segments[s.segments_begin + k];
                gather_from_level(*s.level, g, yr - (int64_t{s.origin_v} << 16), a,
                                  band + std::ptrdiff_t(r) * width + g.first);
            }
        }
        return;
    }
    scratch.from.resize(size_t(rows));
    for (int r = 0, yr = y; r < rows; ++r, yr += d)
        scratch.from[size_t(r)] = r > 0 && (yr >> 16) == ((yr - d) >> 16) ? scratch.from[size_t(r - 1)] : r;
    for (size_t k = 0; k < count; ++k) {
        const row_segment& g = segments[s.segments_begin + k];
        ITile* t = nullptr;
        int loaded_row = -1;
        int32_t yr = y;
        for (int r = 0; r < rows; ++r, yr += d) {
            const int py = yr >> 16;
            if (py < s.bounds.top || py >= s.bounds.bottom) continue;
            const int local = py - s.origin_v, tile_row = local / kTile;
            if (tile_row != loaded_row) {
                loaded_row = tile_row;
                t = s.skip_empty && empty_cell(s.db, g.tile_column, tile_row)
                        ? nullptr
                        : load_view_tile(s.db, g.tile_column, tile_row);
            }
            if (t == nullptr) continue;
            const int from = scratch.from[size_t(r)];
            const uint32_t* row = t->GetData() + (local - tile_row * kTile) * kTile;
            uint32_t* out = band + std::ptrdiff_t(r) * width + g.first;
            if (from != r)
                std::copy_n(band + std::ptrdiff_t(from) * width + g.first, g.count, out);
            else
                sample_source_row(row, g.x, a, g.count, out);
            const int next = ((yr + d * kRowsAhead) >> 16) - s.origin_v;
            if (next != local && next >= 0 && next / kTile == tile_row && next + s.origin_v < s.bounds.bottom)
                prefetch_segment(row + (next - local) * kTile, g, a);
        }
    }
}

// The view's combined picture. A frame drawn from the sources combines every layer under every window
// pixel it shows, and zoomed out samples far more picture area than it draws, each picture's sampled rows
// through the whole width of their tiles; the canvas and its plain layers are therefore combined once
// into a picture of the canvas's size, tile by tile as frames need them, and frames sample that one
// picture (at zoom 1 a copy of its rows). A partly covered pixel keeps the dither it was combined with,
// so frames of an unchanged stack show the same bytes. A tile is combined again when a cell it was made
// from has taken a new content generation (every write, undo swap and reset gives one); the whole
// picture when the stack (which layers, where, how combined) differs, once that stack has been drawn for
// a whole frame's worth of bands, so that a drag or a slider redraws as before and is not combined anew
// at every step.
//
// Zoomed out by a whole step of 2 or 4 picture pixels per window pixel, frames sample every second or
// fourth pixel of every second or fourth row: a frame would read each sampled row through its whole
// width. The combined picture therefore keeps reduced copies, and so does each picture of the walk for
// the frames of a changed stack; a tile's part of a copy is taken again whenever the tile is combined
// again (its content changes).

// While a layer's opacity (or method, or visibility) changes frame after frame, as in a slider's drag,
// the frames are drawn from the sources, and the canvas and the layers under the changed one stay as they
// were. Each band therefore keeps its pixels combined from those alone, window pixels as the band drew
// them; the following frames copy them and combine only the changed layer and those above it. A band's
// copy is keyed by all its pixels follow: the band, the sources under the changed one and the content
// generations of their cells under it; none holds anything once the view's matrix changes. Partly
// covered pixels of the layers combined over the copy take their dither from another place of the ring
// than in a frame combining every layer, within one level.
struct under_band {
    Rect rect{};
    uint64_t key = 0; // what pixels holds; 0 nothing
    std::vector<uint32_t> pixels;
};

struct view_composite {
    IPictureDatabase* plane = nullptr;
    int16_t width = 0, height = 0;
    uint64_t stack = 0;   // the stack the built tiles were combined from
    uint64_t pending = 0; // a different stack drawn in the latest bands, and in how many
    int pending_bands = 0;
    std::vector<uint64_t> built;         // per tile, the generations it was combined from; 0: not built
    reduced_level levels[3];             // steps 2 and 4, and the view's own step
    uint64_t level_stack[3] = {0, 0, 0}; // the stack each was combined from
    std::vector<source_level> sources;   // the walk's pictures' copies
    int share_bands = 0;                 // bands drawn since the frame's share of tiles was last given
    int share_left = 0;                  // tiles of a reduced copy the frame may still combine
    bool share_whole = false;            // none combined yet in the frame
    std::vector<uint64_t> source_keys;   // per source of the stack drawn last, its source_key
    size_t under_count = 0;              // the sources below the one the latest stack change reached
    uint64_t under_view = 0;             // the view's matrix the kept bands were drawn through
    std::vector<under_band> under;       // the bands' pixels of the sources below the changed one
};

uint64_t mixed(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 29);
}

// A layer's rectangle of the canvas: its bounds, cut to its plane and the canvas.
Rect composite_bounds(const canvas* c, const picture* l) {
    const Rect plane{l->origin_v, l->origin_h, s16(l->origin_v + l->height), s16(l->origin_h + l->width)};
    const Rect whole{0, 0, c->height, c->width};
    Rect r{}, out{};
    if (!rect_intersect(l->bounds, plane, &r) || !rect_intersect(r, whole, &out)) return Rect{};
    return out;
}

// A rectangle's four edges in one value.
uint64_t rect_bits(const Rect& r) {
    return uint64_t(uint16_t(r.top)) << 48 | uint64_t(uint16_t(r.left)) << 32 |
           uint64_t(uint16_t(r.bottom)) << 16 | uint16_t(r.right);
}

// Everything about one source of the strip walk that the combined pixels depend on besides its cells'
// content.
uint64_t source_key(const canvas* c, const row_source& s) {
    uint64_t h = mixed(reinterpret_cast<uintptr_t>(s.db),
                       uint64_t(uint16_t(s.db->GetXTiles())) << 16 | uint16_t(s.db->GetYTiles()));
    if (s.layer == nullptr) return h;
    h = mixed(h, reinterpret_cast<uintptr_t>(s.layer));
    h = mixed(h, uint64_t(uint16_t(s.origin_v)) << 16 | uint16_t(s.origin_h));
    h = mixed(h, rect_bits(composite_bounds(c, s.layer)));
    setup_layer_float_combine_with_view(s.layer, false, false);
    h = mixed(h, reinterpret_cast<uintptr_t>(RIP_instance().GetFloatCombineProc()));
    return mixed(h, RIP_instance().GetFloatCombineOpacity());
}

// The key of every source (source_key) into keys, and that of the whole stack: everything about the strip
// walk's sources that the combined pixels depend on besides the cells' content.
uint64_t stack_key(const canvas* c, const std::vector<row_source>& sources, std::vector<uint64_t>& keys) {
    keys.clear();
    uint64_t h = mixed(0, uint64_t(uint16_t(c->width)) << 16 | uint16_t(c->height));
    for (const row_source& s : sources) {
        keys.push_back(source_key(c, s));
        h = mixed(h, keys.back());
    }
    return h;
}

// The content generations of the source's cells under part (canvas coordinates) mixed into h.
uint64_t mix_cell_generations(uint64_t h, const row_source& s, const Rect& part) {
    IPictureDatabase* db = s.db;
    const int first_row = (part.top - s.origin_v) / kTile, last_row = (part.bottom - 1 - s.origin_v) / kTile;
    const int first_column = (part.left - s.origin_h) / kTile;
    const int last_column = (part.right - 1 - s.origin_h) / kTile;
    for (int r = first_row; r <= last_row && r < db->GetYTiles(); ++r)
        for (int k = first_column; k <= last_column && k < db->GetXTiles(); ++k)
            h = mixed(h, db->GetTileControl(r * db->GetXTiles() + k)->GetGeneration());
    return h;
}

// The content generations of every cell a tile of the combined picture is made from, in one value.
uint64_t tile_sources_key(const canvas* c, const std::vector<row_source>& sources, int column, int row) {
    const Rect tile{s16(row * kTile), s16(column * kTile), s16(row * kTile + kTile),
                    s16(column * kTile + kTile)};
    uint64_t h = 1;
    for (const row_source& s : sources) {
        Rect part{};
        const Rect b = s.layer != nullptr ? composite_bounds(c, s.layer) : Rect{0, 0, c->height, c->width};
        if (rect_intersect(tile, b, &part)) h = mix_cell_generations(h, s, part);
    }
    return h | 1;
}

// Combines one tile of the picture: the canvas's pixels, then each layer over them in order.
bool build_composite_tile(view_composite& vc, const canvas* c, const std::vector<row_source>& sources,
                          int column, int row) {
    ITile* out = vc.plane->load_tile(s16(column), s16(row), true, true);
    if (out == nullptr || out->GetData() == nullptr) return false;
    const bool was_locked = (out->tile_flags & tf_locked) != 0;
    out->Lock();
    const Rect tile{s16(row * kTile), s16(column * kTile), s16(row * kTile + kTile),
                    s16(column * kTile + kTile)};
    const Rect whole{0, 0, c->height, c->width};
    Rect part{};
    rect_intersect(tile, whole, &part);
    uint32_t* pixels = out->GetData();
    for (const row_source& s : sources) {
        Rect p = part;
        combine_proc combine = nullptr;
        if (s.layer != nullptr) {
            if (!rect_intersect(part, composite_bounds(c, s.layer), &p)) continue;
            setup_layer_float_combine_with_view(s.layer, false, false);
            combine = RIP_instance().GetFloatCombineProc();
            if (combine == nullptr) continue;
        }
        const short count = s16(p.right - p.left);
        for (int y = p.top; y < p.bottom; ++y) {
            uint32_t* dst = pixels + (y - tile.top) * kTile + (p.left - tile.left);
            if (combine == nullptr)
                s.db->pb_get(s16(y), p.left, count, dst);
            else
                s.db->pb_combine(s16(y - s.origin_v), s16(p.left - s.origin_h), count, dst, combine);
        }
    }
    if (!was_locked) out->Unlock();
    return true;
}

// Frames over which a combined picture (or a reduced copy) is combined anew under the window after a stack
// change; at full resolution a window over as few tiles as a frame combines at least (zoomed in) is
// combined in one frame.
constexpr int kRebuildFrames = 3;
constexpr int kLeastShareTiles = 16;

// How many bands of this height a whole frame of the picture takes.
int bands_per_frame(const band_job& job) {
    const Rect whole{0, 0, job.c->height, job.c->width};
    Rect shown = map_picture_rect_to_window(*job.view, whole), seen{}, frame{};
    get_region_bounds(view_visible_region(), &seen);
    if (!rect_intersect(shown, seen, &frame)) return 1;
    const int band = std::max(1, job.band_rect.bottom - job.band_rect.top);
    return std::max(1, (frame.bottom - frame.top + band - 1) / band);
}

// A combined picture (or its reduced copy) is combined anew a share per frame: a band whose stale tiles
// the frame's share still holds combines them and is drawn from the picture, any other from the sources
// as in the frame of the change, so that no frame while it is combined costs much more than that one. The
// first band of a frame to find stale tiles combines them whatever their count, so the picture is always
// completed. Counts the band; at the first band of a frame the share is a third of the tiles under the
// window, or least if more.
void count_share_band(view_composite& vc, const band_job& job, int frame_bands, int least) {
    if (vc.share_bands++ % frame_bands != 0) return;
    Rect seen{}, shown{};
    get_region_bounds(view_visible_region(), &seen);
    const Rect whole{0, 0, job.c->height, job.c->width};
    const int tiles = rect_intersect(map_window_rect_to_picture(*job.view, seen), whole, &shown)
                          ? ((shown.bottom - 1) / kTile - shown.top / kTile + 1) *
                                ((shown.right - 1) / kTile - shown.left / kTile + 1)
                          : 0;
    vc.share_left = std::max(least, (tiles + kRebuildFrames - 1) / kRebuildFrames);
    vc.share_whole = true;
    vc.share_bands = 1;
}

// Whether the band may combine its stale tiles out of the frame's share, taken from it when it may.
bool take_share(view_composite& vc, int stale) {
    if (stale > vc.share_left && !vc.share_whole) return false;
    vc.share_left = std::max(0, vc.share_left - stale);
    vc.share_whole = false;
    return true;
}

// The tiles of the canvas's grid under the band's area: rows [first_row, end_row), columns [first, end).
struct band_tiles {
    int first_row, end_row, first, end;
};

band_tiles band_tiles_of(const band_job& job) {
    const Rect& a = job.area;
    return band_tiles{a.top / kTile, (a.bottom + kTile - 1) / kTile, a.left / kTile,
                      (a.right + kTile - 1) / kTile};
}

// The content keys of the band's tiles (tile_sources_key) into keys, row by row, and how many differ from
// what the tiles were made from (made: per tile of the canvas's grid, columns across).
int stale_tiles(const band_job& job, const std::vector<row_source>& sources, const band_tiles& t,
                const std::vector<uint64_t>& made, int columns, std::vector<uint64_t>& keys) {
    const size_t across = size_t(t.end - t.first);
    keys.resize(size_t(t.end_row - t.first_row) * across);
    int stale = 0;
    for (int row = t.first_row; row < t.end_row; ++row)
        for (int column = t.first; column < t.end; ++column) {
            uint64_t& key = keys[size_t(row - t.first_row) * across + size_t(column - t.first)];
            key = tile_sources_key(job.c, sources, column, row);
            stale += made[size_t(row) * size_t(columns) + size_t(column)] != key;
        }
    return stale;
}

// What a band does with its tiles: nothing (up to date), draw itself from the sources this frame, or
// combine its stale tiles anew out of the frame's share. A band of fewer window pixels than a tile holds
// (the refresh around a dab) costs less drawn from the sources than a whole tile combined anew: its
// tiles wait for a larger band. keys gets the tiles' content keys (stale_tiles).
enum class band_share { current, from_sources, build };

band_share plan_band_share(view_composite& vc, const band_job& job, const std::vector<row_source>& sources,
                           const band_tiles& t, const std::vector<uint64_t>& made, int columns,
                           std::vector<uint64_t>& keys) {
    const Rect& b = job.band_rect;
    const bool small_band = int32_t(b.bottom - b.top) * int32_t(b.right - b.left) < kTile * kTile;
    const int stale = stale_tiles(job, sources, t, made, columns, keys);
    if (stale == 0) return band_share::current;
    if (small_band || !take_share(vc, stale)) return band_share::from_sources;
    return band_share::build;
}

// The frames a changed stack is drawn from the sources before the combined picture is combined anew for
// it: one, or two while the bands keep the layers under the changed one, which makes those frames cheap (a
// dragged slider may show a value for two frames before it moves on, and the picture combined for it
// would go stale at the next).
int pending_frames(const view_composite& vc) {
    return vc.under_count >= 2 ? 2 : 1;
}

// The combined picture, its tiles under the band's area up to date; null when the band is drawn from
// the sources themselves (a stack not yet drawn for a whole frame, a small band over a tile out of date,
// or no memory).
IPictureDatabase* composite_for_band(band_job& job, const std::vector<row_source>& sources, uint64_t stack) {
    canvas* c = job.c;
    auto* vc = static_cast<view_composite*>(c->view_composite);
    if (stack != vc->stack || vc->plane == nullptr) {
        if (stack != vc->pending) {
            vc->pending = stack;
            vc->pending_bands = 0;
        }
        if (++vc->pending_bands <= pending_frames(*vc) * bands_per_frame(job)) return nullptr;
        if (vc->plane == nullptr || vc->width != c->width || vc->height != c->height) {
            if (vc->plane != nullptr) vc->plane->dispose_database();
            vc->plane = RIP_instance().CreatePictureDatabase(c->width, c->height, 0, tdt_pixels, 0, 0);
            if (vc->plane == nullptr) return nullptr;
            vc->width = c->width;
            vc->height = c->height;
        }
        vc->stack = stack;
        vc->built.assign(size_t(vc->plane->GetXTiles()) * size_t(vc->plane->GetYTiles()), 0);
        vc->share_bands = 0;
    }
    count_share_band(*vc, job, bands_per_frame(job), kLeastShareTiles);
    static std::vector<uint64_t> keys;
    const band_tiles t = band_tiles_of(job);
    const int first_row = t.first_row, end_row = t.end_row, first = t.first, end = t.end;
    const size_t across = size_t(end - first);
    switch (plan_band_share(*vc, job, sources, t, vc->built, vc->plane->GetXTiles(), keys)) {
    case band_share::current:
        return vc->plane;
    case band_share::from_sources:
        return nullptr;
    case band_share::build:
        break;
    }
    for (int row = first_row; row < end_row; ++row)
        for (int column = first; column < end; ++column) {
            const size_t index = size_t(row) * size_t(vc->plane->GetXTiles()) + size_t(column);
            const uint64_t key = keys[size_t(row - first_row) * across + size_t(column - first)];
            if (vc->built[index] == key) continue;
            vc->built[index] = 0;
            if (!build_composite_tile(*vc, c, sources, column, row)) return nullptr;
            vc->built[index] = key;
        }
    return vc->plane;
}

// The part of the combined picture's reduced copy under the tiles [first_column, end_column) of a tile
// row, combined from the pictures' copies: the canvas's samples, then each layer's combined over them,
// row by row across the tiles (as few calls as the rows allow), runs over cells the walk skips as empty
// left out as the walk leaves them. False when a copy cannot be had.
bool build_reduced_tiles(reduced_level& level, const canvas* c, const std::vector<row_source>& sources,
                         std::vector<source_level>& copies, int first_column, int end_column, int row) {
    const int32_t step = level.step;
    const Rect tile{s16(row * kTile), s16(first_column * kTile), s16(row * kTile + kTile),
                    s16(end_column * kTile)};
    const Rect whole{0, 0, c->height, c->width};
    Rect part{};
    if (!rect_intersect(tile, whole, &part)) return true;
    for (const row_source& s : sources) {
        row_source r = s;
        if (s.layer != nullptr) {
            if (!rect_intersect(part, composite_bounds(c, s.layer), &r.bounds)) continue;
        } else {
            r.bounds = part;
        }
        const int64_t origin_h = int64_t{s.origin_h} << 16, origin_v = int64_t{s.origin_v} << 16;
        const reduced_level* from =
            source_level_for(copies, r, step, level.offset_h - origin_h, level.offset_v - origin_v);
        if (from == nullptr) return false;
        combine_proc combine = nullptr;
        if (s.layer != nullptr) {
            setup_layer_float_combine_with_view(s.layer, false, false);
            combine = RIP_instance().GetFloatCombineProc();
            if (combine == nullptr) continue;
        }
        const int j0 = first_step_at(r.bounds.left, level.offset_h, step);
        const int j1 = std::min(level.width, first_step_at(r.bounds.right, level.offset_h, step));
        const int i0 = first_step_at(r.bounds.top, level.offset_v, step);
        const int i1 = std::min(level.height, first_step_at(r.bounds.bottom, level.offset_v, step));
        if (j1 <= j0) continue;
        // Position j of the row in the source's plane (16.16), and its index in the source's copy.
        auto plane_x = [&](int j) { return level.offset_h + int64_t{j} * step - origin_h; };
        const int first_in = grid_index(plane_x(j0), from->offset_h, step) - j0;
        // The first position at or after the tile column after the one of plane position x.
        auto next_cell = [&](int64_t x) {
            const int cell = int(x >> 16) / kTile;
            return std::min(j1, first_step_at((cell + 1) * kTile + s.origin_h, level.offset_h, step));
        };
        for (int i = i0; i < i1; ++i) {
            const int64_t y = level.offset_v + int64_t{i} * step - origin_v;
            const int local_v = int(y >> 16);
            // The source's copy's row: composite position j at in[first_in + j].
            const uint32_t* in =
                from->pixels.data() + size_t(grid_index(y, from->offset_v, step)) * size_t(from->width);
            uint32_t* out = level.pixels.data() + size_t(i) * size_t(level.width);
            if (combine == nullptr) {
                std::copy_n(in + (first_in + j0), j1 - j0, out + j0);
                continue;
            }
            // Runs of the layer's cells across the row, broken only at cells the walk skips as empty.
            for (int j = j0; j < j1;) {
                int end = j;
                while (end < j1) {
                    const int64_t x = plane_x(end);
                    if (s.skip_empty && empty_cell(s.db, int(x >> 16) / kTile, local_v / kTile)) break;
                    end = next_cell(x);
                }
                if (end > j) {
                    // A combine proc only reads its source.
                    combine(out + j, const_cast<uint32_t*>(in + (first_in + j)), short(end - j));
                    j = end;
                    continue;
                }
                j = next_cell(plane_x(j));
            }
        }
    }
    return true;
}

// The combined picture's reduced copy of the step and offsets, its parts under the band's area up to
// date; null when the band is drawn from the pictures themselves (as composite_for_band: a stack not yet
// drawn for a whole frame, a small band over a part out of date, or no memory).
const reduced_level* reduced_composite_for_band(band_job& job, const std::vector<row_source>& sources,
                                                std::vector<source_level>& copies, uint64_t stack,
                                                int32_t step, int32_t offset_h, int32_t offset_v) {
    canvas* c = job.c;
    auto* vc = static_cast<view_composite*>(c->view_composite);
    const int which = level_slot(step);
    reduced_level& level = vc->levels[which];
    const int columns = (c->width + kTile - 1) / kTile, rows = (c->height + kTile - 1) / kTile;
    const int frame_bands = bands_per_frame(job);
    if (stack != vc->level_stack[which]) {
        if (stack != vc->pending) {
            vc->pending = stack;
            vc->pending_bands = 0;
        }
        if (++vc->pending_bands <= pending_frames(*vc) * frame_bands) return nullptr;
        vc->level_stack[which] = stack;
        level.taken.assign(size_t(columns) * size_t(rows), 0);
        vc->share_bands = 0;
    }
    if (!shape_level(level, step, offset_h, offset_v, c->width, c->height, size_t(columns) * size_t(rows)))
        return nullptr;
    count_share_band(*vc, job, frame_bands, 0);
    static std::vector<uint64_t> keys;
    const band_tiles t = band_tiles_of(job);
    const int first_row = t.first_row, end_row = t.end_row, first = t.first, end = t.end;
    const size_t across = size_t(end - first);
    switch (plan_band_share(*vc, job, sources, t, level.taken, columns, keys)) {
    case band_share::current:
        return &level;
    case band_share::from_sources:
        return nullptr;
    case band_share::build:
        break;
    }
    for (int row = first_row; row < end_row; ++row) {
        const uint64_t* row_keys = keys.data() + size_t(row - first_row) * across;
        uint64_t* taken = level.taken.data() + size_t(row) * size_t(columns);
        // Runs of tiles out of date, each combined in one go.
        for (int column = first; column < end;) {
            if (taken[column] == row_keys[column - first]) {
                ++column;
                continue;
            }
            int stop = column;
            while (stop < end && taken[stop] != row_keys[stop - first])
                taken[stop++] = 0;
            if (!build_reduced_tiles(level, c, sources, copies, column, stop, row)) return nullptr;
            for (int t = column; t < stop; ++t)
                taken[t] = row_keys[t - first];
            column = stop;
        }
    }
    return &level;
}

// The band's rows [top, top + rows) from a reduced copy: the same pixels the combined picture's samples
// give, the window pixels whose sample lies outside the area left as they are.
void strip_from_level(const reduced_level& level, const band_job& job, const FixedPoint& start, int top,
                      int rows, uint32_t* out) {
    const FixedAffine& m = job.view->window_to_picture;
    const Rect& band = job.band_rect;
    const Rect& a = job.area;
    const int32_t width = band.right - band.left;
    const int32_t step = m.a;
    const int skip = step / level.step;
    const int first = std::clamp(first_step_at(a.left, start.h, step), 0, width);
    const int end = std::clamp(first_step_at(a.right, start.h, step), 0, width);
    if (end <= first) return;
    const int j = grid_index(start.h + int64_t{first} * step, level.offset_h, level.step);
    int64_t y = start.v + int64_t{top - band.top} * step;
    for (int r = 0; r < rows; ++r, y += step) {
        const int py = int(y >> 16);
        if (py < a.top || py >= a.bottom) continue;
        const uint32_t* from =
            level.pixels.data() + size_t(grid_index(y, level.offset_v, level.step)) * size_t(level.width) + j;
        uint32_t* to = out + std::ptrdiff_t(r) * width + first;
        if (skip == 1)
            std::copy_n(from, end - first, to);
        else
            for (int i = 0; i < end - first; ++i)
                to[i] = from[i * skip];
    }
}

// The view's matrix in one value.
uint64_t view_key(const FixedAffine& m) {
    uint64_t h = 0;
    for (int32_t v : {m.a, m.b, m.c, m.d, m.tx, m.ty, m.ox, m.oy})
        h = mixed(h, uint32_t(v));
    return h;
}

// Notes the view and the stack of the band's sources (their keys): the kept bands hold nothing once the
// view's matrix changes; at a stack change, the sources below the first that differs from the stack drawn
// before are the ones the kept bands may hold.
void note_view_and_stack(view_composite& vc, const band_job& job, const std::vector<uint64_t>& keys) {
    const uint64_t view = view_key(job.view->window_to_picture);
    if (view != vc.under_view) {
        // The bands keep their buffers: a view scrolled or zoomed is drawn in the same bands.
        for (under_band& u : vc.under)
            u.key = 0;
        vc.under_view = view;
    }
    if (keys == vc.source_keys) return;
    const size_t common = std::min(keys.size(), vc.source_keys.size());
    size_t first = 0;
    while (first < common && keys[first] == vc.source_keys[first])
        ++first;
    vc.under_count = first;
    vc.source_keys = keys;
}

// The band's kept pixels, made for it when it has none (the copies of the bands it overlaps go: the
// window's bands are laid out anew). Null for a band of fewer pixels than a tile (the refresh around a
// dab draws all its sources), below two sources kept (the canvas alone costs no more to sample than its
// copy) or without memory.
under_band* under_band_for(view_composite& vc, const band_job& job) {
    const Rect& r = job.band_rect;
    const size_t pixels = size_t(r.bottom - r.top) * size_t(r.right - r.left);
    if (vc.under_count < 2 || pixels < size_t(kTile) * size_t(kTile)) return nullptr;
    for (under_band& u : vc.under)
        if (rect_bits(u.rect) == rect_bits(r)) return &u;
    std::erase_if(vc.under, [&](const under_band& u) { return rects_meet(u.rect, r); });
    try {
        vc.under.push_back(under_band{r, 0, std::vector<uint32_t>(pixels)});
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return &vc.under.back();
}

// What a kept band's pixels of the first count sources follow besides the view's matrix: the band, the
// pasteboard colour, the sources' keys and their cells' content generations under the band.
uint64_t under_key(const band_job& job, const std::vector<row_source>& sources,
                   const std::vector<uint64_t>& keys, size_t count) {
    uint64_t h = mixed(mixed(count, pasteboard_color), rect_bits(job.band_rect));
    for (size_t i = 0; i < count; ++i) {
        h = mixed(h, keys[i]);
        Rect part{};
        if (rect_intersect(sources[i].bounds, job.area, &part)) h = mix_cell_generations(h, sources[i], part);
    }
    return h | 1;
}

// Draws the band by the strip walk; false (nothing drawn) when it does not apply or has no buffer.
bool strip_walk_pass(band_job& job, picture* source, bool plain_canvas) {
    static std::vector<row_source> sources;
    static std::vector<row_segment> segments;
    static strip_scratch scratch;
    if (!strip_walk_sources(job, source, plain_canvas, sources)) return false;
    const FixedAffine& m = job.view->window_to_picture;
    const Rect& band = job.band_rect;
    const FixedPoint start = map_view_window_to_picture(*job.view, Point{band.top, band.left});
    // Zoomed out by 2 or more the pictures' reduced copies stand for them; those of pictures no longer
    // drawn are let go.
    const int32_t k = source == job.c ? reduced_step(m) : 0;
    const int32_t offset_h = k != 0 ? grid_offset(start.h, k) : 0,
                  offset_v = k != 0 ? grid_offset(start.v, k) : 0;
    std::vector<source_level>* copies = nullptr;
    if (k != 0) {
        if (job.c->view_composite == nullptr) job.c->view_composite = new view_composite;
        copies = &static_cast<view_composite*>(job.c->view_composite)->sources;
        std::erase_if(*copies, [&](const source_level& e) {
            return std::none_of(sources.begin(), sources.end(),
                                [&](const row_source& r) { return r.db == e.db; });
        });
        // Room for every source's copy, so that the pointers the sources keep stay valid.
        copies->reserve(sources.size());
    }
    // The canvas with layers is drawn from its combined picture, at every zoom: zoomed out by 2 or 4 the
    // combined picture's reduced copy, combined from the pictures' copies.
    const reduced_level* level = nullptr;
    // Drawn from the sources, a band may start from its kept pixels of those under the changed layer.
    under_band* kept = nullptr;
    size_t kept_count = 0;
    uint64_t kept_key = 0;
    if (source == job.c && sources.size() > 1) {
        static std::vector<uint64_t> keys;
        if (job.c->view_composite == nullptr) job.c->view_composite = new view_composite;
        auto* vc = static_cast<view_composite*>(job.c->view_composite);
        const uint64_t stack = stack_key(job.c, sources, keys);
        note_view_and_stack(*vc, job, keys);
        bool combined = false;
        if (k != 0) {
            level = reduced_composite_for_band(job, sources, *copies, stack, k, offset_h, offset_v);
            combined = level != nullptr;
        } else if (IPictureDatabase* plane = composite_for_band(job, sources, stack)) {
            sources.resize(1);
            sources[0] = row_source{nullptr, plane, 0, 0, job.area};
            combined = true;
        }
        if (!combined && (kept = under_band_for(*vc, job)) != nullptr) {
            kept_count = std::min(vc->under_count, sources.size());
            kept_key = under_key(job, sources, keys, kept_count);
        }
    }
    const bool kept_holds = kept != nullptr && kept->key == kept_key;
    // Drawn from the pictures themselves, each samples its reduced copy where it has one (not needed for
    // those the kept band holds).
    if (k != 0 && level == nullptr)
        for (size_t i = kept_holds ? kept_count : 0; i < sources.size(); ++i) {
            row_source& r = sources[i];
            r.level = source_level_for(*copies, r, k, start.h - (int64_t{r.origin_h} << 16),
                                       start.v - (int64_t{r.origin_v} << 16));
        }
    // Kept anew, the band holds its pixels only once wholly drawn.
    if (kept != nullptr && !kept_holds) kept->key = 0;
    const int32_t width = band.right - band.left, height = band.bottom - band.top;
    // As many rows as the band buffer holds, so that each tile's sampled rows of a band are read in one
    // run, the pattern the read-ahead follows best.
    constexpr int32_t kStripPixels = view_band_capacity;
    const int strip_rows = static_cast<int>(std::clamp<int32_t>(kStripPixels / width, 1, height));
    if (!scratch.reserve(width)) return false;
    segments.clear();
    for (row_source& s : sources)
        add_row_segments(s, start.h, m.a, width, segments);
    const Rect shown = map_picture_rect_to_window(*job.view, job.area);
    int32_t y = start.v;
    for (int top = band.top; top < band.bottom; top += strip_rows, y += m.d * strip_rows) {
        const int rows = std::min<int>(strip_rows, band.bottom - top);
        Rect rest{}, left{s16(top), band.left, band.bottom, band.right};
        if (rect_intersect(left, shown, &rest) && !tile_may_draw(rest, job.interrupted, job.interrupt_region))
            return true;
        uint32_t* out = job.band + static_cast<std::ptrdiff_t>(top - band.top) * width;
        if (level != nullptr) {
            strip_from_level(*level, job, start, top, rows, out);
            continue;
        }
        size_t first = 0;
        if (kept != nullptr) {
            uint32_t* pixels = kept->pixels.data() + (out - job.band);
            const size_t count = size_t(rows) * size_t(width);
            if (kept_holds) {
                std::copy_n(pixels, count, out);
            } else {
                for (size_t i = 0; i < kept_count; ++i)
                    strip_source(sources[i], segments, y, m.d, m.a, rows, out, width, scratch);
                std::copy_n(out, count, pixels);
            }
            first = kept_count;
        }
        for (size_t i = first; i < sources.size(); ++i)
            strip_source(sources[i], segments, y, m.d, m.a, rows, out, width, scratch);
    }
    if (kept != nullptr) kept->key = kept_key;
    return true;
}

} // namespace

bool render_view_band(canvas* c, uint32_t* band, const Rect& band_rect, const view_transform& view,
                      bool interrupted, RgnHandle interrupt_region, picture* source) {
    if (c == nullptr || band == nullptr || source == nullptr) return true;
    const bool hidden = is_hidden(source);
    // Onion skin runs only through a mixing procedure the tile library has for the frame count; any
    // other count shows the canvas as it is.
    auto* stack = static_cast<frame_stack*>(c->frame_stack);
    view_tracing_proc mix = nullptr;
    int onion_count = 0;
    if (tracing_paper_on && stack != nullptr && !hidden) {
        onion_count = stack->layers;
        mix = RIP_instance().get_view_tracing(static_cast<short>(onion_count));
        if (mix != nullptr &&
            (view_tile_pixmap() == nullptr || pixmap32_pixels(view_tile_pixmap()) == nullptr))
            mix = nullptr;
    }
    if (!alloc_view_row_buffers(kBandRowEntries)) return true;
    const int32_t width = band_rect.right - band_rect.left, height = band_rect.bottom - band_rect.top;
    if (width <= 0 || height <= 0) return interrupted;
    if (!interrupted) fill_long_words_fast(band, width * height, pasteboard_color);
    Rect mapped = map_window_rect_to_picture(view, band_rect);
    const Rect whole{0, 0, c->height, c->width};
    band_job job{c, band, band_rect, &view, {}, interrupted, interrupt_region};
    if (!rect_intersect(mapped, whole, &job.area)) return job.interrupted;
    // The mask view: the shown mask alone in grey in place of the picture, or the mask channels tinting
    // it. The canvas's bytes decide, also for a tracing source; a hidden picture shows neither.
    const bool mask_view = c->channel_view != 0 && !hidden;
    mask_channel* shown = mask_view ? find_shown_mask(c) : nullptr;
    const bool alone = mask_view && c->mask_alone && !c->masks_tinted && shown != nullptr;
    const bool tinted = mask_view && !c->mask_alone && c->masks_tinted;
    // A colour preview shows on the canvas itself, never on a tracing source.
    const bool preview = channel_luts_previewing() && source == c;
    // With the current layer's mask shown only that layer is drawn over the canvas.
    const bool current_only = has_shown_layer_mask(c);
    const bool plain_canvas = !hidden && mix == nullptr && !alone && !preview;
    if (strip_walk_pass(job, source, plain_canvas)) {
        if (tinted) tint_pass(job, c);
        return job.interrupted;
    }
    canvas_pass(job, source, hidden, stack, mix, onion_count, alone ? shown : nullptr,
                preview && c->current_layer == nullptr);
    if (!list_is_empty(&source->children)) {
        for_each_layer_start(&source->children, 1);
        for (picture* l = next_layer_in_walk(); l; l = next_layer_in_walk()) {
            const bool drawn = current_only ? l == c->current_layer : !c->mask_alone;
            if (!drawn || is_hidden(l) || l->kind == picture_kind_group) continue;
            if (picture* copy = masked_stand_in(l))
                pixel_layer_pass(job, copy, preview);
            else if (l->kind == picture_kind_text)
                text_layer_pass(job, l);
            else if (l->kind == picture_kind_shape)
                shape_layer_pass(job, l);
            else
                pixel_layer_pass(job, l, preview);
        }
    }
    if (tinted) tint_pass(job, c);
    return job.interrupted;
}

namespace {

constexpr uint32_t kDepthGround = 0xff080000u;
constexpr int32_t kDepthRowEntries = 960;

// One depth blit of a tile part into the depth buffer through the transform.
void depth_tile(band_job& job, int16_t mode, const uint32_t* depth, const uint32_t* image,
                const Rect& tile_rect, const Rect& part, const Rect& destination) {
    view_blit b = tile_blit(job, destination, tile_rect, part);
    b.mode = mode;
    b.source = depth;
    b.second_source = image;
    b.row_buffer = view_row_buffer(view_row_a);
    b.row_buffer_length = kDepthRowEntries / 2;
    blit_tile_to_view(b);
}

// The destination of a tile part in the depth buffer: the part through the transform, cut to the area.
bool depth_destination(const band_job& job, const Rect& part, Rect* out) {
    const Rect w = map_picture_rect_to_window(*job.view, part);
    return rect_intersect(w, job.band_rect, out);
}

} // namespace

bool render_depth_band(canvas* c, uint32_t* depth, const Rect& area, const view_transform& transform,
                       bool interrupted, RgnHandle interrupt_region, picture* source) {
    if (c == nullptr || depth == nullptr || source == nullptr) return true;
    if (!alloc_view_row_buffers(kDepthRowEntries)) return true;
    const int32_t width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return interrupted;
    if (!interrupted) fill_long_words_fast(depth, width * height, kDepthGround);
    band_job job{c, depth, area, &transform, {}, interrupted, interrupt_region};
    const Rect whole{0, 0, c->height, c->width};
    if (!rect_intersect(map_window_rect_to_picture(transform, area), whole, &job.area))
        return job.interrupted;
    const Rect& a = job.area;
    // The canvas's own depth.
    IPictureDatabase* canvas_depth = is_hidden(source) ? nullptr : slot_database(source->extra_plane);
    for (int row = a.top / kTile; canvas_depth && row * kTile < a.bottom; ++row)
        for (int column = a.left / kTile; column * kTile < a.right; ++column) {
            Rect tile_rect{s16(row * kTile), s16(column * kTile), s16(row * kTile + kTile),
                           s16(column * kTile + kTile)};
            Rect part, destination;
            if (!rect_intersect(tile_rect, a, &part) || !depth_destination(job, part, &destination)) continue;
            if (!tile_may_draw(destination, job.interrupted, job.interrupt_region)) continue;
            ITile* t = load_view_tile(canvas_depth, column, row);
            if (t != nullptr)
                depth_tile(job, blit_canvas_depth, t->GetData(), nullptr, tile_rect, part, destination);
        }
    // Each visible pixel layer's depth by its depth mode.
    if (list_is_empty(&source->children)) return job.interrupted;
    for_each_layer_start(&source->children, 1);
    for (picture* l = next_layer_in_walk(); l; l = next_layer_in_walk()) {
        if (is_hidden(l) || l->kind == picture_kind_group || l->kind == picture_kind_shape ||
            l->kind == picture_kind_text)
            continue;
        IPictureDatabase* layer_depth = slot_database(l->extra_plane);
        IPictureDatabase* image = slot_database(l->image_plane);
        Rect bounds;
        if (layer_depth == nullptr || !rect_intersect(l->bounds, a, &bounds)) continue;
        const Rect plane{l->origin_v, l->origin_h, s16(l->origin_v + l->height), s16(l->origin_h + l->width)};
        if (!rect_intersect(bounds, plane, &bounds)) continue;
        select_depth_combine_proc(l);
        const bool with_image = l->depth_composite_method == 3 && image != nullptr;
        for (int row = (bounds.top - l->origin_v) / kTile; row <= (bounds.bottom - 1 - l->origin_v) / kTile;
             ++row)
            for (int column = (bounds.left - l->origin_h) / kTile;
                 column <= (bounds.right - 1 - l->origin_h) / kTile; ++column) {
                const int top = l->origin_v + row * kTile, left = l->origin_h + column * kTile;
                Rect tile_rect{s16(top), s16(left), s16(top + kTile), s16(left + kTile)};
                Rect part, destination;
                if (!rect_intersect(tile_rect, bounds, &part) || !depth_destination(job, part, &destination))
                    continue;
                if (!tile_may_draw(destination, job.interrupted, job.interrupt_region)) continue;
                ITile* d = load_view_tile(layer_depth, column, row);
                if (d == nullptr) continue;
                const uint32_t* pixels = nullptr;
                if (with_image) {
                    d->Lock();
                    ITile* t = load_view_tile(image, column, row);
                    d->Unlock();
                    if (t == nullptr) continue;
                    pixels = t->GetData();
                }
                depth_tile(job, blit_layer_depth, d->GetData(), pixels, tile_rect, part, destination);
            }
    }
    return job.interrupted;
}

void build_zoom_levels(canvas* c) {
    static const int16_t ratios[][2] = {{1, 100}, {3, 200}, {2, 100}, {3, 100}, {1, 25}, {1, 20}, {1, 16},
                                        {1, 12},  {1, 8},   {1, 6},   {1, 4},   {1, 3},  {1, 2},  {2, 3}};
    static const int32_t wholes[] = {1, 2, 3, 4, 5, 6, 7, 8, 12, 16};
    constexpr int32_t count = 24;
    if (c->zoom_levels[0] != nullptr) return;
    auto* list = reinterpret_cast<int32_t*>(alloc_ptr(count * 4));
    if (list == nullptr) return;
    int32_t n = 0;
    for (const auto& r : ratios)
        list[n++] = fixed_ratio(r[0], r[1]);
    for (int32_t w : wholes)
        list[n++] = w << 16;
    c->zoom_levels[0] = list;
    c->zoom_levels[1] = list + n;
    c->zoom_levels[2] = list + count;
}

int32_t next_zoom_level(canvas* c, bool zoom_out) {
    if (c->zoom_levels[0] == c->zoom_levels[1]) build_zoom_levels(c);
    const int32_t* begin = c->zoom_levels[0];
    const int32_t* end = c->zoom_levels[1];
    int32_t result = c->zoom;
    if (!zoom_out) {
        for (const int32_t* p = begin; p != nullptr && p < end; ++p)
            if (*p > c->zoom + kZoomTolerance) {
                result = *p;
                break;
            }
        return std::min(result, kMaxZoom);
    }
    for (const int32_t* p = end; p != nullptr && p > begin; --p)
        if (p[-1] < c->zoom - kZoomTolerance) {
            result = p[-1];
            break;
        }
    return std::max(result, fixed_ratio(1, 100));
}

void dispose_view_composite(canvas* c) {
    auto* vc = static_cast<view_composite*>(c->view_composite);
    if (vc == nullptr) return;
    if (vc->plane != nullptr) vc->plane->dispose_database();
    delete vc;
    c->view_composite = nullptr;
}

void dispose_zoom_levels(canvas* c) {
    free_ptr(reinterpret_cast<Ptr>(c->zoom_levels[0]));
    c->zoom_levels[0] = c->zoom_levels[1] = c->zoom_levels[2] = nullptr;
}
