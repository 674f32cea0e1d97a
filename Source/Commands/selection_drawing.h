#pragma once
// Small selection operations that commands of many subsystems share: recording the clearing of
// the paths, and where the current path library lives.
#include <cstdint>

class ListView;

// Script tokens recorded here.
constexpr uint16_t kClearFrisketsToken = 27;

void record_clear_friskets();
// Ordering for the path fill's sort (sort_records): 1 when *a > *b, so crossings come out ascending.
uint8_t compare_int32_greater(const void* a, const void* b);

// The current path library: its file name (length-prefixed, 256-byte buffer), volume and directory.
const unsigned char* get_path_library_name();
int16_t get_path_library_volume();
int32_t get_path_library_dir_id();
// The contents manager's path library file's reference number, -1 while it is not open.
int16_t get_path_library_refnum();
// The program has no selection list view.
ListView* selection_list_view();
