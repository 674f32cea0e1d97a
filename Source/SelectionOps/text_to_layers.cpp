/*
 * Turns a text block into ordinary layers in two ways: as pixels drawn tile by tile, or as shape
 * layers made from the glyph outlines. Both ways first decide whether the text, its shadow or both
 * would show, and a part that would not show gets no layer. On the pixel path the float bounds
 * become whole-pixel canvas rectangles, each wanted part gets a picture of that size, and the part
 * is drawn straight into the picture's tiles. Finished pictures go to the caller unlinked, while
 * the shape path adds its results to the given group. Glyph bounds must be brought up to date
 * before any area is measured or drawn.
 */
#include "SelectionOps/text_to_layers.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Base/ring_list.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/undo_sub_steps.h"
#include "Shapes/float_shape_raster.h"
#include "Text/text_block.h"
#include "Text/text_drawing.h"
#include "Text/text_placement.h"

namespace {

constexpr int16_t kTextNameList = 1;
constexpr int16_t kShadowLayerName = 259; // "Shadow"
constexpr size_t kLayerNameBytes = 33;    // a length byte and 32 characters

// Clamping comes before the cast because converting a double outside the 16-bit range is
// undefined; 40000.0 becomes 32767.
int16_t canvas_coordinate(double v) {
    return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
}

// Canvas bounds rounded outwards to whole pixels (left and top down, right and bottom up); false for
// empty bounds, which draw nothing.
bool rect_around(const float_rect& r, Rect& out) {
    if (float_rect_is_empty(r)) return false;
    // Rect is ordered top, left, bottom, right. An x range of 10.2 to 20.1 gives left 10 and right
    // 21, so partly covered edge pixels stay inside.
    out = Rect{canvas_coordinate(std::floor(r.y0)), canvas_coordinate(std::floor(r.x0)),
               canvas_coordinate(std::ceil(r.y1)), canvas_coordinate(std::ceil(r.x1))};
    return true;
}

// The 16.16 amount the text is drawn at, full strength kept at the largest 16-bit layer opacity.
uint16_t layer_opacity(float opacity) {
    // Without the limit, an amount of 0x10000 would wrap to 0 in the cast and a fully opaque text
    // would vanish.
    return static_cast<uint16_t>(std::min<int32_t>(0xFFFF, raster_amount(opacity)));
}

// A clear pixel layer over the rectangle, or null when it cannot be made.
picture* text_layer_picture(text_block* b, const Rect& r) {
    picture* pic = create_layer_picture(b->document, r, 0xFF000000u);
    if (pic == nullptr) return nullptr;
    pic->kind = picture_kind_pixel;
    pic->bounds = r;
    // The origin is what is subtracted from a canvas coordinate to get a database coordinate. With
    // r.left 100 and content_h 4 it is 96, so the left edge of the bounds lands on database column
    // 4.
    pic->origin_h = static_cast<int16_t>(r.left - pic->content_h);
    pic->origin_v = static_cast<int16_t>(r.top - pic->content_v);
    return pic;
}

// The text's and the shadow's parts as render_text_to_layers and the shape conversion want them.
struct wanted_parts {
    bool text, shadow;
};

// Reads the placement unchecked, so callers test it for null first. The two parts are judged
// separately: a text with opacity 0 can still have a visible shadow.
wanted_parts parts_wanted(const text_block* b) {
    const bool characters = !b->placement->IsEmpty();
    return {characters && b->opacity != 0.0f, characters && b->shadow_method != 0 && b->shadow_opacity != 0.0f};
}

// The list is a ring, so the node before the head is the last one and inserting after it appends.
void append_child(picture* group, picture* child) {
    list_node* head = layer_children(group);
    list_insert_after(head->prev, as_node(static_cast<layer_header*>(child)));
}

} // namespace

