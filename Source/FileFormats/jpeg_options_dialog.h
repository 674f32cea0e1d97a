#pragma once
// The JPEG options dialog of Save and Save As: four quality presets, quality and smoothing sliders, the
// progressive box, and a preview of the document as the chosen quality and smoothing compress it.
#include <cstdint>
#include <vector>

#include "FileFormats/preview_control.h"

struct canvas;

constexpr int16_t kJpegOptionsDialog = 196;

class IJPEGPreviewCtrl : public virtual IPreviewCtrl {
  public:
    // Renders the preview again at this quality and smoothing.
    virtual void SetJPEGOptions(float quality, float smoothing) = 0;
};

// The document saved at the dialog's quality and smoothing into a temporary file of its own and read
// back whole; the item shows the part the user dragged into view (Reset deletes the file).
class CJPEGPreviewCtrl : public CPreviewCtrl, public IJPEGPreviewCtrl {
  public:
    CJPEGPreviewCtrl() = default;
    ~CJPEGPreviewCtrl() override;
    void Draw(WindowPtr port, const Rect& source, const Rect& destination) override;
    void Reset() override;
    void SetJPEGOptions(float quality, float smoothing) override;
    // The decoded temporary file, 0x00RRGGBB row by row (empty when none).
    const std::vector<uint32_t>& Rendered() const { return rendered_; }

  private:
    void Render();
    void Decode();
    FSSpec temporary_{}; // name empty while none was made
    float quality_ = 0, smoothing_ = 0;
    std::vector<uint32_t> rendered_;
    int32_t rendered_width_ = 0, rendered_height_ = 0;
};

// The preview the dialog shows.
extern CJPEGPreviewCtrl jpeg_preview_ctrl;

// Runs the dialog for the canvas being saved: true for OK, which sets the shared JPEG settings (quality,
// smoothing, progressive; the map flags written back as they were), false for Cancel. The preview's
// temporary file is gone again when it returns.
bool jpeg_options_dialog(uint8_t* ncsa_map, uint8_t* cern_map, uint8_t* client_side_map, canvas* c);
