#pragma once
// The shape page of the property bar follows the shapes it acts on: whether they are stroked and filled
// and their colours.
struct picture;

// Gathers the given shape layer, or with none every selected shape of the current document (groups
// entered at any depth): the first shape's attributes become the staged ones (shape_attr_values).
// Without a shape elements 382 to 385 ("PB Shape Stroke" to "PB Shape Fill Color") are disabled;
// otherwise they are enabled, the stroke and fill toggles (and element 317, "Shape Fill") show the
// shape's stroke and fill, and the two colour selectors are redrawn.
void refresh_shape_property_bar(picture* layer);
