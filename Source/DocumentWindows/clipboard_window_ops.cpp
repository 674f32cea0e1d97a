#include "DocumentWindows/clipboard_window_ops.h"

#include <algorithm>
#include <cstring>

#include "DocumentWindows/document_window_open.h"
#include "Selections/clipboard_layer.h"

namespace {

// A document of 72 pixels an inch, measured in pixels, filled with the paper colour, named as given in the
// folder for new documents.
canvas* new_clipboard_document(int16_t height, int16_t width, uint32_t paper, const unsigned char* name) {
    file_reference file{};
    const size_t length = std::min<size_t>(name ? name[0] : 0, sizeof file.name - 1);
    file.name[0] = uint8_t(length);
    if (length) std::memcpy(file.name + 1, name + 1, length);
    place_in_new_document_folder(&file);
    return new_document_record(width, height, 72.0, 0, 0, 0, paper, &file, true);
}

bool open_clipboard_document(canvas* c) {
    return open_document_window(c);
}

} // namespace

void register_clipboard_window_ops() {
    clipboard_pictures.new_document = new_clipboard_document;
    clipboard_pictures.open_window = open_clipboard_document;
}
