#pragma once
// QVF pictures, opened (never written) through the QVF library: its composite picture read row by row
// into a canvas, and its size for the open dialog's preview.
#include <cstdint>

#include "Platform/DAR32_14/dar_files.h"

struct canvas;
class TQXFile;

// Messages of string list 1 the QVF reader reports.
constexpr int16_t kMessageQvfNotReadable = 32; // the library cannot describe, start or go on decoding the file
constexpr int32_t kQvfLargestSide = 16382;

// The picture of the open file (by its path) as a new canvas or the current one rebuilt (into_current);
// layer_pixels is not used. Null after a message; a file whose rows stop early still gives its canvas,
// the rows not delivered left as the canvas's fill.
[[nodiscard]] canvas* read_qvf_document(TQXFile* file, const FSSpec& spec, bool into_current, bool layer_pixels);
// The height and width the library reports for the file; both 0 when it cannot tell or a side is above
// 16,382.
void get_qvf_size(const FSSpec& spec, int32_t* height, int32_t* width);
