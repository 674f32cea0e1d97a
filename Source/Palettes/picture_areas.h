#pragma once
// Palette widgets that compose pixels into the palette's offscreen block: the picture with coverage whose
// element's procedures paint on it, place its marker and take its clicks (colour ring and triangle,
// gradient angle, mixer pad, wind direction), and the shadow mask that darkens what lies under it. The
// program rectangle is in program_widgets.h.
#include <cstdint>

#include "Controls/alpha_blit.h"
#include "Palettes/palette_obj.h"

constexpr uint32_t kPaletteMaskType = 0x50335038; // 'P3P8'
// A picture whose colours are taken from the palette background tile (its coverage kept).
constexpr uint32_t kObjBackgroundPicture = 0x4000000;
// A picture area that draws its marker picture at aux_rect.
constexpr uint32_t kObjShowsMarker = 0x20000000;
// Opacities of composited pictures: half for a disabled picture, 60 percent for an overlay.
constexpr uint16_t kHalfOpacity = 0x8000;
constexpr uint16_t kOverlayOpacity = 39321;

class masked_24_bit_object : public palette_obj {
  public:
    // From its record: the three pictures by id (a missing one is reported and left out); registers under
    // its element name.
    explicit masked_24_bit_object(record_cursor* cursor);
    // Made by code: the picture given (owned), ids -1, enabled, texts empty.
    masked_24_bit_object(int16_t id, uint32_t flags, palette_record* palette, palette_state* state,
                         const Rect* r, pixel_handle picture, bool live);
    ~masked_24_bit_object() override;
    bool draw(void* target, const Rect& area, int16_t phase) override;
    bool click(const event_record& event) override;
    void write_definition(record_cursor* cursor, int16_t write_kind) const override;
    int32_t definition_size() const override { return 274; }
    void offset_by(int16_t dh, int16_t dv) override;
    void resize_by(int16_t dh, int16_t dv) override;
    bool alt_click(const event_record& event) override;
    // The cursor its element's owner gives (the mixer's tools over the pad), else the normal one.
    int16_t cursor_for(const event_record& event) override;
    void RegisterElement(bool add) override;
    // The marker procedure moves aux_rect; the picture (when live) and the old and new marker places are
    // drawn now or invalidated.
    void Redraw(bool now) override;
    void SetEnabled(bool enabled, bool redraw) override;
    void SetValue32(int32_t value, bool redraw) override;
    Handle WidgetPicture() const override { return picture; }

    pixel_handle picture = nullptr;
    int16_t picture_id = -1;
    pixel_handle marker_picture = nullptr;
    int16_t marker_picture_id = -1;
    Rect overlay_rect{};
    pixel_handle overlay_picture = nullptr;
    int16_t overlay_picture_id = -1;
    int16_t kept = -1;
    uint8_t live_picture = 0;
    uint8_t disabled = 0;
    Str63 help_text{};
    Str63 procedure_name{}; // selects the click and painting procedures
    Str63 marker_name{};    // selects the marker procedure
                            // element_name (palette_obj) is what it registers under.

  private:
    bool registered_ = false;
};

class shaped_shadow_object : public palette_obj {
  public:
    explicit shaped_shadow_object(record_cursor* cursor);
    // Made by code: the mask given (owned; a byte block), id -1.
    shaped_shadow_object(int16_t id, uint32_t flags, palette_record* palette, palette_state* state,
                         const Rect* r, Handle mask);
    ~shaped_shadow_object() override;
    // Phase 1 only: darkens the block under the mask.
    bool draw(void* target, const Rect& area, int16_t phase) override;
    void write_definition(record_cursor* cursor, int16_t write_kind) const override;
    int32_t definition_size() const override { return 2; }

    Handle shadow = nullptr;
    int16_t shadow_id = -1;
};

// The part of r inside the area, in the area's own coordinates (the offscreen block's), and the same part
// in r's own coordinates; false when they do not meet.
bool offscreen_parts(const Rect& r, const Rect& area, Rect* in_block, Rect* in_object);
// The 'P3P8' mask of the id from the current resource file (handle only); a missing one is reported as
// the pictures are and gives none.
Handle load_widget_mask(int16_t id);
