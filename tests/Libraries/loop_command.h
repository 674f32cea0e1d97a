#pragma once
// A menu command run from the program's loop, as a click on its row runs it: for the items one submenu
// deeper than a path on the screen reaches (File > Libraries > Papers > Capture Texture and the like).
#include "CommandRegistry/guid_commands.h"
#include "Platform/Win32/win32.h"

namespace loop_command {

// The command the next timer tick runs (the timer's procedure takes nothing of its own).
inline const char*& pending() {
    static const char* guid = nullptr;
    return guid;
}

// Runs the command of that GUID once, from the loop's next pass that is 50 ms or more away.
inline void run_from_the_loop(const char* guid) {
    pending() = guid;
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        menu_item_record record{1, 0, 0, 0};
        if (command_handler h = command_handler_of_guid(pending())) h(&record);
    });
}

} // namespace loop_command
