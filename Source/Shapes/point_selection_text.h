#pragma once
// The point selection of a document as a short text of list positions and marks, so that a script can
// carry it and select the same layers and points again in a document whose tree it knows only by
// position. A layer list is "(" entries ")" separated by ","; an entry is the layer's position, "*" when
// the layer itself is not selected, then the list of its children (a group or a layer with children) or
// its point marks: "{" one character per point ("0" none, "1" selected, "2" handles shown, "3" both) or
// "all+" "}", then "[" its child shapes' entries "]". The text ends with "~", twice when its length
// before is even, so that it always has an even length; a document with nothing selected is "~~".
#include <string>

struct picture;
struct shape_layer;

std::string point_selection_text(picture* document);
// Selects what the text names, adding to what is selected; each named layer's area is refreshed. False at
// the first error, after message 551 (a syntax error) or 552 (a layer, shape or point the document lacks);
// marks already applied stay.
bool read_point_selection_text(picture* document, const std::string& text);

// The layer selection of a document as such a text, without point marks: an entry for each layer that is
// selected or has a selected layer below it (plug-in layers never), "*" when the layer itself is not
// selected, "#" after the document's current layer; open groups and layers with child layers are entered.
std::string layer_selection_text(picture* document);
// Selects the layers the text names (each named layer's area refreshed; with all_points every point of a
// selected shape gets the selected mark); *current receives the layer "#" names, else the first layer
// selected, else null. False at the first error, after message 551 or 552; what was applied stays.
bool read_layer_selection_text(picture* document, const std::string& text, bool all_points, picture** current);

// A point locator names one shape of a document and two numbers: "/" and the position for each layer level,
// ":" and the position for each child-shape level, then ";" the first number "." the second and the
// final "~" ("/1/0:2;5.1~~": the third child shape of the shape at position 0 inside the second layer, with
// 5 and 1). Empty when the shape is not in the document (searched depth-first, groups and layers with child
// layers entered, at most 256 levels deep).
std::string make_shape_point_locator(picture* document, const shape_layer* shape, int16_t first, int16_t second);
// The shape and the two numbers a locator names; false, with null, -1 and -1, after message 551 (syntax)
// or 552 (a layer or shape the document lacks).
bool parse_shape_point_locator(picture* document, const std::string& text, shape_layer** shape, int16_t* first,
                               int16_t* second);
// Whether the numbers name a point of the shape (0 to its count - 1) and one of its two handles (part 2
// or 3); otherwise message 552.
bool locator_names_handle(const shape_layer* shape, int16_t point, int16_t part);
