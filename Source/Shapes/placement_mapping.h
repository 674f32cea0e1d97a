#pragma once
// Float geometry placed as a text stands on the canvas: a placement carries points through its own
// transform and then along its frame curve, each point relative to a reference point (the anchor of the
// glyph it belongs to), and the mapper adds an offset (zero for the text, the shadow offset for its
// shadow). The text placement is the placement there is; the shapes know it only through this interface,
// so that the rasterisation of float shapes can sit below the text.
#include "Shapes/float_geometry.h"

struct float_shape_point;

class CPlacementGeometry {
  public:
    virtual void MapPoint(const float p[2], float out[2], const float reference[2]) const = 0;
    // The bounds of the rectangle's mapped points.
    virtual void MapBounds(const float_rect& in, float_rect& out, const float reference[2]) const = 0;
    // True when every point p is mapped to matrix p (apply_float_affine) with start then added, whatever
    // the reference (text set straight): a shape then looks the same wherever it is placed, but for the
    // move, and its points can be mapped in those two steps without asking MapPoint, to the same bits.
    virtual bool StraightMapping(float_affine& matrix, float_point& start) const {
        (void)matrix;
        (void)start;
        return false;
    }

  protected:
    ~CPlacementGeometry() = default;
};

struct placement_mapper {
    const CPlacementGeometry* placement; // not owned
    float_point offset;
    float_point reference;
};

// out = the placement's mapping of in (with the mapper's reference) plus the offset.
void map_placement_point(const placement_mapper& mapper, const float_point& in, float_point& out);
// The anchor and both controls mapped as map_placement_point maps them; the flags word is copied.
void map_placement_segment(const placement_mapper& mapper, const float_shape_point& in, float_shape_point& out);
// The bounds of the mapped rectangle, moved by the offset.
void map_placement_rect(const placement_mapper& mapper, const float_rect& in, float_rect& out);
