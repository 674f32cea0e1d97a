#pragma once
// Documents handed to the program outside the Open command: dropped on a window, handed over by a second
// copy of the program, or named on the command line. All end in one queue opened in order, one at a time.
#include <cstdint>

#include "Platform/Win32/win32_types.h"

void open_dropped_files(HWND window, HDROP drop, int32_t from_child);
void queue_document_to_open(const unsigned char* name, int16_t volume, int32_t folder_id, bool print,
                            uint8_t* first_print);

struct open_queue_entry {
    int16_t volume;
    int32_t folder_id;
    unsigned char name[256];
};
void open_queued_file(const open_queue_entry& entry, bool print, bool libraries_blocked, uint8_t* first_print);
// Entries queued so far and entries already opened (both only grow during a run).
uint32_t open_queue_tail();
uint32_t open_queue_head();
const open_queue_entry* open_queue_entry_at(uint32_t index);
