/*
 * Renders small pictures of documents, layers and masks, caches them per canvas, and keeps the two
 * thumbnail size settings in the preferences file. A request looks in the current canvas's cache
 * by item and size, creates the CThumbnail class that suits the item if none is there, and returns
 * the map from its GetPixmap. GetPixmap has RenderRow produce one full-width source row for each
 * row of the small map and picks pixels from it. The cache owns the thumbnails and they own their
 * maps, so a returned map lasts only until its thumbnail is invalidated.
 */
#include "Pictures/thumbnails.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Controls/element_ids.h"
#include "Controls/pixmap32.h"
#include "Controls/ui_elements.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_compositing.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_render.h"
#include "Text/text_block.h"
#include "Text/text_drawing.h"
#include "Text/text_layer.h"

namespace {

CThumbListSettings g_settings;

// Null when no canvas is current or the current one has no cache, so callers test the result
// before use.
thumbnail_cache* current_cache() {
    canvas* c = current_canvas;
    return c ? c->thumbnails : nullptr;
}

// Nearest integer, halves away from zero.
int32_t nearest(double v) {
    return static_cast<int32_t>(std::lround(v));
}

bool valid_code(int32_t code) {
    return code >= 0 && code <= 3;
}

} // namespace

void CThumbListSettings::SetLayerSize(int32_t code) {
    if (!valid_code(code) || code == layer_size) return;
    layer_size = code;
    redraw_element(kElementFloaterList, false);
}

void CThumbListSettings::SetMaskSize(int32_t code) {
    if (!valid_code(code) || code == mask_size) return;
    mask_size = code;
    redraw_element(kElementMaskList, false);
}

namespace {

constexpr ResType kThumbSizeType = 0x5468537A; // 'ThSz'

// Makes the preferences file current for its lifetime and restores the previous one.
class prefs_file_scope {
  public:
    explicit prefs_file_scope(int16_t prefs_ref) : saved_(get_current_resource_file()) {
        std::string path;
        // Only the success of the call matters, the path is not used. On failure the current
        // resource file stays as it was and open() tells the caller to stop.
        open_ = get_resource_file_path(prefs_ref, path);
        if (open_) set_current_resource_file(prefs_ref);
    }
    ~prefs_file_scope() {
        if (saved_ != -1) set_current_resource_file(saved_);
    }
    prefs_file_scope(const prefs_file_scope&) = delete;
    prefs_file_scope& operator=(const prefs_file_scope&) = delete;
    bool open() const { return open_; }

  private:
    int16_t saved_;
    bool open_ = false;
};

// The 4-byte value in memory order (the resource layer converts the stored form by type).
int32_t read_size(int16_t id) {
    Handle h = get_current_file_resource(kThumbSizeType, id);
    if (h == nullptr) return 1;
    int32_t value = 1;
    // A resource of another size leaves value at 1. The bytes are copied out before the release,
    // after which the handle must not be read.
    if (get_handle_size(h) == 4) std::memcpy(&value, *h, 4);
    release_resource(h);
    return valid_code(value) ? value : 1;
}

void write_size(int16_t id, int32_t value) {
    // The earlier resource goes first, so that the new one does not stand beside it under the same
    // type and id.
    if (Handle old = get_current_file_resource(kThumbSizeType, id)) delete_resource(old);
    Handle h = NewHandle(4);
    if (h == nullptr) return;
    std::memcpy(*h, &value, 4);
    static const uint8_t kName[] = "\x04PRTS";
    AddResource(h, kThumbSizeType, id, kName);
    // Until AddResource succeeds the handle is an ordinary one owned here and is freed as such.
    // Afterwards it is a resource, which is written first and then released.
    if (get_resource_error() != noErr) {
        free_handle(h);
        return;
    }
    write_resource(h);
    release_resource(h);
}

} // namespace

