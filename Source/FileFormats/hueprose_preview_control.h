#pragma once
// The formula dialog's preview (item 25): an offscreen 32-bit map of the previewed picture's size into
// which the formula engine writes the rows a formula computes, drawn centred when smaller than the item
// and panned by a drag when larger. One instance lives for the whole program.
#include <cstdint>

#include "Color/colour_formula_engine.h"
#include "FileFormats/preview_control.h"

struct pixmap32;

class CHueprosePreviewCtrl : public CPreviewCtrl {
  public:
    CHueprosePreviewCtrl() = default;
    ~CHueprosePreviewCtrl() override;

    // Makes the map when there is none (the previewed picture's size), keeps the request (the areas and
    // the code stay the caller's) and renders it. A missing target or no instructions render nothing.
    void SetFormula(const formula_area* target, const formula_area* second, const formula_instruction* code,
                    int16_t count);
    void Draw(WindowPtr port, const Rect& source, const Rect& destination) override;
    // Frees the map and its pixels.
    void Reset() override;
    // The previewed picture is the current document: it is forgotten, never disposed.
    void ReleasePicture() override { SetPicture(nullptr); }
    pixmap32* PreviewMap() const { return map_; }
    // The dialog closed: nothing is drawn until the control is attached again.
    void Detach() {
        dialog_ = nullptr;
        item_ = -1;
        SetPicture(nullptr);
    }

  private:
    formula_area target_{}, second_{};
    bool has_second_ = false;
    const formula_instruction* code_ = nullptr;
    int16_t count_ = 0;
    pixmap32* map_ = nullptr;
};

CHueprosePreviewCtrl& hueprose_preview();
