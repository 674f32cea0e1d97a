#pragma once
// The buffered file stream: small reads and writes of headers, rows and records become whole-slot
// transfers at 1 KB-aligned file offsets through the window layer's parameter-block file calls. There is
// one stream buffer in the program and one stream instance, file_stream; one streamed file operation runs
// at a time. Beside it sit small routines over a private file parameter block.
#include <cstdint>

#include "Platform/DAR32_14/dar_file_blocks.h"
#include "Platform/DAR32_14/dar_files.h"

struct buffered_stream {
    file_param_block pb;   // the open file's reference is placed here by the caller
    uint8_t* buffer_start; // this stream's slot of stream_buffer
    uint8_t* cursor;       // next byte to read or write in the slot
    int32_t slot_size;     // a multiple of 1,024
    int32_t available;     // writing: free bytes left in the slot; reading: unread bytes in the slot
    int32_t remaining;     // reading: bytes from the cursor to the end of the file
    int32_t slot_position; // reading: file offset of the slot's first byte
    int16_t slot_index;
    int16_t slot_count;
    int16_t error; // 0 while nothing failed, else a platform result code
};

extern buffered_stream file_stream;

// The program's one stream buffer.
extern uint8_t* stream_buffer;
extern int32_t stream_buffer_size;

// A negative request asks for -request bytes, anything else for 65,536; the size is rounded down to a
// multiple of 512 and raised to 1,024, and lowered by 1,024 while the allocation is refused. A buffer that
// exists already is kept as it is. False when no buffer could be had.
[[nodiscard]] bool alloc_stream_buffer(int32_t size_request);
void free_stream_buffer();

// ---- Writing ----
int32_t open_write_stream(buffered_stream* s, int16_t slot_index, int16_t slot_count);
void stream_write(buffered_stream* s, const void* bytes, int32_t n);
void stream_write_buffer(buffered_stream* s, int32_t n);
void stream_flush(buffered_stream* s);
// File offset at which the next written byte lands.
int32_t stream_write_position(const buffered_stream* s);

// ---- Reading ----
// Answers the file length.
int32_t open_read_stream(buffered_stream* s, int16_t slot_index, int16_t slot_count, int32_t start_offset);
// 0 when n bytes were delivered; 1 when the data ended after some bytes of this call, 2 when before any.
int32_t stream_read(buffered_stream* s, void* destination, int32_t n);
// 1 when no data remains afterwards, else 0.
int32_t stream_skip(buffered_stream* s, int32_t n);
void stream_seek(buffered_stream* s, int32_t position);
int32_t stream_position(const buffered_stream* s);
// One text line, its end (CR, LF, CR LF or LF CR) stored as a CR, then a zero byte. 0 a line; -1 the line
// is longer than capacity - 1 bytes; 1 the data ended within a line; 2 no data at all.
int32_t stream_read_line(buffered_stream* s, uint8_t* destination, int32_t* length, int32_t capacity);

// ---- File routines over a private parameter block ----
struct file_spec_record {
    int16_t volume;
    int32_t folder;
    Str255 name;
};

[[nodiscard]] OSErr create_file_anew(ConstStringPtr name, int16_t volume, int32_t folder, OSType file_type,
                                     OSType creator);
// Permission 1 reads, 3 reads and writes (creating a missing file as 'TEXT' of creator 'RUVI'). Null on
// failure.
[[nodiscard]] file_param_block* open_file_block(ConstStringPtr name, int16_t volume, int32_t folder,
                                                int8_t permission);
[[nodiscard]] file_param_block* open_file_block_spec(const file_spec_record& spec, int8_t permission);
[[nodiscard]] OSErr file_block_write(file_param_block* block, const void* buffer, int32_t n);
[[nodiscard]] OSErr file_block_read(file_param_block* block, void* buffer, int32_t n);
void set_file_block_position(file_param_block* block, int32_t offset);
void file_block_length(file_param_block* block, int32_t* length);
[[nodiscard]] OSErr set_file_block_length(file_param_block* block, int32_t length);
// Frees the block only when closing and flushing succeeded.
[[nodiscard]] OSErr close_file_block(file_param_block* block);
OSErr delete_named_file(ConstStringPtr name, int16_t volume, int32_t folder);