void CThumbListSettings::Load(int16_t prefs_ref) {
    prefs_file_scope scope(prefs_ref);
    // Set before the test, so that both sizes are valid even when the preferences file cannot be
    // used.
    layer_size = mask_size = 1;
    if (!scope.open()) return;
    layer_size = read_size(1);
    mask_size = read_size(2);
}

void CThumbListSettings::Save(int16_t prefs_ref) const {
    prefs_file_scope scope(prefs_ref);
    if (!scope.open()) return;
    write_size(1, layer_size);
    write_size(2, mask_size);
}

CThumbListSettings& get_thumb_list_settings() {
    return g_settings;
}

int16_t CThumbListSettings::LayerThumbPixels() const {
    return thumbnail_cell_size(layer_size);
}

int16_t CThumbListSettings::MaskThumbPixels() const {
    return thumbnail_cell_size(mask_size);
}

int16_t thumbnail_cell_size(int32_t code) {
    switch (code) {
    case 1:
        return 32;
    case 2:
        return 64;
    case 3:
        return 96;
    default:
        return 14;
    }
}

// 0xFFFFFF and 0xCCCCCC squares of 4 x 4 thumbnail pixels under the source pixels the row samples.
void CThumbnail::FillCheckerRow(int32_t row, int32_t count, int32_t limit, double step, uint32_t* out) {
    // x advances and is rounded exactly as in the sampling loop of GetPixmap, so the squares land
    // on the source pixels that will be picked. The pixels between them are not written; a change
    // to one loop needs the same change in the other.
    double x = 0;
    for (int32_t k = 0; k < count; ++k, x += step) {
        int32_t sx = nearest(x);
        if (sx > limit - 1) sx = limit - 1;
        // In rows 0 to 3 the first four samples are 0xCCCCCC and the next four 0xFFFFFF; in rows 4
        // to 7 the two are exchanged.
        out[sx] = (((k >> 2) + (row >> 2)) & 1) ? 0xFFFFFFu : 0xCCCCCCu;
    }
}

CThumbnail::~CThumbnail() {
    free_offscreen_pixmap(pixmap_);
}

pixmap32* CThumbnail::GetPixmap(int16_t size) {
    // Nothing here checks whether the item has changed, so a changed item needs its thumbnail
    // dropped from the cache. The old map is freed before the new one is built; after a failure
    // pixmap_ is null and the next call tries again.
    if (pixmap_ && size_ == size) return pixmap_;
    free_offscreen_pixmap(pixmap_);
    pixmap_ = nullptr;
    canvas* c = current_canvas;
    if (size <= 0 || c == nullptr || c->height <= 0 || c->width <= 0) return nullptr;
    const int32_t H = c->height, W = c->width;
    // The smaller ratio makes both sides fit. A canvas 800 wide and 600 high at size 32 gives f =
    // 0.04, so K is 32, R is 24 and each step t covers 25 source pixels.
    const double f = std::min(static_cast<double>(size) / H, static_cast<double>(size) / W);
    if (f <= 0) return nullptr;
    const int32_t R = nearest(H * f), K = nearest(W * f);
    // A very long, narrow canvas can round to nothing: 1000 by 10 at size 32 gives 0.32 rows,
    // hence no thumbnail.
    if (R <= 0 || K <= 0) return nullptr;
    if (!RIP_instance().GetTileManager().memory_prep(4ull * W + 4ull * R * K)) return nullptr;
    auto* block = reinterpret_cast<uint32_t*>(alloc_ptr(4 * R * K));
    auto* source = reinterpret_cast<uint32_t*>(alloc_ptr(4 * W));
    // Either allocation may have failed alone, so both pointers are given back.
    if (block == nullptr || source == nullptr) {
        free_ptr(reinterpret_cast<Ptr>(block));
        free_ptr(reinterpret_cast<Ptr>(source));
        report_error(message_out_of_memory);
        return nullptr;
    }
    const double t = 1.0 / f;
    double y = 0;
    for (int32_t i = 0; i < R; ++i, y += t) {
        int32_t m = nearest(y);
        // Rounding can reach one past the end when a small canvas is enlarged: with 10 rows shown
        // in 32 the last y is 9.6875, which rounds to 10 and is held at 9.
        if (m > H - 1) m = H - 1;
        // The squares must be laid before RenderRow, since they show wherever it leaves the row
        // untouched. The buffer still holds the previous row, so a class whose FillCheckerRow does
        // nothing has to write the whole row in RenderRow.
        FillCheckerRow(i, K, W, t, source);
        RenderRow(static_cast<int16_t>(m), 0, static_cast<int16_t>(W), source);
        double x = 0;
        for (int32_t j = 0; j < K; ++j, x += t) {
            int32_t sx = nearest(x);
            if (sx > W - 1) sx = W - 1;
            block[i * K + j] = source[sx];
        }
    }
    free_ptr(reinterpret_cast<Ptr>(source));
    pixmap32* map = new_pixmap32_header();
    // Until set_pixmap32_data hands it to the map, block belongs to this function and must be
    // freed on failure.
    if (map == nullptr) {
        free_ptr(reinterpret_cast<Ptr>(block));
        return nullptr;
    }
    set_pixmap32_data(map, static_cast<int16_t>(R), static_cast<int16_t>(K), block);
    pixmap_ = map;
    size_ = size;
    return map;
}

