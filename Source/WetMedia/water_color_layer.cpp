/*
 * Keeps a watercolour layer as four planes: the water, the pigment suspended in it, the pigment
 * deposited on the paper, and a 32-bit picture rendered from both pigments. Commands change the
 * pigment planes row by row, then render_water_color_rect sums the two pigments and looks the sum
 * up as colour. The rows travel through one shared set of scratch buffers, so a routine sizes them
 * first and cannot rely on their contents after calling another that uses them. Canvas positions
 * become plane positions by subtracting the layer's origin. For undo, a step must be open and hold
 * the old tiles before the planes are written, and it is committed once they are.
 */
#include "WetMedia/water_color_layer.h"

#include <algorithm>
#include <cstring>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/ring_list.h"
#include "Color/dye_tables.h"
#include "Color/engine_color_state.h"
#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Libraries/paper_grain.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_conversion.h"
#include "Pictures/layer_list_walk.h"
#include "Pictures/layer_names.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "Selections/layer_context_choices.h"
#include "WetMedia/water_color_diffusion.h"
#include "WetMedia/wet_layer_commit.h"

// Scratch shared by the routines here that work on rows. The pointers change whenever
// ensure_wet_row_buffers grows the set, so fetch them after that call and don't keep them across a
// call that may grow it again.
wet_row_buffers_state wet_row_buffers{};

