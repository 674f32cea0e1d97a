#pragma once
// Parameter-block file calls of the window layer. The caller fills a file_param_block (file reference,
// buffer, count, position) and the call stores its result code in the block, plus the actual count and
// the following position after a transfer.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// In-memory form of the block. The original is a 50-byte little-endian record with a 32-bit buffer
// field; nothing leaves the process in this form, so the fields keep their names and widths only.
struct file_param_block {
    int16_t ioResult = 0; // 0 or positive on success, negative on failure
    int16_t ioRefNum = 0; // file reference of the open file
    int32_t ioMisc = 0;   // file length, returned by get_file_length_pb
    void* ioBuffer = nullptr;
    int32_t ioReqCount = 0;
    int32_t ioActCount = 0;
    int16_t ioPosMode = 0;   // always fsFromStart in this program
    int32_t ioPosOffset = 0; // where a transfer starts; afterwards the position that follows it
};

// Reads ioReqCount bytes at the block's position into ioBuffer; eofErr when fewer arrived.
OSErr read_file_pb(file_param_block* pb);
// Writes ioReqCount bytes from ioBuffer at the block's position.
OSErr write_file_pb(file_param_block* pb);
// The length of the open file into ioMisc.
OSErr get_file_length_pb(file_param_block* pb);
OSErr close_file_pb(file_param_block* pb);
// Writes the pending data of the volume that holds the block's file.
OSErr flush_volume_pb(file_param_block* pb);