// As in the other RenderRow methods, out is indexed by canvas column, so the pixel of column h
// goes to out[h]. The base is written first, white for a hidden canvas, because the layers are
// then composited over it.
void CDocumentThumbnail::RenderRow(int16_t v, int16_t h, int16_t count, uint32_t* out) {
    auto* c = static_cast<canvas*>(item_);
    if (c->flags & layer_flag_hidden) {
        for (int i = 0; i < count; ++i)
            out[h + i] = 0xFFFFFFFFu;
    } else {
        fetch_canvas_row(c, v, h, count, out + h);
    }
    composite_layers_over_row(c, v, h, count, out + h, true);
}

// The canvas's own pixels, without the layers above it that CDocumentThumbnail adds.
void CCanvasThumbnail::RenderRow(int16_t v, int16_t h, int16_t count, uint32_t* out) {
    fetch_canvas_row(static_cast<canvas*>(item_), v, h, count, out + h);
}

namespace {

// The mask's values as greys with top byte 0xff; rows outside the mask stay 0.
void render_mask_row(IPictureDatabase* db, int32_t row, int32_t column, int16_t count, uint32_t* out) {
    // Mask thumbnails get no squares beneath them and the buffer still holds the previous row, so
    // the whole span is cleared before any early return.
    for (int i = 0; i < count; ++i)
        out[i] = 0;
    if (db == nullptr || row < 0 || row >= db->GetYTiles() * kRipTileSide) return;
    const int32_t width = db->GetXTiles() * kRipMaskTileBytesAcross;
    // A negative column means the mask starts to the right of the span. With column -100, a width
    // of 256 and a count of 800, first is 100 and last 356, so mask columns 0 to 255 land in
    // out[100] to out[355].
    int first = column < 0 ? -column : 0;
    int last = std::min<int32_t>(count, width - column);
    if (last <= first) return;
    db->pb_get_mask(static_cast<short>(row), static_cast<short>(column + first),
                    static_cast<short>(last - first), out + first, 2, false);
    for (int i = first; i < last; ++i) {
        // The value is taken from bits 16 to 23 and repeated in the three lower bytes: 0x00800000
        // becomes 0xFF808080.
        const uint32_t m = (out[i] >> 16) & 0xFF;
        out[i] = 0xFF000000u | m << 16 | m << 8 | m;
    }
}

} // namespace

// A user mask is read at canvas coordinates directly, with no offset of its own.
void CUserMaskThumbnail::RenderRow(int16_t v, int16_t h, int16_t count, uint32_t* out) {
    auto* mask = static_cast<mask_channel*>(item_);
    render_mask_row(slot_database(mask->plane), v, h, count, out + h);
}

