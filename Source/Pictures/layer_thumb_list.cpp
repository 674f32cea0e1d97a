/*
 * Draws the rows of the layer list for the current canvas and keeps its scroll position within the
 * rows there are. A row number is turned into a layer by walking the list again, and the number
 * after the last layer stands for the canvas itself. DrawItem works from the row's background to
 * its pictures or kind icon and ends with the name, while a changed-only pass repaints just the
 * thumbnails with their mask frames. The scroll position lives in the canvas, but the list height
 * is shared through a file-level variable that SetVisibleHeight must fill before
 * clamp_layer_list_scroll can work with it.
 */
#include "Pictures/layer_thumb_list.h"

#include <algorithm>

#include "Base/current_document.h"
#include "BrushControls/brush_controls_state.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Pictures/layer_list_walk.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Selections/channel_entry.h"
#include "Selections/layer_position_fields.h"
#include "Selections/mask_channel.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_icons.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr int16_t kShellTexts = 400;
constexpr int16_t kCanvasLabel = 123;
constexpr int16_t kThumbnailIndent = 22;
// Also the side of the square icons, not just the width that the lock mark takes from the name.
constexpr int16_t kLockMarkWidth = 14;
// The comparison is strict: at 20 a row has just its kind icon, at 21 it has room for pictures.
constexpr int16_t kThumbnailsShownAbove = 20;
constexpr uint32_t kRowSeparator = 0x808080;
constexpr uint32_t kMaskCross = 0xFF8080;

// Icons of the list.
constexpr int16_t kIconLock = 130;
constexpr int16_t kIconPixelLayer = 131;
constexpr int16_t kIconWatercolour = 132;
constexpr int16_t kIconLiquidInk = 133;
constexpr int16_t kIconPlugin = 135;
constexpr int16_t kIconText = 136;
constexpr int16_t kIconShape = 137;
constexpr int16_t kIconLayerMask = 138;
constexpr int16_t kIconTransformed = 139;
constexpr int16_t kIconFirstMethod = 140;
constexpr int16_t kIconInsidePixelLayer = 141;
constexpr int16_t kIconGroupClosed = 142;
constexpr int16_t kIconGroupOpen = 143;

// Kept outside the class so that layer_list_height and clamp_layer_list_scroll, which have no list
// object, can read the height last given to SetVisibleHeight.
int16_t g_list_height = 0;

int16_t thumb_size() {
    return get_thumb_list_settings().LayerThumbPixels();
}

bool is_locked(const picture* layer) {
    return (layer->flags & layer_flag_locked) != 0;
}

bool is_hidden(const picture* layer) {
    return (layer->flags & layer_flag_hidden) != 0;
}

// The square a thumbnail cell covers: the picture's t x t and a one-pixel border round it.
Rect thumbnail_cell_rect(int16_t left, int16_t top, int16_t t) {
    // With t = 32 the square is 34 pixels each way. Cells lie t + 6 = 38 apart, which leaves 4
    // pixels between a layer's square and its mask's.
    return Rect{top, left, static_cast<int16_t>(top + t + 2), static_cast<int16_t>(left + t + 2)};
}

// The frame round a 14-pixel icon square whose icon sits at (x + 2, top): two pixels out on every side.
Rect icon_square_frame(int16_t x, int16_t top) {
    return Rect{static_cast<int16_t>(top - 2), x, static_cast<int16_t>(top + kLockMarkWidth + 2),
                static_cast<int16_t>(x + kLockMarkWidth + 4)};
}

Rect text_rect(const Rect& row, int16_t left, int16_t right_margin) {
    return Rect{row.top, left, row.bottom, static_cast<int16_t>(row.right - right_margin)};
}

} // namespace

picture* layer_row_with_depth(int16_t row, int16_t* depth) {
    canvas* c = current_canvas;
    if (c == nullptr) return nullptr;
    // Each call starts the walk afresh. The callback answers 1 until the wanted row comes and 0 at
    // the match. With no match the caller gets null and a depth of 1; without a canvas depth is
    // not written at all.
    struct query {
        int16_t row, depth;
        picture* found;
    } q{row, 1, nullptr};
    reset_layer_walk();
    walk_layer_list(
        c,
        [](picture*, picture* l, int16_t r, int16_t d, void* arg) -> int16_t {
            auto* qq = static_cast<query*>(arg);
            if (r != qq->row) return 1;
            qq->found = l;
            qq->depth = d;
            return 0;
        },
        1, &q);
    if (depth) *depth = q.depth;
    return q.found;
}

