#pragma once
// A text layer's text and shadow rendered into new pixel layers, tile by tile straight into their tile
// memory: the conversion of a text into ordinary layers. A layer that cannot be made or a tile that
// cannot be loaded fails the conversion whole, with no layer left over; the text layer is never touched.
#include <cstdint>

struct canvas;
struct picture;
struct text_block;

// Every tile of the picture's bounds filled with the colour, fully transparent, then the text (or with
// shadow set the shadow) drawn into it as coverage; then the picture is named (cut to 32 characters),
// takes the opacity as its layer opacity and a fresh selection state over its bounds. False, with the
// picture partly drawn and not named, when a tile cannot be loaded.
bool render_text_into_layer(text_block* b, picture* pic, float opacity, uint32_t color, const unsigned char* name,
                            bool shadow);
// New pixel layers, in no list, for the text (when it has characters and its opacity is not 0) and for
// its shadow (when the shadow is on and its opacity is not 0), the text's named name and the shadow's
// by the message list; shadow_below is set unless the shadow is inside the letters. 1 also when nothing
// is wanted (both null); 0, both null and nothing kept, when a layer cannot be made or drawn.
int32_t render_text_to_layers(text_block* b, picture** text_layer_out, picture** shadow_layer_out,
                              uint8_t* shadow_below, const unsigned char* name);
// The glyph outlines made shape layers at the end of the group: the text's alone or the shadow's alone
// straight into it, or both in two new groups (the text's named as the group, the shadow's by the
// message list; the shadow's first unless the shadow is inside the letters), each noted as added in
// the open undo step. Nothing when neither shows, or when a group cannot be made.
void convert_text_to_shapes(text_block* b, canvas* document, picture* group);