void CLayerMaskThumbnail::RenderRow(int16_t v, int16_t h, int16_t count, uint32_t* out) {
    auto* mask = static_cast<mask_channel*>(item_);
    Rect mb;
    get_mask_bounds(mask, &mb);
    // Canvas coordinates become mask coordinates by subtracting the corner of its bounds: with a
    // top of 20, canvas row 50 reads mask row 30. Results left of or above the mask are negative,
    // and render_mask_row copes with them.
    render_mask_row(slot_database(mask->plane), v - mb.top, h - mb.left, count, out + h);
}

// Cuts the span to the layer's bounds and to the columns its database holds, then passes the rest
// to RenderLayerRow. Rows and columns outside are not touched, so the checker squares show there.
void CLayerThumbnailBase::RenderRow(int16_t v, int16_t h, int16_t count, uint32_t* out) {
    auto* l = static_cast<picture*>(item_);
    if (v < l->bounds.top || v >= l->bounds.bottom) return;
    int32_t start = std::max<int32_t>(h, l->bounds.left);
    int32_t end = std::min<int32_t>(h + count, l->bounds.right);
    int32_t column = start - l->origin_h;
    // A span reaching left of the database is read from its column 0, shortened by the excess.
    if (column < 0) {
        start -= column;
        column = 0;
    }
    // With a span of 0 to 800, bounds from 100 to 500, origin_h 120 and width 300, start moves
    // from 100 to 120 and column from -20 to 0. The end drops to 420, leaving n = 300 at offset
    // 120.
    end = std::min<int32_t>(end, l->origin_h + l->width);
    if (end <= start) return;
    RenderLayerRow(v, h, count, static_cast<int16_t>(v - l->origin_v), static_cast<int16_t>(column),
                   static_cast<int16_t>(end - start), static_cast<int16_t>(start - h), out);
}

void CLayerThumbnail::RenderLayerRow(int16_t, int16_t h, int16_t, int16_t db_row, int16_t db_column,
                                     int16_t n, int16_t offset, uint32_t* out) {
    uint32_t* row = composite_row_buffer();
    if (row == nullptr) return;
    // The pixels go through the shared scratch row because they are combined with the squares
    // already in out, not copied over them.
    fetch_layer_row(static_cast<picture*>(item_), db_row, db_column, n, row);
    RIP_fc_max_mask_flat(out + h + offset, row, n);
}

void CShapeThumbnail::RenderRow(int16_t v, int16_t h, int16_t count, uint32_t* out) {
    auto* l = static_cast<layer_header*>(item_);
    if (v < l->bounds.top || v >= l->bounds.bottom) return;
    const int32_t start = std::max<int32_t>(h, l->bounds.left);
    const int32_t end = std::min<int32_t>(h + count, l->bounds.right);
    if (end <= start) return;
    // The column passed here is a canvas column, not a database column, and the row is a plain 0.
    // RenderLayerRow of this class relies on that and subtracts each rendition's origin itself.
    RenderLayerRow(v, h, count, 0, static_cast<int16_t>(start), static_cast<int16_t>(end - start),
                   static_cast<int16_t>(start - h), out);
}

void CTextThumbnail::RenderRow(int16_t v, int16_t h, int16_t count, uint32_t* out) {
    auto* l = static_cast<layer_header*>(item_);
    if (v < l->bounds.top || v >= l->bounds.bottom) return;
    const int16_t start = std::max<int16_t>(h, l->bounds.left);
    const int16_t end = static_cast<int16_t>(std::min<int32_t>(h + count, l->bounds.right));
    if (end <= start) return;
    text_block* b = as_text(l)->block;
    if (b == nullptr) return;
    // The thumbnail shows the text itself, whatever opacity and method it is composited with.
    const float opacity = b->opacity;
    const int16_t method = b->composite_method;
    // The block is the layer's own, not a copy, so any return added between here and the restoring
    // lines would change the document.
    b->opacity = 1.0f;
    b->composite_method = 0;
    // The shift moves canvas point (h, v) to the start of a target one row high. The clip
    // rectangle is relative to the same point, hence start - h and end - h.
    const float_affine to_row{1, 0, 0, 1, -static_cast<float>(h), -static_cast<float>(v)};
    draw_text_layer_pixels(b, to_row, out + h, 1, count,
                           Rect{0, static_cast<int16_t>(start - h), 1, static_cast<int16_t>(end - h)});
    b->opacity = opacity;
    b->composite_method = method;
}