int16_t CFloThumbList::CellHeight() {
    return static_cast<int16_t>(thumb_size() + 6);
}

int16_t CFloThumbList::FirstVisible() {
    return current_canvas ? current_canvas->layers_list_top : 0;
}

int16_t CFloThumbList::ItemCount() {
    canvas* c = current_canvas;
    return c ? static_cast<int16_t>(count_layer_rows(c) + 1) : 0;
}

bool CFloThumbList::NeedsDraw(int16_t row) {
    canvas* c = current_canvas;
    if (c == nullptr || c->thumbnails == nullptr) return true;
    picture* layer = row == ItemCount() - 1 ? c : layer_row_with_depth(row, nullptr);
    if (layer == nullptr) return true;
    if (layer->kind == picture_kind_group) return false;
    const int16_t t = thumb_size();
    if (layer == c) return c->thumbnails->documents.count(t) == 0;
    // A layer with a mask has two pictures in its row, and either one missing is enough.
    return thumbnail_missing(layer, t) || (layer->layer_mask && thumbnail_missing(layer->layer_mask, t));
}

void CFloThumbList::SetVisibleHeight(int16_t pixels) {
    // The same height again costs no redraw. The member starts at -1, so a first height of 0 or
    // more gets through.
    if (pixels == list_height_) return;
    list_height_ = pixels;
    g_list_height = pixels;
    canvas* c = current_canvas;
    const int16_t h = CellHeight();
    if (c && h > 0) {
        const int16_t visible = static_cast<int16_t>(pixels / h);
        const int16_t items = ItemCount();
        // With 200 pixels and h = 38, 5 whole rows fit. Of 8 items scrolled to 6 just 2 would
        // show, so the position drops to 8 - 5 = 3; with 4 items, 4 - 5 is held at 0.
        if (items - c->layers_list_top < visible)
            c->layers_list_top = static_cast<int16_t>(std::max(0, items - visible));
    }
    redraw_element(kElementFloaterList, false);
}

Rect CFloThumbList::RowRect(int16_t row, Point top_left, Point bottom_right) {
    const int16_t h = CellHeight();
    // With h = 38 and a first visible row of 2, row 4 runs from 76 to 114 below the list's top.
    // The first visible row begins one pixel lower and is therefore 37 high.
    const int32_t top = top_left.v + h * (row - FirstVisible());
    return Rect{static_cast<int16_t>(top + (row == FirstVisible() ? 1 : 0)),
                static_cast<int16_t>(top_left.h + 1), static_cast<int16_t>(top + h),
                static_cast<int16_t>(bottom_right.h - 1)};
}

