#pragma once
// The GUID command table is written by subject: each catalogue file holds the rows of its commands, each
// row with its position in the table, and the table puts them together in position order.
#include <cstdint>
#include <span>

#include "CommandRegistry/guid_commands.h"

// Entries of the full table; every position below this appears in exactly one catalogue. The program's
// own table has the first kProgramCommandCount; the commands of ours follow them, in the order they came.
constexpr int16_t kGuidCommandCount = 485;
constexpr int16_t kProgramCommandCount = 483;

struct catalogue_row {
    int16_t position;
    guid_command_row row;
};

std::span<const catalogue_row> tool_brush_catalogue();     // tools and brushes
std::span<const catalogue_row> document_catalogue();       // documents, windows and palettes
std::span<const catalogue_row> editing_catalogue();        // editing, layers, selections, masks, effects
std::span<const catalogue_row> colour_library_catalogue(); // colours, libraries, scripts, nozzles, mixer

// Brightness/Contrast from its menu row: the tracing paper question, then the operation; false when the
// item was not active or the user left at the question (it is then no last effect).
bool run_brightness_contrast_item(menu_item_record* record);

// The command text table's rows (command_text_rows.cpp, written by tools/command_texts.py).
std::span<const command_text_row> command_text_rows();
