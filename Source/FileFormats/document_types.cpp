#include "FileFormats/document_types.h"

#include <unordered_map>

#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_types.h"

namespace {

constexpr uint32_t kTypes[9] = {0,
                                four_cc("RIFF"),
                                four_cc("TIFF"),
                                four_cc("PICT"),
                                four_cc("8BPS"),
                                four_cc("BMP "),
                                four_cc("GIFf"),
                                four_cc("JPEG"),
                                four_cc("QVF ")};

struct canvas_format {
    int16_t type_index = kTypeNative;
};

std::unordered_map<const canvas*, canvas_format>& formats() {
    static auto* map = new std::unordered_map<const canvas*, canvas_format>;
    return *map;
}

} // namespace

uint32_t type_index_file_type(int16_t index) {
    return index >= 1 && index <= 8 ? kTypes[index] : 0;
}

int16_t file_type_index(uint32_t file_type) {
    for (int16_t i = 1; i <= 8; ++i)
        if (kTypes[i] == file_type) return i;
    return -1;
}

int16_t canvas_type_index(const canvas* c) {
    auto it = formats().find(c);
    return it == formats().end() ? kTypeNative : it->second.type_index;
}

void set_canvas_type_index(const canvas* c, int16_t index) {
    if (c) formats()[c].type_index = index;
}

bool canvas_save_uncompressed(const canvas* c) {
    return c && c->header_byte != 0;
}

void set_canvas_save_uncompressed(canvas* c, bool raw) {
    if (c) c->header_byte = raw ? 1 : 0;
}

void forget_canvas_format(const canvas* c) {
    formats().erase(c);
}
