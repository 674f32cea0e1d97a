#pragma once
// The brush engine's wet-paint object of a picture: the area still holding wet paint and the display
// of that paint over the picture's rows.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

class IPictureDatabase;
struct canvas;
struct picture;

class ZizuduvOre {
  public:
    ZizuduvOre(picture* owner, int32_t value);
    ZizuduvOre(const ZizuduvOre&) = delete;
    ZizuduvOre& operator=(const ZizuduvOre&) = delete;
    ~ZizuduvOre() = default;

    // True while no part of the picture holds wet paint.
    bool AllDry() const;
    // Lays a row of wet paint over canvas pixels; amount is 16.16 (1.0 shows the paint fully). The
    // canvas's top byte (its selection mask) is kept.
    void ApplyWetPaint(uint32_t* pixels, const uint32_t* wet, short count, int32_t amount) const;
    // The same over layer pixels, whose top byte is 255 minus coverage: wet paint adds coverage.
    void ApplyWetPaintLayer(uint32_t* pixels, const uint32_t* wet, short count, int32_t amount) const;

    Rect GetWetRect() const { return wet_rect_; }
    void SetWetRect(const Rect& r) { wet_rect_ = r; }
    void Translate(int16_t dx, int16_t dy);
    // Readies a working copy of the picture's wet-paint plane (32-bit, filled 0xff000000 where it holds
    // nothing) for reading as pixels: a value of 0, where no paint lies, reads as no coverage (0xff000000).
    void ActivateTransparency(picture* target, IPictureDatabase* working);
    // Dries the wet area's paint into target's image as it shows at value (the wet fringe, 16.16, held to
    // 1.0), empties the wet-paint plane there and forgets the area; the document shown is redrawn.
    void DryAll(picture* target, uint32_t value);
    // One step of the wet paint spreading into its neighbours, inside the wet area of target's wet-paint
    // plane; doc is the document shown (redrawn there). With preserve, paint on a layer does not spread
    // onto pixels the layer leaves transparent. Nothing while all is dry or the engine has no program.
    void PostDiffuse(picture* target, canvas* doc, bool preserve);
    // At a stroke's end: with spread, the wet paint of the stroke's area drawn (target coordinates) spreads
    // as the current variant's wet paint method asks (its post diffusion count of steps, more for the
    // diffusing method), over the area grown by a pixel a step, which joins the wet area; with show, the
    // document shown is redrawn there. preserve is PostDiffuse's. Nothing while all is dry, or for a
    // variant of another method. The tiles it changes join the stroke's open undo step.
    void ApplyEffects(picture* target, canvas* doc, const Rect& drawn, bool spread, bool show, bool preserve);

  private:
    picture* owner_;
    int32_t value_;
    Rect wet_rect_{};
};
