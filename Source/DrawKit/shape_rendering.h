#pragma once
// Anti-aliased drawing of vector figures into the kit's pixel maps: shape trees filled or stroked, and the
// primitive rectangle, rectangular frame, ellipse and quadrilateral. Each maps its figure through a
// FixedMatrix, bounds it to whole destination pixels within the clip (the device rectangle), sizes the
// scan converter to that rectangle, adds the figure's edges relative to its top-left pixel and writes the
// coverage through a span procedure of the destination's kind (coverage_spans.h).
//
// Figures and matrices are 16.16; clips are whole destination pixels and must lie within the destination.
// The converter is the caller's (the program's shared one); curves are flattened by the kit's own
// flattener. A figure that is empty, misses the clip, or that the converter cannot take draws nothing.
#include <cstdint>

#include "Base/fixed_point.h"
#include "Base/long_rect.h"

class CPixmap;
class CScanConverterBase;
class CShape;
struct FixedMatrix;

// Shape trees, by the shape's fill rule: into 32-bit maps with its fill colour and opacity and the composite
// method (the three further values are passed along to the span context and not read); into 16-bit maps
// with the colour's 1-5-5-5 form; into 8-bit masks by union at full amount.
void fill_shape(CScanConverterBase* converter, CShape& shape, uint16_t method, const FixedMatrix& matrix,
                CPixmap& dst, const LongRect& clip, int32_t extra0, int32_t extra1, int32_t extra2);
void fill_shape16(CScanConverterBase* converter, CShape& shape, uint16_t method, const FixedMatrix& matrix,
                  CPixmap& dst, const LongRect& clip);
void fill_shape_mask(CScanConverterBase* converter, CShape& shape, const FixedMatrix& matrix, CPixmap& dst,
                     const LongRect& clip);
// The stroke of a shape tree (width, caps, joins and miter limit from the shape), by the nonzero rule, with
// the stroke colour and opacity.
void stroke_shape(CScanConverterBase* converter, CShape& shape, uint16_t method, const FixedMatrix& matrix,
                  CPixmap& dst, const LongRect& clip, int32_t extra0, int32_t extra1, int32_t extra2);
void stroke_shape16(CScanConverterBase* converter, CShape& shape, uint16_t method, const FixedMatrix& matrix,
                    CPixmap& dst, const LongRect& clip);
// A fill whose colour is the fill colour moved toward second_color by mix, with the fill colour laid over it
// through an 8-bit mask placed at mask_rect (destination pixels) by mask_method.
void fill_shape_mixed(CScanConverterBase* converter, CShape& shape, uint16_t method,
                      const FixedMatrix& matrix, CPixmap& dst, const LongRect& clip, const CPixmap& mask,
                      const LongRect& mask_rect, uint32_t second_color, int32_t mix, uint16_t mask_method);

// Primitives, by the nonzero rule. A rectangle fills the axis-aligned box around its mapped corners. A
// frame is four bands inside the rectangle, band_h wide at the sides and band_v high at the top and
// bottom, each mapped by corner_matrix and drawn as a quadrilateral through matrix. A quadrilateral runs
// p0 -> p1 -> p2 -> p3, its bounds given by the caller.
void fill_fixed_rect(CScanConverterBase* converter, const LongRect& rect, uint32_t color, int32_t opacity,
                     uint16_t method, const FixedMatrix& matrix, CPixmap& dst, const LongRect& clip);
void frame_fixed_rect(CScanConverterBase* converter, const LongRect& rect, const FixedMatrix& corner_matrix,
                      Fixed band_h, Fixed band_v, uint32_t color, int32_t opacity, uint16_t method,
                      const FixedMatrix& matrix, CPixmap& dst, const LongRect& clip);
void fill_fixed_oval(CScanConverterBase* converter, const LongRect& rect, uint32_t color, int32_t opacity,
                     uint16_t method, const FixedMatrix& matrix, CPixmap& dst, const LongRect& clip);
void fill_quad(CScanConverterBase* converter, const LongRect& bounds, const FixedPoint& p0,
               const FixedPoint& p1, const FixedPoint& p2, const FixedPoint& p3, uint32_t color,
               int32_t opacity, uint16_t method, const FixedMatrix& matrix, CPixmap& dst,
               const LongRect& clip);
// Into an 8-bit mask, and into the top bytes of a 32-bit map, by union at the amount.
void fill_quad_mask(CScanConverterBase* converter, const LongRect& bounds, const FixedPoint& p0,
                    const FixedPoint& p1, const FixedPoint& p2, const FixedPoint& p3, int32_t amount,
                    const FixedMatrix& matrix, CPixmap& dst, const LongRect& clip);
void fill_quad_alpha(CScanConverterBase* converter, const LongRect& bounds, const FixedPoint& p0,
                     const FixedPoint& p1, const FixedPoint& p2, const FixedPoint& p3, int32_t amount,
                     const FixedMatrix& matrix, CPixmap& dst, const LongRect& clip);

// The edges of each figure, mapped by matrix and moved so that the device rectangle's top-left pixel is
// the converter's cell (0, 0). A shape's curves whose control points miss the device rectangle's rows add
// nothing, and an open path is closed by a straight edge. A rectangle or ellipse whose mapped rows miss
// the device rectangle adds nothing; an ellipse is a clockwise polygon of 8 to 300 vertices.
void add_shape_edges(CScanConverterBase* converter, const CShape& shape, const FixedMatrix& matrix,
                     const LongRect& device);
void add_rect_edges(CScanConverterBase* converter, const LongRect& rect, const FixedMatrix& matrix,
                    const LongRect& device);
void add_oval_edges(CScanConverterBase* converter, const LongRect& rect, const FixedMatrix& matrix,
                    const LongRect& device);
