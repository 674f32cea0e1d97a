/*
 * Places a previewed picture inside a dialog item, pans it under the mouse and copies rendered
 * pixels to the port. Attach measures the item and must come before SetPicture or SetPictureSize,
 * which centre the view from that size and decide whether it scrolls. Redraw turns the view centre
 * into two rectangles through PreviewRects and hands them to the virtual Draw; TrackClick moves
 * the centre and calls Redraw for each change. The two free functions share no state with the
 * class.
 */
#include "FileFormats/preview_control.h"

#include <algorithm>
#include <cstdio>

#include "Base/user_abort.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_items.h"
#include "Controls/effect_preview.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"

namespace {

constexpr int kMostPreviewTempFiles = 1000;

// One axis: the source range in the picture and the destination range in the dialog.
void preview_axis_rects(int32_t item_size, int32_t picture_size, int32_t centre, int32_t item_start, int16_t* source_start,
                int16_t* source_end, int16_t* dest_start, int16_t* dest_end) {
    // The centre is the place of the picture's middle, measured from the item's start. With an
    // item of 200 and a picture of 1000, a centre of 100 shows 400 to 600. When the picture fits,
    // the centre is ignored: a picture of 100 sits at 50 to 150.
    if (item_size < picture_size) {
        *source_start = int16_t(picture_size / 2 - centre);
        *source_end = int16_t(*source_start + item_size);
        *dest_start = int16_t(item_start);
        *dest_end = int16_t(item_start + item_size);
    } else {
        *source_start = 0;
        *source_end = int16_t(picture_size);
        *dest_start = int16_t(item_start + (item_size - picture_size) / 2);
        *dest_end = int16_t(*dest_start + picture_size);
    }
}

} // namespace

// The held picture is not disposed here; ReleasePicture has to be called for that.
CPreviewCtrl::~CPreviewCtrl() = default;

void CPreviewCtrl::Draw(WindowPtr, const Rect&, const Rect&) {}

void CPreviewCtrl::Attach(WindowPtr dialog, int32_t item) {
    dialog_ = dialog;
    item_ = item;
    int16_t kind = 0;
    (void)query_dialog_item(dialog, item, &kind, &item_handle_, &item_rect_);
    item_width_ = item_rect_.right - item_rect_.left;
    item_height_ = item_rect_.bottom - item_rect_.top;
}

void CPreviewCtrl::SetPicture(canvas* c) {
    picture_ = c;
    if (c) SetPictureSize(c->width, c->height);
}

void CPreviewCtrl::SetPictureSize(int32_t width, int32_t height) {
    picture_width_ = width;
    picture_height_ = height;
    centre_x_ = item_width_ / 2;
    centre_y_ = item_height_ / 2;
    // Scrolling stays on when just one side exceeds the item; the axis that fits is still drawn
    // centred.
    if (width < item_width_ && height < item_height_)
        DisableScrolling();
    else
        EnableScrolling();
}

void CPreviewCtrl::PreviewRects(Rect* source, Rect* destination) const {
    preview_axis_rects(item_width_, picture_width_, centre_x_, item_rect_.left, &source->left, &source->right,
               &destination->left, &destination->right);
    preview_axis_rects(item_height_, picture_height_, centre_y_, item_rect_.top, &source->top, &source->bottom,
               &destination->top, &destination->bottom);
}

void CPreviewCtrl::Redraw() {
    if (!dialog_) return;
    Rect source{}, destination{};
    PreviewRects(&source, &destination);
    Draw(dialog_, source, destination);
}

