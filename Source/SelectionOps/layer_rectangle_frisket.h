#pragma once
// A pixel or watercolour layer that shows its own coverage and has no friskets yet is given one covering
// the whole layer, rendered into its coverage.
struct canvas;
struct picture;

void make_layer_rectangle_frisket(canvas* c, picture* layer);
