#pragma once
// Placing a picture read from a file into the current document: the picture, flattened when it is a
// document with layers, becomes a new transformed layer at the top of the document's stack (its source is
// the picture, lying at (0, 0) in its own coordinates), in one undo step, named after its file, and the
// "place" script command records and replays it.
#include <cstdint>

#include "EditOps/layer_transform.h"
#include "Platform/DAR32_14/dar_types.h"

struct picture;
struct script_session;
struct script_token;

constexpr int16_t kPlaceOpcode = 179;
// The place token: its header, two 16-bit values and the twelve values of the transform, then the path.
constexpr int32_t kPlaceTokenFixedLength = 60;

// The last part of a path (32 characters at most), which names a placed layer.
void layer_name_from_path(ConstStringPtr path, unsigned char* out);

// Places pic centred on the current document's canvas (see place_document); keep_coverage keeps the
// coverage of the picture's first mask. Takes pic over. True when placed.
bool place_picture(picture* pic, bool keep_coverage, ConstStringPtr path);

// Places d through the transform (its backward matrix made the inverse of the forward one), as a new
// current transformed layer on top of the current document's stack, named after the last part of path (32
// characters at most); records the place token and selects the layer adjuster. d is always disposed.
// retain_mask counts only when d has a mask: its first mask gives the layer's coverage; otherwise every
// pixel covers. False with no document, a singular transform, a result beyond a layer's plane, or no
// memory (message 11).
bool place_document(const layer_transform& transform, picture* d, bool retain_mask, bool pyramid,
                    ConstStringPtr path);

// The file a stored path names ('/' path from the root, or a colon path from the default folder; never
// one with a ".." part), read as a picture and placed; false when it cannot be found, read or placed (the
// reader shows its own messages).
bool place_file_from_path(ConstStringPtr path, const layer_transform& transform, bool retain_mask,
                          bool pyramid);

// Writes the place token into every recording session; backslashes in the path are stored as colons.
void record_place(ConstStringPtr path, const layer_transform& transform, bool retain_mask, bool pyramid);

// Script handler of "place" (continued on the lines "place2" and "place3").
bool place_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t alias);
