#pragma once
// Named presets kept as resources of a type of their own in a resource file (the support file, the user
// folder's writable copy): read by name, listed in a pop-up's menu, stored under a name the user gives,
// asking before one of that name is replaced. Names are length-prefixed, at most 31 characters.
#include <cstdint>
#include <functional>

#include "Platform/DAR32_14/dar_types.h"

struct dar_menu;

constexpr int16_t kLongestPresetName = 31;

// Calls use with the bytes and size of the file's resource of that type and name; false when the file
// holds none (use is then not called), else use's answer. The current resource file is left as it was.
bool with_named_resource(ResType type, ConstStringPtr name, int16_t file,
                         const std::function<bool(const uint8_t* bytes, int32_t size)>& use);

// Empties the menu, then appends the names of the file's resources of that type in file order (a
// resource without a name is passed over). The current resource file is left as it was.
void fill_menu_with_resource_names(dar_menu* menu, ResType type, int16_t file);

// Stores a block of size bytes, zeroed and then written by fill, as the resource of that type and name
// (cut to 31 characters) in the file under the id new_id gives (a free one of the file without it), and
// writes the file to disk. When one of that name exists the alert asks first: its answer 2 keeps the old
// one and stores nothing. False when nothing was stored (kept, memory short, the file refused it). The
// current resource file is left as it was.
bool save_named_resource(ResType type, ConstStringPtr name, int16_t file, int32_t size,
                         const std::function<void(Handle block)>& fill, int16_t alert,
                         int16_t (*new_id)() = nullptr);
