#pragma once
// The GIF export options (dialog 194, one for single images, one with the animation fields for frame
// stacks) with a live preview of the picture as the chosen colours reduce it.
#include <cstdint>
#include <vector>

#include "FileFormats/preview_control.h"

struct canvas;
struct gif_options_record;

constexpr int16_t kGifOptionsDialog = 194;
constexpr int16_t kGifPreviewDialog = 195;

class IGIFPreviewCtrl : public virtual IPreviewCtrl {
  public:
    virtual void SetOptions(int16_t bits, uint8_t use_color_set, int16_t histogram_bits, uint8_t dither,
                            uint8_t transparent, uint8_t grey, uint32_t threshold) = 0;
};

// Renders the picture reduced with the options into pixels of its size and draws them.
class CGIFPreviewCtrl : public CPreviewCtrl, public IGIFPreviewCtrl {
  public:
    CGIFPreviewCtrl() = default;
    ~CGIFPreviewCtrl() override;
    void Draw(WindowPtr port, const Rect& source, const Rect& destination) override;
    void Reset() override;
    void SetOptions(int16_t bits, uint8_t use_color_set, int16_t histogram_bits, uint8_t dither,
                    uint8_t transparent, uint8_t grey, uint32_t threshold) override;
    // The rendered picture, 0x00RRGGBB row by row (empty when none).
    const std::vector<uint32_t>& Rendered() const { return rendered_; }

  private:
    int16_t bits_ = 0;
    uint8_t use_color_set_ = 0, dither_ = 0, transparent_ = 0, grey_ = 0;
    uint32_t threshold_ = 0;
    int16_t histogram_bits_ = 0;
    std::vector<uint32_t> rendered_;
};

// The preview both dialogs show.
extern CGIFPreviewCtrl gif_preview_ctrl;

// True on OK with every option written back; false on Cancel.
bool gif_options_dialog(canvas* c, gif_options_record* options);
// The same with the frame delay, disposal, loop and loop count; an invalid number keeps it open.
bool gif_animation_options_dialog(canvas* c, gif_options_record* options);

// Renders the picture as the options reduce it (the preview's and the plug-in preview's rows):
// 0x00RRGGBB, transparent pixels on every eighth row and column at half intensity. False when memory is short.
bool render_gif_preview(canvas* c, int16_t bits, uint8_t use_color_set, int16_t histogram_bits, uint8_t dither,
                        uint8_t transparent, uint8_t grey, uint32_t threshold, std::vector<uint32_t>* out);

// The plug-in host's preview: dialog 195 shows the picture as the options reduce it in item 2 until an
// item is hit. A picture smaller than the item is shown whole in the item shrunk to it, centred; of a
// larger one the middle part.
void show_gif_preview_dialog(canvas* c, int16_t bits, uint8_t use_color_set, int16_t histogram_bits, uint8_t dither,
                             uint8_t transparent, uint8_t grey, uint32_t threshold);
// Where the plug-in preview puts a picture of width x height in the item: the area drawn (dialog
// coordinates) and the picture's point drawn at its top left.
void gif_preview_placement(const Rect& item, int32_t width, int32_t height, Rect* area, Point* origin);
