#pragma once
// Conversions that scripts and their neighbours share: stored colon-separated file paths to file
// references (FSSpec records), bare names in the default folder, and layers selected by a path text.
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_types.h"

// Error numbers of string list 1 for layer paths.
constexpr int16_t kErrorLayerPathNotGroup = 243;
constexpr int16_t kErrorLayerPathBadCharacter = 244;
constexpr int16_t kErrorLayerPathNoLayer = 245;

// Replaces every backslash of a length-prefixed path by a colon, in place.
void backslashes_to_colons(unsigned char* path);

// A file reference (FSSpec) for a bare file name in the program's default folder (the user folder). False,
// with volume and folder 0, when the name is not one path component (empty, a separator or a zero byte
// in it, "." or "..").
bool default_folder_file_spec(ConstStringPtr name, FSSpec* out);

// A stored colon-separated path to a file reference (FSSpec): every ":" not followed by another ":" separates
// folders; the last component is the file name, the text before it the folder path, taken from the
// default folder when relative. The folder is resolved by its path alone, never by changing a current
// folder. False (volume and folder 0, the name still set when it is one component) when the folder does
// not exist, the name is not one component, or the path has a ".." component.
bool path_to_file_spec(ConstStringPtr path, FSSpec* out);

// Selects layers of the current document from a path text: "/" and layer numbers separated by ",", a
// number followed by "/" and a further path selecting inside that group. Children are numbered from the
// last of their list (1) towards the first, which is always 0. Errors 243 (not a group), 244 (another
// character after a number) and 245 (no such layer) are reported; a text not starting with "/" fails
// quietly. An empty text only clears the selection.
bool select_layers_by_path(const char* text);
