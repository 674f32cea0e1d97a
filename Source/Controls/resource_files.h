#pragma once
// Opening, creating, reading and writing the program's resource files. Every routine that selects a file
// makes the file that was current before it current again on every way out.
#include <cstdint>

#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_types.h"

constexpr uint32_t kRectListType = 0x6E726374; // 'nrct': a 16-bit count, then that many Rects

// The reference of the file's resources (the one already open, else opened with the permission); -1 on
// failure. Opening makes the file current.
int16_t open_resource_file_spec(const FSSpec& spec, int8_t permission);
// The file named by volume, folder and name. Trailing arguments some callers pass carry nothing.
int16_t open_resource_file(int16_t volume, int32_t folder, ConstStringPtr name, int8_t permission,
                           int16_t unused1 = 0, int16_t unused2 = 0);
// Creates a resource file (dupFNErr when the name is taken); the resource error, 0 on success. The spec
// of the file is written to out_spec when given.
OSErr create_resource_file(ConstStringPtr name, int16_t volume, int32_t folder, OSType file_type,
                           OSType creator, FSSpec* out_spec = nullptr, const void* unused = nullptr);

// Copies length bytes of a resource of that file alone, found by name or by id, into destination (and
// its name into out_name when given), and releases the resource. False for file -1, a missing resource,
// or one shorter than length (destination is then untouched).
[[nodiscard]] bool read_resource_into(int16_t file, int32_t length, void* destination, ResType type,
                                      ConstStringPtr name, int16_t id, StringPtr out_name, bool by_name);
[[nodiscard]] bool read_resource_by_id(int16_t file, int32_t length, void* destination, ResType type,
                                       int16_t id, StringPtr out_name);
[[nodiscard]] bool read_resource_by_name(int16_t file, int32_t length, void* destination, ResType type,
                                         ConstStringPtr name);
// Adds size bytes as resource (type, id, name) of the file and writes it. A resource of that type and id
// already there is replaced only with replace set; otherwise, and when the new one cannot be added or
// written (the old one then stays), false.
[[nodiscard]] bool write_resource_data(int16_t file, int32_t size, const void* data, ResType type, int16_t id,
                                       ConstStringPtr name, bool replace);
// Resources of the type in that file alone; 0 for file -1.
int16_t count_resources_in_file(int16_t file, ResType type);
// Width and height of Rect `index` (from 0) of 'nrct' resource_id; 100 by 100 when the resource is
// missing, too short for its count, or has no such Rect.
void get_rect_list_entry_size(int16_t resource_id, int16_t index, int16_t* width, int16_t* height);
