#pragma once
// A text layer's characters (and its effect) turned into groups of shapes placed into a target.
struct picture;
struct text_layer;

// Places one group of shapes per character outline into target; false, with nothing placed, when the text
// has no outlines to turn into shapes.
bool text_layer_to_shape_groups(text_layer* layer, picture* target, bool with_effect);
