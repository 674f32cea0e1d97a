#pragma once
// A file handed to the running program as the desktop or a second copy hands one over: its path queued as
// the shell's opening loop opens it, typed by its extension through the program's file-type table as
// start-up hands that table to the window layer.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "AppShell/dropped_files.h"
#include "AppShell/file_types.h"
#include "Platform/DAR32_14/dar_files.h"

namespace shell_opened_file {

inline void open(const std::string& path) {
    set_file_type_table(file_type_table(), 0);
    FSSpec location{};
    ASSERT_EQ(path_to_fsspec(path, &location), noErr) << path;
    open_queue_entry entry{};
    entry.volume = location.vRefNum;
    entry.folder_id = location.parID;
    std::memcpy(entry.name, location.name, size_t(location.name[0]) + 1);
    open_queued_file(entry, false, false, nullptr);
    set_file_type_table(nullptr, 0);
}

} // namespace shell_opened_file
