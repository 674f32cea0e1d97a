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