namespace {

constexpr int16_t kCreateCommand = 307;
constexpr int16_t kDryCommand = 321, kWetEntireCommand = 322, kLoadBackgroundCommand = 323;
// The canvas whitening's undo step.
constexpr int16_t kWhitenUndo = 41;
constexpr int16_t kNameList = 1, kWaterColorLayerName = 631;
// Width in pixels of the band a new layer has around the canvas. With an origin of -50, canvas
// pixel (0, 0) lies at plane position (50, 50).
constexpr int16_t kMargin = 50;
// An uncovered white pixel: the top byte holds 255 minus coverage, so 255 there means a coverage
// of 0.
constexpr uint32_t kNoCoverage = 0xFFFFFFFFu;

// Borrowed from engine_color_state and never freed here; both stay null until
// init_color_converter_tables has run. The absorbance table is indexed by an 8-bit colour channel,
// the density table by the sum of two absorbances.
const int16_t* g_absorbance = nullptr;
const uint8_t* g_density = nullptr;

list_node* water_layer_node(picture* l) {
    return as_node(static_cast<layer_header*>(l));
}

// Resetting the whole record also puts capacity back to 0, so the next ensure_wet_row_buffers call
// with a positive count allocates again instead of handing out freed rows.
void free_wet_rows() {
    free_ptr(reinterpret_cast<Ptr>(wet_row_buffers.row_a));
    free_ptr(reinterpret_cast<Ptr>(wet_row_buffers.row_b));
    free_ptr(reinterpret_cast<Ptr>(wet_row_buffers.float_row));
    wet_row_buffers = {};
}

// The four planes for height x width, and the header values every new watercolour layer starts with; the
// recorded size becomes whole tiles. False when a plane cannot be made.
bool make_water_color_planes(water_color_layer* layer, int16_t height, int16_t width) {
    if (init_picture(layer, height, width, kNoCoverage) == nullptr) return false;
    if (!make_plane_slot(water_plane(layer), layer, height, width, 0, tdt_floats, 0, 0) ||
        !make_plane_slot(deposited_pigment_plane(layer), layer, height, width, 0, tdt_packed_colour, 0, 0) ||
        !make_plane_slot(suspended_pigment_plane(layer), layer, height, width, 0, tdt_packed_colour, 0, 0))
        return false;
    layer->kind = picture_kind_water_color;
    layer->depth = 1;
    layer->thumbnails_dirty = 1;
    layer->opacity = 0xFFFF;
    layer->transparency_on = 1;
    layer->pick_up_color = 1;
    layer->composite_method = 1;
    layer->tile_aligned = 1;
    IPictureDatabase* db = slot_database(layer->image_plane);
    layer->height = static_cast<int16_t>(db->GetYTiles() * kRipTileSide);
    layer->width = static_cast<int16_t>(db->GetXTiles() * kRipTileSide);
    // A new layer has no wet area yet. While this is set, render_water_color_rect skips its undo
    // save, which would otherwise read wet_rect.
    layer->dry = 1;
    return true;
}

// A zeroed record with its planes over rect; null (message 11) when memory is short, null without a
// message when the dye tables are missing.
water_color_layer* make_layer(const Rect& rect) {
    const int32_t height = rect.bottom - rect.top, width = rect.right - rect.left;
    // The limit leaves room for the margin on both sides, so a canvas of the largest allowed side
    // still gets its layer: max_canvas_side + 50 + 50. An empty or oversized rect gives null
    // without a message.
    if (height < 1 || width < 1 || height > max_canvas_side + 2 * kMargin ||
        width > max_canvas_side + 2 * kMargin)
        return nullptr;
    auto* layer = reinterpret_cast<water_color_layer*>(alloc_ptr_clear(sizeof(water_color_layer)));
    if (layer == nullptr) {
        report_error(message_out_of_memory);
        return nullptr;
    }
    // The record was allocated cleared, so when a plane fails, the slots not yet reached are still
    // zero as dispose_layer takes the half-built layer.
    if (!make_water_color_planes(layer, int16_t(height), int16_t(width))) {
        dispose_layer(layer);
        report_error(message_out_of_memory);
        return nullptr;
    }
    // Comes after the planes because it sizes the row buffers from layer->width, which has by then
    // been rounded up to whole tiles and may exceed the requested width. No message is added here:
    // ensure_wet_row_buffers reports its own shortage.
    if (!prepare_water_color_rendering(layer)) {
        dispose_layer(layer);
        return nullptr;
    }
    return layer;
}

canvas* document_of_layer() {
    return current_canvas;
}

bool refuses_edits(const picture* layer) {
    return (layer->flags & layer_flag_locked) != 0;
}

// The current document's current watercolour layer when it takes edits.
water_color_layer* current_editable_layer(canvas** doc) {
    // The document is handed back before any check, so the caller can receive a canvas together
    // with a null layer and has to test the layer.
    canvas* c = current_canvas;
    *doc = c;
    if (c == nullptr) return nullptr;
    water_color_layer* layer = as_water_color_layer(c->current_layer);
    if (layer == nullptr || refuses_edits(layer)) return nullptr;
    return layer;
}

// The layer area of canvas rows 0..h-1 and columns 0..w-1, h and w being the layer's size.
Rect canvas_rows_of(const water_color_layer* layer) {
    // With an origin of -50 and a height of 400 this gives rows 50 to 450, past the layer's last
    // row. save_wet_undo_rect cuts such a rect to the layer before it picks tiles.
    return Rect{int16_t(-layer->origin_v), int16_t(-layer->origin_h),
                int16_t(layer->height - layer->origin_v), int16_t(layer->width - layer->origin_h)};
}

} // namespace

const int16_t* water_color_absorbance_table() {
    return g_absorbance;
}
const uint8_t* water_color_density_table() {
    return g_density;
}

// Unlike write_plane_row, this does no clipping of its own: the position goes to the extended read
// as it is, and just an empty count is dropped here.
void read_plane_row(IPictureDatabase* db, int32_t v, int32_t h, int32_t count, uint32_t* out) {
    if (count <= 0) return;
    db->pb_get_extended(short(v), short(h), short(count), out);
}

