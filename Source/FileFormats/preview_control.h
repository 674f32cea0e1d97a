#pragma once
// The common part of the export dialogs' live previews: bound to a user item of a dialog, it holds the
// picture previewed, centres it when it is smaller than the item, lets the user drag it when it is larger
// and works out which part of the picture goes where; the subclasses draw the pixels. Beside it, the
// temporary file a preview may write and read back.
#include <cstdint>
#include <vector>

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_windows.h"

struct canvas;

class IPreviewCtrl {
  public:
    virtual void DisableScrolling() = 0;
    virtual void EnableScrolling() = 0;
    virtual bool CanScroll() = 0;
    // Works out the source and destination rectangles and draws.
    virtual void Redraw() = 0;
    // Gives up what the subclass rendered.
    virtual void Reset() = 0;
    // Drags the view while the button is down after a press in the item; false when it did not start.
    virtual bool TrackClick(const event_record& event) = 0;
    // Disposes the held picture and forgets it.
    virtual void ReleasePicture() = 0;

  protected:
    virtual ~IPreviewCtrl() = default;
};

class CPreviewCtrl : public virtual IPreviewCtrl {
  public:
    CPreviewCtrl() = default;
    virtual ~CPreviewCtrl();
    CPreviewCtrl(const CPreviewCtrl&) = delete;
    CPreviewCtrl& operator=(const CPreviewCtrl&) = delete;

    // Draws the source part of the picture (its coordinates) at the destination (the dialog's).
    virtual void Draw(WindowPtr port, const Rect& source, const Rect& destination);

    void Attach(WindowPtr dialog, int32_t item);
    // Keeps the canvas, which ReleasePicture disposes; null forgets the one held without disposing it.
    void SetPicture(canvas* c);
    void SetPictureSize(int32_t width, int32_t height);

    void DisableScrolling() override { scrollable_ = false; }
    void EnableScrolling() override { scrollable_ = true; }
    bool CanScroll() override { return scrollable_; }
    void Redraw() override;
    void Reset() override {}
    bool TrackClick(const event_record& event) override;
    void ReleasePicture() override;

    // The rectangles Redraw draws with.
    void PreviewRects(Rect* source, Rect* destination) const;
    bool Dragging() const { return dragging_; }
    canvas* Picture() const { return picture_; }
    WindowPtr Dialog() const { return dialog_; }
    int32_t ViewCentreX() const { return centre_x_; }
    int32_t ViewCentreY() const { return centre_y_; }

  protected:
    WindowPtr dialog_ = nullptr;
    int32_t item_ = -1;
    Handle item_handle_ = nullptr;
    int32_t item_width_ = -1, item_height_ = -1;
    Rect item_rect_{};
    int32_t picture_width_ = -1, picture_height_ = -1;
    int32_t centre_x_ = -1, centre_y_ = -1;
    bool scrollable_ = false;
    bool dragging_ = false;
    int32_t last_h_ = -1, last_v_ = -1;
    canvas* picture_ = nullptr;
};

// Draws the source part of a picture's rendered pixels (0x00RRGGBB, width x height, row by row) at the
// destination of the port, white where the source lies outside them; nothing for pixels of another size.
// The subclasses' Draw.
void draw_rendered_preview(WindowPtr port, const std::vector<uint32_t>& rendered, int32_t width, int32_t height,
                           const Rect& source, const Rect& destination);

// Creates "PreviewTmpFile<n>.tmp" for the first n from 1 whose name is free in the user's temporary
// folder, exclusively (no file or link already there is ever written through): noErr with the file
// named in out, else the failing call's code.
OSErr create_preview_temp_file(FSSpec* out);