bool render_text_into_layer(text_block* b, picture* pic, float opacity, uint32_t color, const unsigned char* name,
                            bool shadow) {
    IPictureDatabase* db = slot_database(pic->image_plane);
    if (b == nullptr || b->placement == nullptr || db == nullptr) return false;
    // Repeated here because this function can also be called without render_text_to_layers, which
    // does its own update.
    b->placement->UpdateGlyphBounds();
    const Rect& bounds = pic->bounds;
    // The bounds in the picture's own database coordinates.
    const int32_t left = bounds.left - pic->origin_h, right = bounds.right - pic->origin_h;
    const int32_t top = bounds.top - pic->origin_v, bottom = bounds.bottom - pic->origin_v;
    // Empty bounds skip the drawing but still get the name, opacity and selection state, and count
    // as success.
    if (right > left && bottom > top) {
        // A tile the bounds reach that the database does not hold is one that cannot be had.
        const int32_t first_row = top / kRipTileSide, last_row = (bottom - 1) / kRipTileSide;
        const int32_t first_column = left / kRipTileSide, last_column = (right - 1) / kRipTileSide;
        const uint32_t clear = color | 0xFF000000u;
        for (int32_t row = first_row; row <= last_row; ++row) {
            for (int32_t column = first_column; column <= last_column; ++column) {
                ITile* tile = db->load_tile(static_cast<short>(column), static_cast<short>(row), true, false);
                if (tile == nullptr || tile->GetData() == nullptr) return false;
                uint32_t* pixels = tile->GetData();
                // The whole tile is cleared, including pixels beyond the bounds, since the drawing
                // below is limited to s and would leave them as they were.
                std::fill(pixels, pixels + kRipTileWords, clear);
                const int32_t tile_left = column * kRipTileSide, tile_top = row * kRipTileSide;
                // The part of the bounds inside this tile, in the tile's own coordinates. With
                // left 5 and right kRipTileSide + 10, column 0 draws from 5 to its full width and
                // column 1 from 0 to 10.
                const Rect s{static_cast<int16_t>(std::max(top, tile_top) - tile_top),
                             static_cast<int16_t>(std::max(left, tile_left) - tile_left),
                             static_cast<int16_t>(std::min(bottom, tile_top + kRipTileSide) - tile_top),
                             static_cast<int16_t>(std::min(right, tile_left + kRipTileSide) - tile_left)};
                // Moves canvas coordinates to the tile's: first off the picture's origin, then off
                // the tile's corner. With origin_h 96, canvas x 100 falls on 4 in column 0.
                const float_affine m{1, 0, 0, 1, static_cast<float>(-pic->origin_h - tile_left),
                                     static_cast<float>(-pic->origin_v - tile_top)};
                if (shadow)
                    draw_text_shadow_pixels(b, m, pixels, kRipTileSide, kRipTileSide, s);
                else
                    draw_text_fill_pixels(b, m, pixels, kRipTileSide, kRipTileSide, s);
            }
        }
    }
    pic->selected = 0;
    copy_pstring(pic->name, name, kLayerNameBytes);
    pic->opacity = layer_opacity(opacity);
    // Held in database coordinates, unlike pic->bounds, which stays in canvas coordinates.
    pic->selection_bounds = Rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                                 static_cast<int16_t>(right)};
    pic->selection_mask_present = 0;
    pic->drawing_limited = 0;
    pic->selection_active = 0;
    pic->marquee_visible = 0;
    pic->transparency_inverted = 0;
    pic->transparency_on = 1;
    return true;
}

