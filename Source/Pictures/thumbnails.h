#pragma once
// Small pictures of documents, layers and masks: each CThumbnail renders its item row by row at the
// canvas's proportions into a 32-bit pixel map and keeps it until invalidated; each canvas's
// thumbnail_cache maps items to their thumbnails by size.
#include <cstdint>
#include <map>

#include "Pictures/picture.h"

struct pixmap32;
struct mask_channel;
struct shape_layer;

// The user's thumbnail sizes for the layers and mask lists (codes 0..3).
class CThumbListSettings {
  public:
    int32_t layer_size = 1;
    int32_t mask_size = 1;
    // Codes outside 0..3 or equal to the current one are ignored; a change redraws the list.
    void SetLayerSize(int32_t code);
    void SetMaskSize(int32_t code);
    // Reads 'ThSz' 1 (layer size) and 2 (mask size) from the preferences file; a missing resource or a
    // code outside 0..3 gives 1.
    void Load(int16_t prefs_ref);
    // Writes both into the preferences file under the name "PRTS"; a value that cannot be added or
    // written is not saved. The current resource file is restored in every case.
    void Save(int16_t prefs_ref) const;
    // Cell sizes in pixels of the two settings.
    int16_t LayerThumbPixels() const;
    int16_t MaskThumbPixels() const;
};
CThumbListSettings& get_thumb_list_settings();
// Cell size in pixels of a size code: 1 → 32, 2 → 64, 3 → 96, any other → 14.
int16_t thumbnail_cell_size(int32_t code);

class CThumbnail {
  public:
    explicit CThumbnail(void* item) : item_(item) {}
    virtual void FillCheckerRow(int32_t row, int32_t count, int32_t limit, double step, uint32_t* out);
    virtual ~CThumbnail();
    virtual void RenderRow(int16_t v, int16_t h, int16_t count, uint32_t* out) = 0;
    CThumbnail(const CThumbnail&) = delete;
    CThumbnail& operator=(const CThumbnail&) = delete;

    // The pixel map at size s, rebuilt only when another size is asked for; null when it cannot be
    // made.
    pixmap32* GetPixmap(int16_t size);
    void* item() const { return item_; }

  protected:
    pixmap32* pixmap_ = nullptr;
    int16_t size_ = 0;
    void* item_;
};

class CDocumentThumbnail : public CThumbnail {
  public:
    using CThumbnail::CThumbnail;
    void FillCheckerRow(int32_t, int32_t, int32_t, double, uint32_t*) override {}
    void RenderRow(int16_t v, int16_t h, int16_t count, uint32_t* out) override;
};

class CCanvasThumbnail : public CThumbnail {
  public:
    using CThumbnail::CThumbnail;
    void FillCheckerRow(int32_t, int32_t, int32_t, double, uint32_t*) override {}
    void RenderRow(int16_t v, int16_t h, int16_t count, uint32_t* out) override;
};

class CMaskThumbnail : public CThumbnail {
  public:
    using CThumbnail::CThumbnail;
    void FillCheckerRow(int32_t, int32_t, int32_t, double, uint32_t*) override {}
};

class CUserMaskThumbnail : public CMaskThumbnail {
  public:
    using CMaskThumbnail::CMaskThumbnail;
    void RenderRow(int16_t v, int16_t h, int16_t count, uint32_t* out) override;
};

class CLayerMaskThumbnail : public CMaskThumbnail {
  public:
    using CMaskThumbnail::CMaskThumbnail;
    void RenderRow(int16_t v, int16_t h, int16_t count, uint32_t* out) override;
};

class CLayerThumbnailBase : public CThumbnail {
  public:
    using CThumbnail::CThumbnail;
    void RenderRow(int16_t v, int16_t h, int16_t count, uint32_t* out) override;
    virtual void RenderLayerRow(int16_t v, int16_t h, int16_t count, int16_t db_row, int16_t db_column,
                                int16_t n, int16_t offset, uint32_t* out) = 0;
};

class CLayerThumbnail : public CLayerThumbnailBase {
  public:
    using CLayerThumbnailBase::CLayerThumbnailBase;
    void RenderLayerRow(int16_t v, int16_t h, int16_t count, int16_t db_row, int16_t db_column, int16_t n,
                        int16_t offset, uint32_t* out) override;
};

// A shape layer: its renditions laid over the row, or its fill and stroke drawn at full opacity with
// the normal method.
class CShapeThumbnail : public CLayerThumbnailBase {
  public:
    using CLayerThumbnailBase::CLayerThumbnailBase;
    // A shape has no plane of its own: the row is clipped to its bounds only.
    void RenderRow(int16_t v, int16_t h, int16_t count, uint32_t* out) override;
    void RenderLayerRow(int16_t v, int16_t h, int16_t count, int16_t db_row, int16_t db_column, int16_t n,
                        int16_t offset, uint32_t* out) override;
};

// A text layer: its text drawn at its plain appearance (full opacity, the normal method) into the row.
class CTextThumbnail : public CLayerThumbnailBase {
  public:
    using CLayerThumbnailBase::CLayerThumbnailBase;
    // A text layer has no plane of its own: the row is clipped to its bounds only.
    void RenderRow(int16_t v, int16_t h, int16_t count, uint32_t* out) override;
    void RenderLayerRow(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, uint32_t*) override {}
};

struct thumbnail_cache {
    std::map<const void*, std::map<int16_t, CThumbnail*>> items;
    std::map<int16_t, CDocumentThumbnail*> documents;
};

// Cache operations; those without a cache act on the current canvas's.
thumbnail_cache* new_thumbnail_cache();
void delete_thumbnail_cache(thumbnail_cache* cache);
CThumbnail* find_thumbnail(const void* item, int16_t size);
bool thumbnail_missing(const void* item, int16_t size);
void add_thumbnail(CThumbnail* thumbnail, const void* item, int16_t size);
// A canvas, a pixel, plug-in, watercolour, liquid ink, shape or text layer; groups have none (null).
pixmap32* get_layer_thumbnail(picture* layer, int16_t size);
pixmap32* get_user_mask_thumbnail(mask_channel* mask, int16_t size);
pixmap32* get_layer_mask_thumbnail(mask_channel* mask, int16_t size);
pixmap32* get_document_thumbnail(canvas* c, int16_t size);
void invalidate_item_thumbnails(const void* item);
// A shape of the current canvas changed how it looks: the document thumbnails and the shape's go (the
// edits of a child path drop its top shape's look too).
void invalidate_shape_thumbnails(shape_layer* shape);
void invalidate_document_thumbnails();
void free_all_thumbnails();
// Stores value as c's thumbnails-dirty byte (the document changed since it was saved). True also drops c's
// cached thumbnails of what a change touches: its document thumbnails, and the current mask channel's when a
// mask is current, else the selected layers' (their masked renditions marked out of date) and the canvas's
// own while no layer is current; and has the Layers and Channels lists and the Info preview redrawn once
// the mouse is up when c is current. False only stores the byte.
void mark_thumbnails_dirty(canvas* c, bool value);
