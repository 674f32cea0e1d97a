/*
 * Gives typed access to the raw preference bytes: integers are read and written in little-endian
 * order, floats travel through the 32-bit integer accessors, and texts occupy fixed-size fields.
 * Offsets are used as given, so the caller must pass one whose whole field lies inside the record.
 */
#include "Base/general_prefs.h"

#include <algorithm>
#include <cstring>

#include "Base/byte_fields.h"
#include "Platform/DAR32_14/dar_pstring.h"

general_prefs_record general_prefs;

// The record's fields are in memory (little-endian) order.
uint16_t general_prefs_record::u16(int off) const {
    return le_get16(bytes + off);
}
void general_prefs_record::set_u16(int off, uint16_t v) {
    le_put16(bytes + off, v);
}
uint32_t general_prefs_record::u32(int off) const {
    return le_get32(bytes + off);
}
void general_prefs_record::set_u32(int off, uint32_t v) {
    le_put32(bytes + off, v);
}
float general_prefs_record::f32(int off) const {
    uint32_t bits = u32(off);
    float v;
    // Copies the bit pattern instead of converting the number: stored bits 0x3F800000 come back as
    // 1.0.
    std::memcpy(&v, &bits, 4);
    return v;
}
void general_prefs_record::set_f32(int off, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    set_u32(off, bits);
}

std::string general_prefs_record::library_name(int off) const {
    const char* p = reinterpret_cast<const char*>(bytes + off);
    // The scan ends after 63 bytes, so a field without a terminator cannot run on into the next
    // one.
    return std::string(p, strnlen(p, prefs_offset::library_name_size - 1));
}

void general_prefs_record::set_library_name(int off, const std::string& name) {
    // Clearing all 64 bytes supplies the terminator and removes the tail of a longer earlier name.
    std::memset(bytes + off, 0, prefs_offset::library_name_size);
    std::memcpy(bytes + off, name.data(), std::min<size_t>(name.size(), prefs_offset::library_name_size - 1));
}

std::string general_prefs_record::scratch_folder() const {
    const uint8_t* p = bytes + prefs_offset::scratch_folder;
    const std::string s = pstring_text(p);
    // The tile library takes a zero-terminated path: an embedded zero ends it.
    return s.substr(0, s.find('\0'));
}

void general_prefs_record::set_scratch_folder(const std::string& folder) {
    uint8_t* p = bytes + prefs_offset::scratch_folder;
    std::memset(p, 0, prefs_offset::scratch_folder_size);
    set_pstring(p, folder, prefs_offset::scratch_folder_size);
}