// Clips the run to the plane, whose extent is taken from its tile counts rather than from a
// layer's recorded size. Callers can therefore pass rows and columns that overhang it, and the
// excess is dropped.
void write_plane_row(IPictureDatabase* db, int32_t v, int32_t h, int32_t count, const uint32_t* in) {
    const int32_t rows = db->GetYTiles() * kRipTileSide, columns = db->GetXTiles() * kRipTileSide;
    if (v < 0 || v >= rows) return;
    // The source pointer moves along with the start so that pixels keep their columns: h = -3 with
    // count = 10 skips three source values and writes seven from column 0.
    if (h < 0) {
        in += -h;
        count += h;
        h = 0;
    }
    // When h is at or beyond the last column, the difference is zero or negative and the next test
    // ends the call.
    count = std::min(count, columns - h);
    if (count <= 0) return;
    db->pb_put(short(v), short(h), short(count), in);
}

// The gate before the wet planes are used: kind first, then record size, then the presence of the
// three planes. The size test must precede the cast, since kind alone doesn't prove that the
// fields after the picture part exist.
water_color_layer* as_water_color_layer(picture* layer) {
    if (layer == nullptr || layer->kind != picture_kind_water_color) return nullptr;
    // A kind-4 layer read or copied as a plain picture has no record after its picture part.
    if (get_ptr_size(reinterpret_cast<Ptr>(layer)) < static_cast<int32_t>(sizeof(water_color_layer)))
        return nullptr;
    if (slot_database(layer->wet_plane) == nullptr || slot_database(layer->extra_plane) == nullptr ||
        slot_database(layer->aux_plane) == nullptr)
        return nullptr;
    return static_cast<water_color_layer*>(layer);
}

// The load is tried when either table is missing. Its result is ignored because the pointers
// copied below decide the answer, and they are refreshed on each call.
bool init_color_converter_tables() {
    if (engine_color_state.absorbance == nullptr || engine_color_state.density == nullptr)
        (void)load_dye_tables();
    g_absorbance = engine_color_state.absorbance;
    g_density = engine_color_state.density;
    return g_absorbance != nullptr && g_density != nullptr;
}

// Grows the set but never shrinks it. Growing frees the old rows first, so their contents are
// lost; a call that fits leaves them alone. Either all three rows exist afterwards or none does,
// with capacity 0.
bool ensure_wet_row_buffers(int32_t count) {
    if (wet_row_buffers.capacity >= count) return true;
    free_wet_rows();
    // All three rows hold 4-byte elements, uint32_t or float, so one byte count serves them all.
    const int32_t bytes = count * 4;
    wet_row_buffers.row_a = reinterpret_cast<uint32_t*>(alloc_ptr(bytes));
    wet_row_buffers.row_b = reinterpret_cast<uint32_t*>(alloc_ptr(bytes));
    wet_row_buffers.float_row = reinterpret_cast<float*>(alloc_ptr(bytes));
    if (!wet_row_buffers.row_a || !wet_row_buffers.row_b || !wet_row_buffers.float_row) {
        free_wet_rows();
        report_error(message_out_of_memory);
        return false;
    }
    wet_row_buffers.capacity = count;
    return true;
}

// Sets just the first layer->width entries; the buffers may be longer after serving a wider layer.
// These values last until the next routine that uses the rows.
bool prepare_water_color_rendering(water_color_layer* layer) {
    if (!ensure_wet_row_buffers(layer->width) || !init_color_converter_tables()) return false;
    std::fill_n(wet_row_buffers.float_row, layer->width, 0.0f);
    std::fill_n(wet_row_buffers.row_a, layer->width, 0u);
    std::fill_n(wet_row_buffers.row_b, layer->width, kNoCoverage);
    return true;
}

