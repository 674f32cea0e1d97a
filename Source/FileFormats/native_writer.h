#pragma once
// Writing a canvas with all its layers as a native document file.
#include <cstdint>

struct canvas;

// Writes the document to its file (the canvas's volume, folder and name), with its document resources
// when asked. The file is written beside the old one and renamed over it only when every byte was
// written, so a failed save leaves the old file whole and no partial file. 0 written, 1 not (the message
// has been shown). Rows are stored raw when the canvas's save_uncompressed option is set.
[[nodiscard]] int16_t write_native_document(canvas* document, bool with_document_resources);
