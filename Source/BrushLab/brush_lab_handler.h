#pragma once
// The brush lab's object for its canvas: the lab window's left panel (the category and variant selectors,
// a stroke preview of the current variant, the background buttons) beside the canvas the variant is tried
// on. Presses on the picture are the document window's: the brush in hand paints them with the current
// variant, which the lab puts in hand when it opens.
#include <cstdint>
#include <memory>

#include "BrushLab/brush_lab_background.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;
class BLBrushSelector;
class BLVariantSelector;
class BLSwitchingPalette;

// The panel's places, in window coordinates: the lab's controls take the 380 pixels at the window's left.
constexpr int16_t kLabPanelWidth = 380;
constexpr Rect kLabCategoryRect{44, 12, 64, 368};
constexpr Rect kLabVariantRect{70, 12, 90, 368};
constexpr Rect kLabPreviewRect{100, 12, 124, 163}; // 24 x 151, as every stroke preview
constexpr int16_t kLabButtonTop = 160, kLabButtonSide = 36, kLabButtonStep = 44, kLabButtonLeft = 12;
constexpr uint32_t kLabPanelColor = 0xD4D4D4;
// The switching palette's tabs and pages, below the background buttons.
constexpr Rect kLabSwitchingPaletteRect{208, 12, 346, 368};

// The button of a background kind (40 to 44) in the panel; empty for any other kind.
Rect lab_background_button(int16_t kind);

class BLEventHandler {
  public:
    // full: the lab proper (mode 1), not a lab canvas made only to show (mode 2).
    BLEventHandler(canvas* c, bool full);
    ~BLEventHandler();
    BLEventHandler(const BLEventHandler&) = delete;
    BLEventHandler& operator=(const BLEventHandler&) = delete;

    // first: the canvas was just made (its paper is the first background); the lab then puts the brush in
    // hand, remembering the tool it replaces.
    void Activate(bool active, bool first);
    // A press at a window point; true when the lab's panel took it.
    bool Press(event_record* event);
    void MouseUp(event_record* event);
    // The pointer at a window point; true over the panel, where the brush ghost is not shown.
    bool Hover(event_record* event);
    // Draws the window's part in the region (null: all of it): the panel, then the canvas.
    void Draw(RgnHandle region);
    // The window changed size by dh, dv; Layout places the panel again after a drag of the size box.
    void Resize(int16_t dh, int16_t dv);
    void Layout();
    // Empties the canvas: it is cleared to the background.
    void Clear();

    // The tool index in hand before the lab opened (-1: none remembered).
    int16_t ToolIndex() const { return tool_index_; }
    bool Full() const { return full_; }
    bool Active() const { return active_; }
    canvas* Canvas() const { return canvas_; }
    const brush_lab_background& Background() const { return background_; }
    // kind: 40 to 44; 44 asks for the colour first (false when cancelled). The canvas is cleared to it.
    bool SetBackground(int16_t kind);
    // Another document's picture as the background; false for null or a brush lab canvas.
    bool SetBackgroundDocument(canvas* source);
    // The document whose picture is the background while it is still open; null otherwise.
    canvas* BackgroundDocument() const;
    // The stroke preview of the current variant that the panel shows, 151 x 24 (0x00RRGGBB).
    const uint32_t* PreviewPixels();
    // The variant changed: the preview is drawn again and the selectors follow.
    void VariantChanged();
    // The selectors follow the current brush library, refilling the categories when refill is set.
    void RefreshTab(bool refill);
    BLBrushSelector* BrushSelector() const { return brush_selector_.get(); }
    BLVariantSelector* VariantSelector() const { return variant_selector_.get(); }
    BLSwitchingPalette* SwitchingPalette() const { return switching_palette_.get(); }

  private:
    void InvalidatePanel();
    void DrawPanel();
    // Clears the canvas to the background; false when its picture (the pattern, the document) is gone.
    bool PaintBackground();
    static void VariantChangedCall(void* self);

    canvas* canvas_;
    bool full_;
    bool active_ = false;
    int16_t tool_index_ = -1;
    brush_lab_background background_;
    void* background_window_ = nullptr; // of the background document; it may close at any time
    std::unique_ptr<uint32_t[]> preview_;
    bool preview_valid_ = false;
    std::unique_ptr<BLBrushSelector> brush_selector_;
    std::unique_ptr<BLVariantSelector> variant_selector_;
    std::unique_ptr<BLSwitchingPalette> switching_palette_;
};