bool CPreviewCtrl::TrackClick(const event_record& event) {
    if (!dialog_) return false;
    saved_port keep;
    set_port(dialog_);
    Point local = event.where;
    global_to_local(&local);
    const bool inside = local.h >= item_rect_.left && local.h <= item_rect_.right && local.v >= item_rect_.top &&
                        local.v <= item_rect_.bottom;
    if (!CanScroll() || !inside) return false;
    dragging_ = true;
    last_h_ = local.h;
    last_v_ = local.v;
    set_cursor_by_id(kPreviewPanCursor, false);
    for (bool released = false; !released;) {
        Point now{};
        int16_t result = 0;
        wait_mouse_change(dialog_, &now, &result);
        // Any result but 5 ends the drag after one last reading of the mouse, so the final
        // movement still counts.
        if (result != 5) {
            released = true;
            get_mouse(&now);
        }
        // For an item of 200 and a picture of 1000 the centre runs from -300, showing 800 to 1000,
        // to 500, showing 0 to 200. The inner min keeps the lower limit from passing the upper one
        // when the picture is smaller than the item, which std::clamp does not allow.
        const int32_t x = std::clamp(centre_x_ + (now.h - last_h_), std::min(item_width_ - picture_width_ / 2, picture_width_ / 2),
                                     picture_width_ / 2);
        const int32_t y = std::clamp(centre_y_ + (now.v - last_v_),
                                     std::min(item_height_ - picture_height_ / 2, picture_height_ / 2), picture_height_ / 2);
        // Stored even when a limit stopped the view, so turning back moves the picture at once.
        last_h_ = now.h;
        last_v_ = now.v;
        if (x == centre_x_ && y == centre_y_) continue;
        centre_x_ = x;
        centre_y_ = y;
        Redraw();
    }
    // Cleared before the item is invalidated, so the update that follows finds Dragging() false.
    dragging_ = false;
    set_cursor_by_id(cursor_arrow, false);
    invalidate_window_rect(dialog_, &item_rect_);
    return true;
}

void CPreviewCtrl::ReleasePicture() {
    if (picture_) dispose_picture(picture_);
    picture_ = nullptr;
}

OSErr create_preview_temp_file(FSSpec* out) {
    int16_t volume = 0;
    int32_t folder = 0;
    const OSErr found = find_special_folder(kUserDomain, kTemporaryFolderType, true, &volume, &folder);
    if (found != noErr) return found;
    OSErr made = dupFNErr;
    for (int n = 1; n <= kMostPreviewTempFiles; ++n) {
        char name[40];
        std::snprintf(name, sizeof name, "PreviewTmpFile%d.tmp", n);
        Str255 p{};
        set_pstring(p, name);
        // Made only when the name is free: a file or link there already is left alone.
        made = create_file(volume, folder, p, four_cc("????"), four_cc("????"));
        // Every failure moves on to the next number, so the code returned in the end is that of
        // the last try.
        if (made != noErr) continue;
        out->vRefNum = volume;
        out->parID = folder;
        copy_pstring(out->name, p, sizeof out->name);
        return noErr;
    }
    return made;
}

void draw_rendered_preview(WindowPtr port, const std::vector<uint32_t>& rendered, int32_t width, int32_t height,
                           const Rect& source, const Rect& destination) {
    if (rendered.empty() || !port || width <= 0 || height <= 0) return;
    if (rendered.size() != size_t(width) * size_t(height)) return;
    const int16_t columns = int16_t(source.right - source.left), rows = int16_t(source.bottom - source.top);
    if (columns <= 0 || rows <= 0) return;
    std::vector<uint32_t> part(size_t(columns) * size_t(rows), 0x00FFFFFFu);
    for (int16_t y = 0; y < rows; ++y)
        for (int16_t x = 0; x < columns; ++x) {
            const int32_t sx = source.left + x, sy = source.top + y;
            if (sx >= 0 && sy >= 0 && sx < width && sy < height)
                part[size_t(y) * size_t(columns) + size_t(x)] = rendered[size_t(sy) * size_t(width) + size_t(sx)];
        }
    saved_port keep;
    set_port(port);
    const uint32_t fore = get_fore_color24(), back = get_back_color24();
    set_fore_color24(0x000000);
    set_back_color24(0xFFFFFF);
    // Copied at its own size: PreviewRects makes both rectangles equally large, so the
    // destination's left and top are enough.
    copy_pixels_to_port(part.data(), rows, columns, destination.left, destination.top);
    set_fore_color24(fore);
    set_back_color24(back);
}