int16_t CFloThumbList::DrawItem(int16_t row, Point top_left, Point bottom_right, GrafPtr port) {
    canvas* c = current_canvas;
    if (c == nullptr) return 0;
    saved_port keep;
    if (port) set_port(port);
    const Rect r = RowRect(row, top_left, bottom_right);
    const int16_t items = ItemCount();
    // Space outside the items is painted as unselected background, so that rows of a formerly
    // longer list do not stay on screen.
    if (row < FirstVisible() || row >= items) {
        DrawCellBackground(false, r);
        return 1;
    }
    int16_t depth = 1;
    picture* item = row == items - 1 ? c : layer_row_with_depth(row, &depth);
    // A row the walk does not find is drawn as the canvas, so item is never null below.
    if (item == nullptr) item = c;
    const bool selected = item->selected != 0;
    const int16_t t = thumb_size(), h = CellHeight();
    const bool thumbnails = t > kThumbnailsShownAbove && c->thumbnails != nullptr;
    // In a changed-only pass the background is not repainted, so names and icons must not be drawn
    // again either; hence the tests of this flag below.
    const bool all = !changed_only();
    if (all) {
        DrawCellBackground(selected, r);
        DrawExpander(r, false, !is_hidden(item));
        if (row != FirstVisible()) {
            set_fore_color24(kRowSeparator);
            move_to(static_cast<int16_t>(bottom_right.h - 2), r.top);
            line_to(static_cast<int16_t>(top_left.h + 1), r.top);
            set_fore_color24(0);
        }
    }
    // h + 2 equals the t + 8 used for layers further down, so groups and layers of one depth line
    // up. With t = 32, depth 3 gives 22 + 2 * 40 = 102 pixels from the row's left.
    const auto thumb_left = static_cast<int16_t>(r.left + kThumbnailIndent + (depth - 1) * (h + 2));
    const Rect thumb{static_cast<int16_t>(r.top + 3), thumb_left, static_cast<int16_t>(r.top + 3 + t),
                     static_cast<int16_t>(thumb_left + t)};
    unsigned char name[64];
    if (item == c) {
        if (thumbnails)
            DrawThumbnailCell(get_document_thumbnail(c, t), t, Point{thumb.top, thumb.left}, port);
        if (all) {
            // The canvas row shows the lock mark whatever its flags are, and the returned width
            // keeps the label clear of it.
            const int16_t lock = draw_lock_mark(r, true, port);
            get_indexed_pstring(name, kShellTexts, kCanvasLabel);
            DrawCellText(name, selected, text_rect(r, static_cast<int16_t>(thumb.right + 6), lock));
        }
        return 1;
    }
    if (item->kind == picture_kind_group) {
        if (!all) return 1;
        draw_icon_centred(item->group_open ? kIconGroupOpen : kIconGroupClosed, thumb, port);
        DrawCellFrame(thumb, selected, false, false);
        const int16_t lock = draw_lock_mark(r, is_locked(item), port);
        copy_pstring(name, item->name, 33);
        DrawCellText(name, selected, text_rect(r, static_cast<int16_t>(thumb.right + 2), lock));
        return 1;
    }
    auto x = static_cast<int16_t>(r.left + kThumbnailIndent + (depth - 1) * (t + 8));
    const auto cell_top = static_cast<int16_t>(r.top + 3);
    // Of a layer with a mask, the square of whichever is the current channel is drawn pressed.
    const bool mask_current = item->layer_mask && layer_mask_is_current_channel(c, item);
    if (thumbnails) {
        DrawThumbnailCell(get_layer_thumbnail(item, t), t, Point{cell_top, x}, port);
        if (item->layer_mask) {
            // Without a mask there is no choice of channel to show, so this frame is left out. The
            // two frames get opposite flags, so one of them is pressed.
            DrawCellFrame(thumbnail_cell_rect(x, cell_top, t), selected, !mask_current, false);
            x = static_cast<int16_t>(x + h);
            DrawThumbnailCell(get_layer_mask_thumbnail(item->layer_mask, t), t, Point{cell_top, x}, port);
            Rect cell = thumbnail_cell_rect(x, cell_top, t);
            if (!item->layer_mask->active) {
                Rect inside = cell;
                inset_rect(&inside, 1, 1);
                draw_disabled_mask_cross(inside);
            }
            DrawCellFrame(cell, selected, mask_current, false);
        }
        x = static_cast<int16_t>(x + h);
    }
    if (!all) return 1;
    // Large rows put the kind icon at the right edge, in the column whose bottom holds the lock.
    // Small rows put it where the thumbnail would have been.
    if (t > kThumbnailsShownAbove) {
        draw_layer_kind_icon(item, static_cast<int16_t>(r.right - 16), cell_top, port);
    } else {
        // The frames go under the icons, whose transparent margins the inner edges show through.
        if (item->layer_mask) DrawCellFrame(icon_square_frame(x, cell_top), selected, !mask_current, false);
        draw_layer_kind_icon(item, static_cast<int16_t>(x + 2), cell_top, port);
        if (item->layer_mask) {
            x = static_cast<int16_t>(x + h);
            const auto mask_left = static_cast<int16_t>(x + 2);
            DrawCellFrame(icon_square_frame(x, cell_top), selected, mask_current, false);
            DrawIcon(kIconLayerMask, mask_left, cell_top, port);
            if (!item->layer_mask->active)
                draw_disabled_mask_cross(Rect{cell_top, mask_left,
                                              static_cast<int16_t>(cell_top + kLockMarkWidth),
                                              static_cast<int16_t>(mask_left + kLockMarkWidth)});
        }
        x = static_cast<int16_t>(x + h);
    }
    // Without a thumbnail cache nothing above has moved x. It moves here by the same amount, 38
    // pixels at t = 32 or 76 with a mask, so the name starts in the same place either way.
    if (!thumbnails && t > kThumbnailsShownAbove)
        x = static_cast<int16_t>(x + h * (item->layer_mask ? 2 : 1));
    const int16_t lock = draw_lock_mark(r, is_locked(item), port);
    copy_pstring(name, item->name, 33);
    // In large rows the kind icon takes the right column, so the name gives up 14 pixels there
    // even when the layer is not locked.
    DrawCellText(name, selected, text_rect(r, x, t > kThumbnailsShownAbove ? kLockMarkWidth : lock));
    return 1;
}

