#pragma once
// A text layer turned into ordinary layers: pixel layers holding its rendered text and shadow, or a group
// of shape layers holding their outlines. Each conversion as a command records its token and is one undo
// step that removes the text layer and notes what took its place; an empty, invisible or unrenderable text
// changes nothing.
struct text_layer;

// Replaces the layer by its text's and shadow's pixel layers (in a group named after the text when both
// show). As a command (text_to_layers) it records its token and makes its own undo step; as part of a layer
// operation (as_command false: the layer code's conversion to pixels, which has opened the undo step and
// records its own token) it does neither, and the group is collapsed into one pixel layer named after the
// text. True when the layer was replaced.
bool convert_text_layer_to_layers(text_layer* layer, bool as_command);
// Replaces the current text layer by a group of shape layers; blurred text is left as it is. True when
// the layer was replaced.
bool convert_text_layer_to_shapes();
