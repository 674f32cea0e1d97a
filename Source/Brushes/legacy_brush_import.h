#pragma once
// Brush libraries of earlier versions: one resource file (type 'FSPB', extension "BRS") of legacy variant
// records, user settings, captured dab pictures and category icons, converted into a new library folder
// in the user's brushes folder, which then opens like any other library.
#include <cstddef>
#include <cstdint>

class TQXString;

constexpr uint32_t kLegacyBrushFileType = 0x46535042; // 'FSPB'

// Imports the file at path (zero-terminated full path), or the one the user chooses when path is null.
// On success the new library's folder name (length-prefixed, 64 bytes) goes to library_name when given.
// False when nothing was chosen or the file does not open as a resource file; nothing is made then.
bool import_brush_file(uint8_t* library_name, const char* path);
// Writes the legacy record (size bytes) as a variant definition named variant_name at path. False when
// the record is too short or the file cannot be written.
bool convert_legacy_variant(const uint8_t* record, size_t size, const TQXString& path,
                            const uint8_t* variant_name);
