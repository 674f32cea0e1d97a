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
    // The file open_file_pb and create_file_pb name: a single name in the folder (ioVRefNum, ioDirID).
    ConstStringPtr ioNamePtr = nullptr;
    int16_t ioVRefNum = 0;
    int32_t ioDirID = 0;
    int8_t ioPermssn = 0;   // open_file_pb: fsRdPerm or fsRdWrPerm
    OSType ioFlType = 0;    // create_file_pb: the new file's type and creator
    OSType ioFlCreator = 0;
};

// Opens the named file with ioPermssn; its reference goes to ioRefNum and the position to the start.
OSErr open_file_pb(file_param_block* pb);
// Creates the named empty file with ioFlType and ioFlCreator; dupFNErr when something of that name exists.
OSErr create_file_pb(file_param_block* pb);

// Reads ioReqCount bytes at the block's position into ioBuffer; eofErr when fewer arrived.
OSErr read_file_pb(file_param_block* pb);
// Writes ioReqCount bytes from ioBuffer at the block's position.
OSErr write_file_pb(file_param_block* pb);
// The length of the open file into ioMisc.
OSErr get_file_length_pb(file_param_block* pb);
OSErr close_file_pb(file_param_block* pb);
// Writes the pending data of the volume that holds the block's file.
OSErr flush_volume_pb(file_param_block* pb);
