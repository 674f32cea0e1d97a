#pragma once
// Layer path texts: where a layer sits in a document's tree, as printable text that scripts can carry and
// find again. "^" names the document, "@" the head of its own list; otherwise each level is "(" and the
// layer's position counted from the bottom of its list, with "*" and the next level nested inside when
// the named layer lies further down: "(2*(0))" is the bottom-most entry of the third layer from the bottom.
#include <string>

#include "Pictures/picture.h"

// The path of layer in the current document (empty when the layer is not in it).
std::string make_layer_path_text(picture* layer);
// The path of the head of the document's own list: the bottom position for moves.
std::string list_head_path_text();
// The layer (or the document, or for "@" the document itself standing for its list head) a path names in
// the current document; null after message 551 when it names none.
picture* find_layer_by_path_text(const std::string& path);
// True when the path is "@".
bool path_names_list_head(const std::string& path);