water_color_layer* create_water_color_layer(canvas* c) {
    if (c == nullptr) return nullptr;
    // With a frame stack, an existing watercolour layer is returned as it is: already linked, and
    // without opening a new undo step.
    if (c->frame_stack != nullptr) {
        if (water_color_layer* kept =
                as_water_color_layer(find_layer_of_kind(c, picture_kind_water_color, nullptr)))
            return kept;
    }
    const Rect grown = rect_grown(c->bounds, kMargin);
    // Everything that can fail comes before the layer is linked and noted: a failure leaves neither the
    // list nor an undo step holding a freed layer.
    water_color_layer* layer = make_layer(grown);
    if (layer == nullptr) return nullptr;
    Str255 base{};
    get_indexed_pstring(base, kNameList, kWaterColorLayerName);
    make_layer_name(c, base, layer->name);
    // The bounds keep the requested area, while height and width were rounded to whole tiles, so
    // the planes can reach beyond the bounds.
    layer->bounds = grown;
    layer->content_h = kMargin;
    layer->content_v = kMargin;
    layer->origin_h = -kMargin;
    layer->origin_v = -kMargin;
    layer->delayed_diffusion = current_water_color_settings().delayed_diffuse;
    layer->last_stroke_ticks = get_ticks();
    // The list is a ring, so the head's prev is the last node, and inserting after it puts the
    // layer at the end.
    list_insert_after(c->children.prev, water_layer_node(layer));
    begin_command_undo(kCreateCommand);
    undo_note_layer_added(layer, nullptr);
    return layer;
}

// Makes a layer that is not linked into a document and not noted for undo; both are left to the
// caller, who also owns it. A given rect wins over the canvas bounds, so c may be null then.
water_color_layer* new_water_color_layer(canvas* c, const Rect* rect) {
    if (rect == nullptr && c == nullptr) return nullptr;
    const Rect r = rect != nullptr ? *rect : c->bounds;
    water_color_layer* layer = make_layer(r);
    if (layer == nullptr) return nullptr;
    layer->bounds = r;
    layer->origin_h = r.left;
    layer->origin_v = r.top;
    return layer;
}

bool add_water_color_layer() {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    water_color_layer* layer = create_water_color_layer(c);
    if (layer == nullptr) return false;
    update_layer_controls(true);
    select_layer(c, layer, true, false, true);
    invalidate_layer_area(c, layer);
    mark_thumbnails_dirty(c, true);
    update_last_effect_items();
    record_command(kCreateCommand);
    return true;
}

// Copies the tiles under rect, in plane coordinates, from the live planes into the newest undo
// step. It does nothing unless that step is a snapshot of this very layer, so
// begin_layer_undo_snapshot has to come first and the writes to the planes after.
void save_wet_undo_rect(water_color_layer* layer, const Rect& rect) {
    canvas* c = document_of_layer();
    if (c == nullptr) return;
    Rect r;
    if (!rect_intersect(rect, Rect{0, 0, layer->height, layer->width}, &r)) return;
    undo_record* newest = newest_undo_record();
    if (newest == nullptr || newest->target != layer || !newest->layer_snapshot) return;
    const bool undo_on = !c->undo_suspended;
    // Each tile is saved once, before its first change: a tile the step holds already is left as it was.
    struct plane_copy {
        uint8_t saved;
        picture_database* live;
        picture_database* copy;
    } planes[] = {{1, &layer->image_plane, &newest->image_copy},
                  {newest->wet_saved, &water_plane(layer), &newest->wet_copy},
                  {newest->plane4_saved, &suspended_pigment_plane(layer), &newest->plane4_copy},
                  {newest->extra_saved, &deposited_pigment_plane(layer), &newest->extra_copy}};
    for (const plane_copy& p : planes) {
        IPictureDatabase* live = slot_database(*p.live);
        IPictureDatabase* copy = p.saved ? slot_database(*p.copy) : nullptr;
        if (live == nullptr || copy == nullptr) continue;
        // Subtracting 1 keeps an edge on a tile border out of the next tile: a bottom equal to
        // kRipTileSide gives row 0 as the last one. The clipped rect isn't empty, so the division
        // never sees a negative number.
        for (int32_t row = r.top / kRipTileSide; row <= (r.bottom - 1) / kRipTileSide; ++row)
            for (int32_t column = r.left / kRipTileSide; column <= (r.right - 1) / kRipTileSide; ++column)
                save_tile_for_undo(live, int16_t(column), int16_t(row), undo_on, copy);
    }
}