void CShapeThumbnail::RenderLayerRow(int16_t v, int16_t h, int16_t count, int16_t, int16_t column, int16_t n,
                                     int16_t, uint32_t* out) {
    shape_layer* shape = as_shape(static_cast<layer_header*>(item_));
    uint32_t* row = composite_row_buffer();
    if (row == nullptr) return;
    // The fill comes before the stroke, so the stroke ends up on top. A part that has a rendition
    // is taken from it whatever its flag says; the flag decides only whether a part without one is
    // drawn.
    struct part {
        picture* rendition;
        uint32_t flag;
        bool stroke;
        uint16_t* opacity;
        int shift;
    } parts[] = {
        {shape->fill_rendering, shape_flag_filled, false, &shape->fill_opacity, kShapeFillMethodShift},
        {shape->stroke_rendering, shape_flag_stroked, true, &shape->stroke_opacity, kShapeStrokeMethodShift}};
    for (const part& p : parts) {
        if (picture* r = p.rendition) {
            // The rendition's own plane, moved by the difference of the two origins.
            const int32_t first = std::max<int32_t>({column, r->bounds.left, r->origin_h});
            const int32_t last = std::min<int32_t>({column + n, r->bounds.right, r->origin_h + r->width});
            const int32_t rr = v - r->origin_v;
            // A rendition that misses this row or span adds nothing, and the loop goes on to the
            // other part.
            if (last <= first || rr < 0 || rr >= r->height || v < r->bounds.top || v >= r->bounds.bottom)
                continue;
            IPictureDatabase* db = slot_database(r->image_plane);
            if (db == nullptr) continue;
            // Canvas columns become database columns by subtracting the origin: with origin_h 50,
            // canvas column 60 reads database column 10. The result still goes to out at the
            // canvas column.
            db->pb_get(static_cast<short>(rr), static_cast<short>(first - r->origin_h),
                       static_cast<short>(last - first), row);
            RIP_fc_max_mask_flat(out + first, row, static_cast<short>(last - first));
        } else if (shape->flags & p.flag) {
            // Drawn plainly: the part's method bits cleared and its opacity full, both put back after.
            const uint32_t flags = shape->flags;
            const uint16_t opacity = *p.opacity;
            shape->flags &= ~(0x3Fu << p.shift);
            *p.opacity = 0xFFFF;
            render_shape(shape, Point{v, column}, 1, out + h, 1, count,
                         Rect{0, static_cast<int16_t>(column - h), 1, static_cast<int16_t>(column - h + n)},
                         p.stroke ? kShapeStrokePart : kShapeFillPart, false, false);
            // The shape is the live one, so both values have to be back before the next part or
            // the caller uses it.
            shape->flags = flags;
            *p.opacity = opacity;
        }
    }
}

// Null when memory runs out. The cache must be given to delete_thumbnail_cache, since the maps
// hold plain pointers and would not free the thumbnails themselves.
thumbnail_cache* new_thumbnail_cache() {
    return new (std::nothrow) thumbnail_cache();
}

void delete_thumbnail_cache(thumbnail_cache* cache) {
    if (cache == nullptr) return;
    for (auto& [item, sizes] : cache->items)
        for (auto& [size, thumb] : sizes)
            delete thumb;
    for (auto& [size, thumb] : cache->documents)
        delete thumb;
    delete cache;
}

