#pragma once
// Reading a native document file into a canvas with its planes, mask channels, layer tree and settings.
#include <cstdint>

#include "FileFormats/buffered_stream.h"

struct canvas;

// Set when a canvas pixel read had a non-zero top byte (a selection mask is in the file). The opening flow
// clears it before a read; while it is set the reader does not look at top bytes.
extern uint8_t canvas_mask_in_file;

// Reads the document whose file is open in file_stream.pb (the opening flow copies the open file's block
// there) and answers the canvas, or null after its message was shown; on failure nothing made stays
// behind. replace_current rebuilds the current canvas instead of making a new one; document_resources
// reads the canvas's document resources (with the two paths flags); drop_selection clears the top byte of
// every canvas pixel. The stream buffer is the reader's for the call and freed before it returns; the
// caller closes the file.
[[nodiscard]] canvas* read_native_document(const file_spec_record& spec, bool replace_current,
                                           bool document_resources, bool ask_about_paths, bool reuse_answer,
                                           bool drop_selection);

// Rows and columns of a native file's canvas from its first 64 bytes read through the block; false when
// they cannot be read.
[[nodiscard]] bool read_native_size(file_param_block* block, int16_t* rows, int16_t* columns);

// The yes/no question of a dialog: true for item 1, false for item 2; true when it cannot be shown.
bool ask_yes_no_dialog(int16_t dialog_id);
