#pragma once
// Opening a document file named by an FSSpec.
#include <cstdint>
#include <vector>

#include "Platform/DAR32_14/dar_files.h"

// Opens the document; false when it could not be opened (the reader reports its own error).
bool open_document_file(const FSSpec& spec, int16_t open_option, int16_t flag1, int16_t flag2);
// The documents asked for so far, oldest first (kept for the Window menu and tests).
const std::vector<FSSpec>& requested_documents();
// The open-option flag of the saved file-dialog state.
int16_t saved_open_option();