CThumbnail* find_thumbnail(const void* item, int16_t size) {
    thumbnail_cache* cache = current_cache();
    if (cache == nullptr) return nullptr;
    // Uses find at both levels rather than indexing, so a lookup does not add empty entries to the
    // maps.
    auto it = cache->items.find(item);
    if (it == cache->items.end()) return nullptr;
    auto jt = it->second.find(size);
    return jt == it->second.end() ? nullptr : jt->second;
}

bool thumbnail_missing(const void* item, int16_t size) {
    // A null item is not missing, as there is nothing to render for it. With no current cache, any
    // other item counts as missing.
    return item != nullptr && find_thumbnail(item, size) == nullptr;
}

// Takes ownership of thumbnail in every case. Without a current cache it is deleted at once, so
// the caller may go on using the pointer only when it knows a cache exists.
void add_thumbnail(CThumbnail* thumbnail, const void* item, int16_t size) {
    thumbnail_cache* cache = current_cache();
    if (cache == nullptr) {
        delete thumbnail;
        return;
    }
    CThumbnail*& slot = cache->items[item][size];
    // Replaces an older thumbnail of the same item and size; adding the same pointer again must
    // not delete it.
    if (slot != thumbnail) delete slot;
    slot = thumbnail;
}

namespace {

template <typename T> pixmap32* thumbnail_of(void* item, int16_t size) {
    // The cache test also protects the code below: without a cache add_thumbnail would delete
    // thumb before GetPixmap is called on it.
    if (item == nullptr || current_cache() == nullptr) return nullptr;
    CThumbnail* thumb = find_thumbnail(item, size);
    if (thumb == nullptr) {
        thumb = new (std::nothrow) T(item);
        if (thumb == nullptr) return nullptr;
        // Stored before it is rendered, so a thumbnail whose map could not be made stays in the
        // cache and is tried again on the next request.
        add_thumbnail(thumb, item, size);
    }
    return thumb->GetPixmap(size);
}

} // namespace

// The kind picks a class only when the thumbnail is created. A cached one is found by address and
// size alone, so a layer that changes kind needs its thumbnails dropped first.
pixmap32* get_layer_thumbnail(picture* layer, int16_t size) {
    if (layer == nullptr) return nullptr;
    if (layer->is_canvas) return thumbnail_of<CCanvasThumbnail>(layer, size);
    switch (layer->kind) {
    case picture_kind_group:
        return nullptr;
    case picture_kind_shape:
        return thumbnail_of<CShapeThumbnail>(layer, size);
    case picture_kind_text:
        return thumbnail_of<CTextThumbnail>(layer, size);
    default:
        return thumbnail_of<CLayerThumbnail>(layer, size);
    }
}

pixmap32* get_user_mask_thumbnail(mask_channel* mask, int16_t size) {
    return thumbnail_of<CUserMaskThumbnail>(mask, size);
}

pixmap32* get_layer_mask_thumbnail(mask_channel* mask, int16_t size) {
    return thumbnail_of<CLayerMaskThumbnail>(mask, size);
}

// Size alone is the key because the cache belongs to one canvas, and c is used only to create a
// thumbnail. It should be the current canvas, as both the cache and the proportions in GetPixmap
// come from current_canvas.
pixmap32* get_document_thumbnail(canvas* c, int16_t size) {
    thumbnail_cache* cache = current_cache();
    if (cache == nullptr) return nullptr;
    auto it = cache->documents.find(size);
    CDocumentThumbnail* thumb = it == cache->documents.end() ? nullptr : it->second;
    if (thumb == nullptr) {
        if (c == nullptr) return nullptr;
        thumb = new (std::nothrow) CDocumentThumbnail(c);
        if (thumb == nullptr) return nullptr;
        cache->documents[size] = thumb;
    }
    return thumb->GetPixmap(size);
}