int16_t CFloThumbList::draw_lock_mark(const Rect& row, bool flag, GrafPtr port) {
    if (!flag) return 0;
    // For a row ending at right 200 and bottom 40, the icon's top-left lies at left 184, top 24.
    DrawIcon(kIconLock, static_cast<int16_t>(row.right - 2 - kLockMarkWidth),
             static_cast<int16_t>(row.bottom - 2 - kLockMarkWidth), port);
    return kLockMarkWidth;
}

void CFloThumbList::draw_disabled_mask_cross(const Rect& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    pen_normal();
    set_fore_color24(kMaskCross);
    // A rectangle's right and bottom lie just past its last pixels: one from 0 to 14 has its
    // corners at 0 and 13.
    const auto right = static_cast<int16_t>(rect.right - 1), bottom = static_cast<int16_t>(rect.bottom - 1);
    move_to(rect.left, rect.top);
    line_to(right, bottom);
    move_to(right, rect.top);
    line_to(rect.left, bottom);
    set_fore_color24(0);
}

int16_t CFloThumbList::layer_kind_icon(const picture* layer) const {
    if (layer == nullptr) return -1;
    switch (layer->kind) {
    case picture_kind_water_color:
        // Any override from 0 up replaces the icon; just a negative one means none.
        return icon_override_ >= 0 ? icon_override_ : kIconWatercolour;
    case picture_kind_liquid_ink:
        return kIconLiquidInk;
    case picture_kind_plugin:
        return kIconPlugin;
    case picture_kind_text:
        return kIconText;
    case picture_kind_shape:
        return kIconShape;
    case picture_kind_pixel: {
        // The order of the tests ranks the icons: being inside a pixel layer wins over a
        // transform, and a transform over the composite method. The canvas is excluded as parent,
        // so a top-level layer does not count as nested.
        const picture* parent = list_walk_parent(const_cast<picture*>(layer));
        if (parent && parent->kind == picture_kind_pixel && parent != current_canvas)
            return kIconInsidePixelLayer;
        if (layer->transform_mode > 0) return kIconTransformed;
        return layer->composite_method == 1 ? kIconFirstMethod : kIconPixelLayer;
    }
    default:
        return -1;
    }
}

void CFloThumbList::draw_layer_kind_icon(const picture* layer, int16_t left, int16_t top, GrafPtr port) {
    const int16_t icon = layer_kind_icon(layer);
    if (icon >= 0) DrawIcon(icon, left, top, port);
}

int16_t layer_list_height() {
    return g_list_height;
}

void clamp_layer_list_scroll() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    const int16_t visible = static_cast<int16_t>(g_list_height / (thumb_size() + 6));
    const int16_t items = static_cast<int16_t>(count_layer_rows(c) + 1);
    // A list already at the top cannot move up further, so it is skipped without a redraw.
    if (c->layers_list_top > 0 && items < visible + c->layers_list_top) {
        c->layers_list_top = static_cast<int16_t>(std::max(0, items - visible));
        redraw_element(kElementFloaterList, false);
    }
}

void refresh_layers_palette() {
    clear_align_without_shapes();
    // The scroll position is corrected before the redraw so that the rows are drawn from it. The
    // redraw below is still needed, as the clamp asks for one just when the position moves.
    clamp_layer_list_scroll();
    redraw_element(kElementFloaterList, false);
    update_layer_position_fields(false);
    enable_element(false, kElementToggleAlignToPath, true);
}
