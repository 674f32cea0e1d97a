#pragma once
// Selection paths made from shapes: the outline of a shape's fill as a curve frisket, its child shapes as
// its child paths.
struct frisket;
struct shape_layer;

// The selection path of the shape's fill outline (stroke false): a frisket named after the shape (32
// characters at most), full opacity, selected and marked, its curve points the shape's (closed, whatever
// the shape's open flag), flattened, the winding flag for the non-zero rule, each child shape's outline
// its child path, their orders alternating by nesting level. Null when memory runs short or the shape has
// no path. The outline of the stroke (stroke true): the stroke of the shape's own path by its width, cap,
// join and miter limit, with caps when the path is open; null without a path or a width.
frisket* make_frisket_from_shape(shape_layer* shape, bool stroke);