namespace {

void drop_item_thumbnails(thumbnail_cache* cache, const void* item) {
    if (cache == nullptr) return;
    auto it = cache->items.find(item);
    if (it == cache->items.end()) return;
    for (auto& [size, thumb] : it->second)
        delete thumb;
    // The item's entry stays with an empty size map, which find_thumbnail treats as having no
    // thumbnail.
    it->second.clear();
}

void drop_document_thumbnails(thumbnail_cache* cache) {
    if (cache == nullptr) return;
    for (auto& [size, thumb] : cache->documents)
        delete thumb;
    cache->documents.clear();
}

} // namespace

void invalidate_item_thumbnails(const void* item) {
    drop_item_thumbnails(current_cache(), item);
}

void invalidate_shape_thumbnails(shape_layer* shape) {
    if (shape == nullptr || current_cache() == nullptr) return;
    invalidate_document_thumbnails();
    // Cache keys are bare addresses, so the shape is converted to its layer_header first, the type
    // CShapeThumbnail casts item_ back to.
    invalidate_item_thumbnails(static_cast<layer_header*>(shape));
}

void invalidate_document_thumbnails() {
    drop_document_thumbnails(current_cache());
}

// Empties the current cache but keeps the cache itself, so later requests fill it again.
void free_all_thumbnails() {
    thumbnail_cache* cache = current_cache();
    if (cache == nullptr) return;
    for (auto& [item, sizes] : cache->items)
        for (auto& [size, thumb] : sizes)
            delete thumb;
    cache->items.clear();
    invalidate_document_thumbnails();
}

namespace {

// The items whose pixels a change of the document concerns: the current channel's mask when a mask is
// current, else every selected layer (their masked renditions out of date with them) and the canvas itself
// while no layer is current. Layers inside groups count: a selected layer in an open group shows its own
// row.
void drop_changed_item_thumbnails(canvas* c) {
    thumbnail_cache* cache = c->thumbnails;
    const auto* entry = static_cast<const channel_entry*>(c->current_channel);
    // With a mask current the change concerns the mask alone, so the layers' thumbnails and masked
    // copies stay as they are.
    if (entry != nullptr && is_mask_channel_kind(entry->kind) && entry->mask != nullptr) {
        drop_item_thumbnails(cache, entry->mask);
        return;
    }
    if (c->current_layer == nullptr || c->current_layer == c) drop_item_thumbnails(cache, c);
    // Walks the layer tree with a stack of list heads instead of recursion. Each list is a ring
    // that ends when n is back at its head h.
    std::vector<list_node*> stack{&c->children};
    while (!stack.empty()) {
        list_node* h = stack.back();
        stack.pop_back();
        for (list_node* n = h->next; n != h; n = n->next) {
            layer_header* l = as_layer(n);
            if (l->selected) {
                l->masked_copy_dirty = 1;
                drop_item_thumbnails(cache, l);
            }
            // Groups are entered whether or not they are selected themselves, since a selected
            // layer may lie inside an unselected one. A head whose next is null is not pushed,
            // because the ring walk would follow that null.
            if (list_node* kids = layer_children(l); kids && kids->next) stack.push_back(kids);
        }
    }
}

} // namespace

void mark_thumbnails_dirty(canvas* c, bool value) {
    if (c == nullptr) return;
    c->thumbnails_dirty = value ? 1 : 0;
    // Clearing the byte changes no pixels, so the cached thumbnails remain usable.
    if (!value) return;
    // The Layers and Channels lists and the Info preview show the current canvas: they are redrawn once
    // the mouse is up.
    if (c == current_canvas) g_app.thumbnails_refresh_pending = 1;
    // The caches are c's own, whichever canvas is current: whatever changed, the composite did.
    if (c->thumbnails == nullptr) return;
    // Both helpers work on c's own cache instead of current_cache(), so a canvas in the background
    // loses its outdated thumbnails too.
    drop_document_thumbnails(c->thumbnails);
    drop_changed_item_thumbnails(c);
}
