/*
 * Turns a variant file's path into a 31-bit key and uses it to find, remove or load packed brushes
 * in one cache file held by a global pointer. Lookups pass both key and path, because the cache
 * compares both. Until the file has been opened, queries find nothing and removal does nothing.
 */
#include "Brushes/brush_keys.h"

#include <cstring>

#include "Brushes/brush_file.h"
#include "Brushes/brush_library.h"
#include "Platform/Tollix/tollix_string.h"

CBrushFile* prebuilt_brush_file = nullptr;

namespace {

constexpr size_t kPathLimit = 1023;

uint32_t park_miller(uint32_t x) {
    // Computes 16807 * x modulo 2^31 - 1 by Schrage's split, which rests on 2147483647 = 16807 *
    // 127773 + 2836. An input of 1 gives 16807.
    const int64_t next = 16807 * static_cast<int64_t>(x % 127773) - 2836 * static_cast<int64_t>(x / 127773);
    return static_cast<uint32_t>(next > 0 ? next : next + 0x7FFFFFFF);
}

} // namespace

uint32_t brush_name_hash(const char* text, size_t length) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
    const size_t words = (length + 3) / 4;
    uint32_t a = 0;
    for (size_t w = 0; w < words; ++w) {
        uint32_t word = 0;
        for (size_t b = 0; b < 4; ++b) {
            const size_t at = 4 * w + b;
            word = word << 8 | (at < length ? bytes[at] : 0);
        }
        a ^= word;
        a &= 0x7FFFFFFF;
        // The generator works on 1 to 2^31 - 2, so a zero state is replaced by 1.
        if (a == 0) a = 1;
        a = park_miller(park_miller(a));
    }
    a &= ~((1u << 9) | (1u << 19) | (1u << 24));
    // Rotates the word right by 11 bits.
    a = (a >> 11) | (a << 21);
    a &= 0x7FFFFFFF;
    if (a == 0) a = 1;
    return park_miller(a);
}

uint32_t brush_path_key(const char* path) {
    // The padding is made in a copy of our own, never past the end of the caller's text.
    char padded[kPathLimit + 4] = {};
    const size_t length = path ? strnlen(path, kPathLimit) : 0;
    if (length) std::memcpy(padded, path, length);
    return brush_name_hash(padded, length);
}

bool open_prebuilt_brush_file() {
    if (prebuilt_brush_file) return true;
    TQXString1023 path;
    if (!prebuilt_brush_file_path(path)) return false;
    prebuilt_brush_file = new_brush_file(path.StrGet());
    // A file that will not open is replaced by an empty one and tried once more; whatever it held
    // is lost.
    if (!prebuilt_brush_file && create_brush_file(path.StrGet()))
        prebuilt_brush_file = new_brush_file(path.StrGet());
    return prebuilt_brush_file != nullptr;
}

void close_prebuilt_brush_file() {
    close_brush_file(prebuilt_brush_file);
    prebuilt_brush_file = nullptr;
}

bool prebuilt_brush_exists(const TQXString& path) {
    return prebuilt_brush_file && prebuilt_brush_file->Contains(brush_path_key(path.StrGet()), path.StrGet());
}

void prebuilt_brush_remove(const TQXString& path) {
    if (prebuilt_brush_file) prebuilt_brush_file->Remove(brush_path_key(path.StrGet()), path.StrGet());
}

char** prebuilt_brush_load(const TQXString& path) {
    if (!prebuilt_brush_file) return nullptr;
    return prebuilt_brush_file->Load(brush_path_key(path.StrGet()), path.StrGet());
}
