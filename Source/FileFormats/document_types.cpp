#include "FileFormats/document_types.h"

#include <cstring>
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

// The index with the file it was set for: a canvas whose file has changed since (or a new canvas made
// where a disposed one was) no longer matches and counts as native.
struct canvas_format {
    int16_t type_index = kTypeNative;
    int16_t volume = 0;
    int32_t folder = 0;
    unsigned char name[64] = {};
};

bool same_file(const canvas_format& f, const canvas* c) {
    return f.volume == c->file_volume && f.folder == c->file_directory &&
           std::memcmp(f.name, c->file_name, size_t(c->file_name[0]) + 1) == 0;
}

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
    return it == formats().end() || !same_file(it->second, c) ? kTypeNative : it->second.type_index;
}

void set_canvas_type_index(const canvas* c, int16_t index) {
    if (!c) return;
    canvas_format& f = formats()[c];
    f.type_index = index;
    f.volume = c->file_volume;
    f.folder = c->file_directory;
    std::memcpy(f.name, c->file_name, sizeof f.name);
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
