#include "Scripts/library_script_previews.h"

#include <cstring>

#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

uint32_t big32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
int16_t big16(const unsigned char* p) {
    return int16_t(uint16_t(p[0] << 8 | p[1]));
}

bool live_entry(const script_library* library, int16_t index, script_library_entry* out) {
    return get_library_entry(library, index, out) && out->date != 0;
}

int16_t entry_count(const script_library* library) {
    script_library_header h{};
    if (!library || !get_script_library_header(library, &h)) return 0;
    return int16_t(h.entry_count);
}

} // namespace

int16_t count_library_scripts(const script_library* library) {
    int16_t live = 0;
    script_library_entry e{};
    for (int16_t i = 0; i < entry_count(library); ++i)
        if (live_entry(library, i, &e)) ++live;
    return live;
}

int16_t library_script_index(const script_library* library, int16_t n) {
    if (n < 0) return -1;
    script_library_entry e{};
    for (int16_t i = 0; i < entry_count(library); ++i)
        if (live_entry(library, i, &e) && n-- == 0) return i;
    return -1;
}

bool get_library_script_name(const script_library* library, int16_t index, unsigned char* name,
                             bool* has_preview) {
    script_library_entry e{};
    if (!library || index < 0 || index >= entry_count(library) || !get_library_entry(library, index, &e))
        return false;
    if (name) {
        const uint8_t length = e.name[0] > 31 ? 31 : e.name[0];
        name[0] = length;
        std::memcpy(name + 1, e.name + 1, length);
    }
    if (has_preview) *has_preview = e.preview != 0;
    return true;
}

bool read_library_script_preview(script_library* library, int16_t index, Handle handle) {
    script_library_entry e{};
    if (!handle || get_handle_size(handle) < kLibraryPreviewBytes || !library || index < 0 ||
        index >= entry_count(library) || !get_library_entry(library, index, &e) || e.preview == 0 ||
        e.preview > 0x7FFFFFFF)
        return false;
    if (set_file_position(library->ref, fsFromStart, int32_t(e.preview)) != noErr) return false;
    int32_t count = kLibraryPreviewBytes;
    auto* bytes = reinterpret_cast<unsigned char*>(*handle);
    if (read_file(library->ref, &count, bytes) != noErr || count != kLibraryPreviewBytes) return false;
    const Rect r{big16(bytes), big16(bytes + 2), big16(bytes + 4), big16(bytes + 6)};
    std::memcpy(bytes, &r, 8);
    for (int32_t i = 8; i < kLibraryPreviewBytes; i += 4) {
        const uint32_t v = big32(bytes + i);
        std::memcpy(bytes + i, &v, 4);
    }
    return true;
}

Handle convert_preview_to_32bit(Handle handle) {
    if (!handle) return nullptr;
    const int32_t size = get_handle_size(handle);
    Rect r{};
    if (size >= 8) std::memcpy(&r, *handle, 8);
    const int64_t rows = int64_t(r.bottom) - r.top, columns = int64_t(r.right) - r.left;
    const int64_t pixels = rows > 0 && columns > 0 ? rows * columns : -1;
    if (pixels < 0 || size < 8) {
        free_handle(handle);
        return nullptr;
    }
    if (size == 8 + 4 * pixels) return handle;
    if (size < 8 + 2 * pixels || 8 + 4 * pixels > 0x7FFFFFFF) {
        // Too short for either form: damaged, never read past its end.
        free_handle(handle);
        return nullptr;
    }
    Handle wide = NewHandle(int32_t(8 + 4 * pixels));
    if (!wide) {
        free_handle(handle);
        return nullptr;
    }
    std::memcpy(*wide, &r, 8);
    const auto* src = reinterpret_cast<const uint16_t*>(*handle + 8);
    auto* dst = reinterpret_cast<uint32_t*>(*wide + 8);
    for (int64_t i = 0; i < pixels; ++i) {
        const uint16_t p = src[i];
        const uint32_t red = ((p >> 10) & 0x1F) * 33 >> 2, green = ((p >> 5) & 0x1F) * 33 >> 2,
                       blue = (p & 0x1F) * 33 >> 2;
        dst[i] = red << 16 | green << 8 | blue;
    }
    free_handle(handle);
    return wide;
}
