#pragma once
// The tokens that carry a document's point selection ("full_selection_path") and layer selection
// ("item_selection_path") as the texts of Shapes/point_selection_text.h: the opcode, the all-points flag
// (the layer selection's only), the text's length and the text, written in pieces of at most 32000 bytes.
#include <cstdint>
#include <string>

#include "Scripts/script_token.h"

struct script_session;

constexpr int16_t kFullSelectionPathCommand = 217;
constexpr int16_t kItemSelectionPathCommand = 218;
// The header and the text's length.
constexpr int32_t kSelectionPathHeader = kScriptTokenHeaderSize + 4;

// Writes the token to the session, or to every recording session when there is none.
void put_selection_path(script_session* session, const std::string& text, int16_t opcode = kFullSelectionPathCommand,
                        bool all_points = false);

// The point selection of the current document (which layers are selected and which points marked),
// recorded as a full_selection_path token; the shape selection tools record it after each change.
void record_full_selection_path();
// The layer selection of the current document (which layers are selected, which is current), recorded as
// an item_selection_path token; with all_points its playing also selects every point of the selected
// shapes. The Layers list and Select All Layers record it when the selection changes.
void record_item_selection_path(bool all_points);