// Pixel format: pigment planes are packed absorbances (red 20-29, green 10-19, blue 0-9); the image plane
// is 32-bit, top byte 255 minus coverage, then red, green, blue.
void render_water_color_rect(water_color_layer* layer, const Rect* rect, bool save_undo) {
    if (layer == nullptr || !ensure_wet_row_buffers(layer->width) || !init_color_converter_tables()) return;
    // Saves the wet area rather than the rect being rendered, and needs dry cleared and wet_rect
    // set beforehand. Tiles the step already holds stay as they were.
    if (save_undo && !layer->dry) save_wet_undo_rect(layer, layer->wet_rect);
    const Rect whole{0, 0, layer->height, layer->width};
    // Without a rect the layer's own bounds are used, shifted into plane coordinates: a left edge
    // of -50 with an origin of -50 becomes column 0.
    Rect r = rect != nullptr ? *rect : rect_offset(layer->bounds, -layer->origin_h, -layer->origin_v);
    if (!rect_intersect(r, whole, &r)) return;
    IPictureDatabase* image = slot_database(layer->image_plane);
    IPictureDatabase* deposited = slot_database(deposited_pigment_plane(layer));
    IPictureDatabase* suspended = slot_database(suspended_pigment_plane(layer));
    const int32_t w = r.right - r.left;
    uint32_t* a = wet_row_buffers.row_a;
    uint32_t* b = wet_row_buffers.row_b;
    const uint8_t* density = g_density;
    for (int32_t v = r.top; v < r.bottom; ++v) {
        read_plane_row(deposited, v, r.left, w, a);
        read_plane_row(suspended, v, r.left, w, b);
        for (int32_t i = 0; i < w; ++i) {
            const uint32_t d = a[i], s = b[i];
            // Absorbances add, so pigment counts alike whether deposited or suspended: 300 + 0 and
            // 100 + 200 both look up entry 300. Two full 10-bit values reach index 2046.
            const uint32_t colour = uint32_t(density[pigment_red(d) + pigment_red(s)]) << 16 |
                                    uint32_t(density[pigment_green(d) + pigment_green(s)]) << 8 |
                                    density[pigment_blue(d) + pigment_blue(s)];
            // Pure white means no visible paint and becomes an uncovered pixel. Other colours keep
            // a top byte of 0, which is full coverage.
            a[i] = colour == 0xFFFFFFu ? kNoCoverage : colour;
        }
        write_plane_row(image, v, r.left, w, a);
    }
    layer->thumbnails_dirty = 1;
}