// The outputs are cleared at the start and filled after both parts have succeeded, so a failure
// never hands out a disposed picture. shadow_below is written on that last path alone; callers
// should read it when a layer came back.
int32_t render_text_to_layers(text_block* b, picture** text_layer_out, picture** shadow_layer_out,
                              uint8_t* shadow_below, const unsigned char* name) {
    *text_layer_out = nullptr;
    *shadow_layer_out = nullptr;
    if (b == nullptr || b->placement == nullptr) return 1;
    const wanted_parts parts = parts_wanted(b);
    // The bounds below and the coverage drawing read the glyph bounds the placement keeps: bring them up
    // to date with the text as it is now.
    b->placement->UpdateGlyphBounds();
    float_rect text_area, shadow_area;
    text_bounds(b, text_area);
    text_frame_bounds(b, shadow_area);
    Rect text_rect{}, shadow_rect{};
    const bool text_wanted = parts.text && rect_around(text_area, text_rect);
    const bool shadow_wanted = parts.shadow && rect_around(shadow_area, shadow_rect);
    if (!text_wanted && !shadow_wanted) return 1;
    // A shadow inside the letters needs a picture that covers the letters too: text from 10 to 50
    // and shadow from 14 to 54 give 10 to 54. The text rectangle is computed again because it is
    // still zero when the text itself is not wanted, and joining that would pull the shadow's
    // bounds to the canvas corner.
    if (b->shadow_method == 2 && rect_around(text_area, text_rect)) {
        shadow_rect.top = std::min(shadow_rect.top, text_rect.top);
        shadow_rect.left = std::min(shadow_rect.left, text_rect.left);
        shadow_rect.bottom = std::max(shadow_rect.bottom, text_rect.bottom);
        shadow_rect.right = std::max(shadow_rect.right, text_rect.right);
    }

    picture* text_pic = nullptr;
    if (text_wanted) {
        text_pic = text_layer_picture(b, text_rect);
        if (text_pic == nullptr) return 0;
        if (!render_text_into_layer(b, text_pic, b->opacity, b->color, name, false)) {
            dispose_picture(text_pic);
            return 0;
        }
        text_pic->composite_method = b->composite_method;
    }
    picture* shadow_pic = nullptr;
    if (shadow_wanted) {
        Str255 shadow_name{};
        get_indexed_pstring(shadow_name, kTextNameList, kShadowLayerName);
        shadow_pic = text_layer_picture(b, shadow_rect);
        if (shadow_pic == nullptr || !render_text_into_layer(b, shadow_pic, b->shadow_opacity, b->shadow_color,
                                                             shadow_name, true)) {
            if (shadow_pic != nullptr) dispose_picture(shadow_pic);
            // The text picture is already complete here but in no list, so it must be disposed of
            // as well.
            if (text_pic != nullptr) dispose_picture(text_pic);
            return 0;
        }
        shadow_pic->composite_method = b->shadow_composite_method;
    }
    *text_layer_out = text_pic;
    *shadow_layer_out = shadow_pic;
    *shadow_below = b->shadow_method != 2 ? 1 : 0;
    return 1;
}

void convert_text_to_shapes(text_block* b, canvas* document, picture* group) {
    if (b == nullptr || b->placement == nullptr || group == nullptr) return;
    const wanted_parts parts = parts_wanted(b);
    CTextPlacement* p = b->placement;
    // Exactly one part shows, so it needs no subgroup.
    if (parts.text != parts.shadow) {
        if (parts.text)
            p->ConvertFillToShapes(document, group);
        else
            p->ConvertShadowToShapes(document, group);
        return;
    }
    // Both flags are equal from here on, so no text means no shadow either.
    if (!parts.text) return;
    picture* text_group = new_layer_group();
    if (text_group == nullptr) return;
    picture* shadow_group = new_layer_group();
    // Both groups exist before either is attached, so a failure leaves the target group unchanged.
    if (shadow_group == nullptr) {
        dispose_layer(text_group);
        return;
    }
    copy_pstring(text_group->name, group->name, kLayerNameBytes);
    Str255 shadow_name{};
    get_indexed_pstring(shadow_name, kTextNameList, kShadowLayerName);
    copy_pstring(shadow_group->name, shadow_name, kLayerNameBytes);
    picture* order[2] = {shadow_group, text_group};
    // The swap changes the list order alone; the conversions below address each group by its own
    // pointer.
    if (b->shadow_method == 2) std::swap(order[0], order[1]);
    for (picture* g : order) {
        append_child(group, g);
        undo_note_layer_added(g, nullptr);
    }
    p->ConvertFillToShapes(document, text_group);
    p->ConvertShadowToShapes(document, shadow_group);
}
