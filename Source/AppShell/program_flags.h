#pragma once
// The program's global flags word: bits that several subsystems set and others may ask about.
#include <cstdint>

// Set whenever a clone source point is placed.
constexpr uint16_t clone_source_set_flag = 0x40;

extern uint16_t program_flags;