void load_background_into_water_color(bool interactive) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    water_color_layer* layer = as_water_color_layer(c->current_layer);
    // A missing, unsuitable or locked current layer leads to a new one. The current layer is then
    // read again, since adding can fail.
    if (layer == nullptr || refuses_edits(layer)) {
        add_water_color_layer();
        layer = as_water_color_layer(c->current_layer);
        if (layer == nullptr) return;
    }
    const int32_t h = c->height, w = c->width;
    if (!ensure_wet_row_buffers(w) || !init_color_converter_tables()) return;
    IPictureDatabase* canvas_image = slot_database(c->image_plane);
    IPictureDatabase* deposited = slot_database(deposited_pigment_plane(layer));
    // The pigment and the whitened canvas are one step: undoing it gives both back.
    if (interactive) {
        // Both saves go into this one step and must precede the loop, which overwrites the canvas
        // image and the deposited plane.
        begin_command_undo(kWhitenUndo);
        const layer_plane_request whiten{.layer = c,
                                         .rect = Rect{0, 0, int16_t(h), int16_t(w)},
                                         .save_size = 0,
                                         .save_image = 1,
                                         .alias_now = 1,
                                         .save_plane4 = 0,
                                         .save_extra = 0};
        const layer_plane_request pigment{.layer = layer,
                                          .rect = canvas_rows_of(layer),
                                          .save_size = 0,
                                          .save_image = 1,
                                          .alias_now = 1,
                                          .save_plane4 = 0,
                                          .save_extra = 1};
        if (!undo_save_layer_planes(&whiten) || !undo_save_layer_planes(&pigment))
            report_error(message_out_of_memory);
    }
    uint32_t* a = wet_row_buffers.row_a;
    uint32_t* b = wet_row_buffers.row_b;
    for (int32_t i = 0; i < h; ++i) {
        // The canvas row is read before it is whitened below, because its colours are what the
        // pigment is made from. Canvas row 0 goes to plane row 50 when origin_v is -50.
        canvas_image->pb_get(short(i), 0, short(w), b);
        const int32_t lv = i - layer->origin_v, lh = -layer->origin_h;
        read_plane_row(deposited, lv, lh, w, a);
        for (int32_t j = 0; j < w; ++j) {
            const uint32_t p = b[j], d = a[j];
            // Each colour channel is turned into an absorbance and added to the pigment already
            // deposited there, so existing paint is kept under the loaded picture.
            a[j] = make_pigment(pigment_red(d) + uint32_t(g_absorbance[(p >> 16) & 0xFF]),
                                pigment_green(d) + uint32_t(g_absorbance[(p >> 8) & 0xFF]),
                                pigment_blue(d) + uint32_t(g_absorbance[p & 0xFF]));
        }
        write_plane_row(deposited, lv, lh, w, a);
        if (interactive) {
            // Only the colour bytes turn white; the top byte, and with it the coverage, is kept:
            // 0x40102030 becomes 0x40FFFFFF.
            for (int32_t j = 0; j < w; ++j)
                b[j] |= 0x00FFFFFFu;
            canvas_image->pb_put(short(i), 0, short(w), b);
        }
    }
    if (interactive) commit_undo_record();
    update_layer_bounds(layer, 0);
    realign_layer_to_canvas(layer);
    // Comes after the bounds update because a null rect takes its area from the bounds. The rows
    // were sized for the canvas width and may be reallocated here for a wider layer, so a and b
    // must not be used from here on.
    render_water_color_rect(layer, nullptr, false);
    invalidate_layer_area(c, layer);
    invalidate_layer_area(c, c);
    mark_thumbnails_dirty(c, true);
    if (interactive) record_command(kLoadBackgroundCommand);
}

void wet_entire_water_color() {
    canvas* c = nullptr;
    water_color_layer* layer = current_editable_layer(&c);
    if (layer == nullptr) return;
    const int32_t h = layer->height, w = layer->width;
    if (!ensure_wet_row_buffers(w)) return;
    // Allocated before the undo step is opened, so running out of memory leaves both the layer and
    // the undo list untouched.
    auto* grain = reinterpret_cast<uint8_t*>(alloc_ptr(w));
    if (grain == nullptr) {
        report_error(message_out_of_memory);
        return;
    }
    // A row of zeros used to clear the deposited plane. The loop reads into row_b and float_row,
    // so this one stays zero throughout.
    std::fill_n(wet_row_buffers.row_a, w, 0u);
    begin_layer_undo_snapshot(c, layer, false, 1, nullptr);
    const Rect area = canvas_rows_of(layer);
    save_wet_undo_rect(layer, area);
    IPictureDatabase* deposited = slot_database(deposited_pigment_plane(layer));
    IPictureDatabase* suspended = slot_database(suspended_pigment_plane(layer));
    IPictureDatabase* water = slot_database(water_plane(layer));
    const float wetness = current_water_color_settings().wetness;
    uint32_t* b = wet_row_buffers.row_b;
    float* f = wet_row_buffers.float_row;
    for (int32_t i = 0; i < h; ++i) {
        const int32_t lv = i - layer->origin_v, lh = -layer->origin_h;
        // The pigment is copied to the suspended plane before the deposited row is cleared. As
        // rendering sums both planes, the move itself doesn't change the colour.
        read_plane_row(deposited, lv, lh, w, b);
        write_plane_row(suspended, lv, lh, w, b);
        get_grain_row(int16_t(i), 0, int16_t(w), grain);
        for (int32_t j = 0; j < w; ++j)
            f[j] = b[j] != 0 ? float(grain[j]) / 255.0f * wetness : 0.0f;
        // The plane transfer moves raw 4-byte words, so the cast passes the float bits through
        // without converting them. Where there is pigment, the grain scales the water: grain 51
        // with wetness 10 gives 51 / 255 * 10 = 2.
        write_plane_row(water, lv, lh, w, reinterpret_cast<const uint32_t*>(f));
        write_plane_row(deposited, lv, lh, w, wet_row_buffers.row_a);
    }
    free_ptr(reinterpret_cast<Ptr>(grain));
    // Both fields are set ahead of the render, which saves undo tiles just for a layer that isn't
    // dry and takes the area from wet_rect.
    layer->dry = 0;
    layer->wet_rect = area;
    render_water_color_rect(layer, nullptr, true);
    commit_undo_record();
    invalidate_layer_area(c, layer);
    record_command(kWetEntireCommand);
}

