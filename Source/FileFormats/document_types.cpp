/*
 * Maps between type indices, four-character file types and display names through two tables
 * indexed alike, and reads and writes the type index and raw flag that a canvas carries.
 */
#include "FileFormats/document_types.h"

#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_types.h"

namespace {

// Slot 0 is a filler so that an index can be used as it stands; the search starts at 1, so a file
// type of 0 gives -1.
constexpr uint32_t kTypes[9] = {0,
                                four_cc("RIFF"),
                                four_cc("TIFF"),
                                four_cc("PICT"),
                                four_cc("8BPS"),
                                four_cc("BMP "),
                                four_cc("GIFf"),
                                four_cc("JPEG"),
                                four_cc("QVF ")};

// The name of each type: string list and index.
struct type_name_entry {
    int16_t list;
    int16_t index;
};
// Kept in the order of kTypes: index 4 is '8BPS' there and text 208 of list 1 here, so a change of
// order has to be made in both.
constexpr type_name_entry kTypeNames[9] = {{0, 0},   {1, 105}, {1, 106}, {1, 107},  {1, 208},
                                           {1, 109}, {1, 407}, {1, 414}, {400, 236}};

} // namespace

uint32_t type_index_file_type(int16_t index) {
    return index >= 1 && index <= 8 ? kTypes[index] : 0;
}

int16_t file_type_index(uint32_t file_type) {
    for (int16_t i = 1; i <= 8; ++i)
        if (kTypes[i] == file_type) return i;
    return -1;
}

void type_index_name(int16_t index, unsigned char* name) {
    name[0] = 0;
    if (index >= 1 && index <= 8) get_indexed_pstring(name, kTypeNames[index].list, kTypeNames[index].index);
}

int16_t canvas_type_index(const canvas* c) {
    // A new canvas holds 0 there; -1 (a name of no save type) is kept for the save to refuse.
    return c && c->type_index != 0 ? c->type_index : kTypeNative;
}

void set_canvas_type_index(canvas* c, int16_t index) {
    if (c) c->type_index = index;
}

bool canvas_save_uncompressed(const canvas* c) {
    return c && c->header_byte != 0;
}

void set_canvas_save_uncompressed(canvas* c, bool raw) {
    if (c) c->header_byte = raw ? 1 : 0;
}