void dry_water_color() {
    canvas* c = nullptr;
    water_color_layer* layer = current_editable_layer(&c);
    if (layer == nullptr) return;
    const int32_t h = layer->height, w = layer->width;
    if (!ensure_wet_row_buffers(w)) return;
    begin_layer_undo_snapshot(c, layer, false, 1, nullptr);
    // The old tiles of a wet layer have to be in the step before the loop below overwrites its
    // pigment and water.
    if (!layer->dry) save_wet_undo_rect(layer, layer->wet_rect);
    IPictureDatabase* deposited = slot_database(deposited_pigment_plane(layer));
    IPictureDatabase* suspended = slot_database(suspended_pigment_plane(layer));
    IPictureDatabase* water = slot_database(water_plane(layer));
    uint32_t* a = wet_row_buffers.row_a;
    uint32_t* b = wet_row_buffers.row_b;
    float* f = wet_row_buffers.float_row;
    for (int32_t i = 0; i < h; ++i) {
        const int32_t lv = i - layer->origin_v, lh = -layer->origin_h;
        read_plane_row(deposited, lv, lh, w, a);
        read_plane_row(suspended, lv, lh, w, b);
        read_plane_row(water, lv, lh, w, reinterpret_cast<uint32_t*>(f));
        bool changed = false;
        for (int32_t j = 0; j < w; ++j) {
            // Water of exactly zero marks a pixel with nothing to settle. Elsewhere the suspended
            // pigment joins the deposited: 100 + 200 leaves 300 deposited and 0 suspended, which
            // renders as before.
            if (f[j] == 0.0f) continue;
            a[j] =
                make_pigment(pigment_red(a[j]) + pigment_red(b[j]), pigment_green(a[j]) + pigment_green(b[j]),
                             pigment_blue(a[j]) + pigment_blue(b[j]));
            b[j] = 0;
            f[j] = 0.0f;
            changed = true;
        }
        // A row without water is unchanged in all three buffers, so its writes are skipped.
        if (!changed) continue;
        write_plane_row(deposited, lv, lh, w, a);
        write_plane_row(suspended, lv, lh, w, b);
        write_plane_row(water, lv, lh, w, reinterpret_cast<const uint32_t*>(f));
    }
    // Wet for the render, so that it saves the image plane into this step.
    layer->wet_rect = canvas_rows_of(layer);
    layer->dry = 0;
    render_water_color_rect(layer, nullptr, true);
    commit_undo_record();
    layer->dry = 1;
    invalidate_layer_area(c, layer);
    record_command(kDryCommand);
}

// Tests the kind alone, since as_water_color_layer would turn away a layer without wet planes.
bool convert_water_color_to_pixel_layer(picture* layer) {
    // The image plane already holds the rendered paint: the commit keeps it and drops the wet planes (a
    // layer of the kind made as a plain picture has none).
    if (layer == nullptr || layer->kind != picture_kind_water_color) return false;
    return replace_wet_layer_by_image_copy(layer);
}
