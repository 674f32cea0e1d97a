#pragma once
// Editing a frame stack one frame at a time in its document: storing the current frame, moving to
// another (which writes the canvas back first and cannot be undone), the onion-skin slots with their
// thumbnails, making a new stack from a new or the current document, and closing it with its document.
#include <cstdint>

#include "FileFormats/frame_stack_file.h"
#include "FileFormats/frame_stack_slots.h"

struct canvas;
struct picture;

// Messages of string list 1.
constexpr int16_t kMessageCloneFrameMissing = 265;
constexpr int16_t kMessageNoRoomForNumbers = 261;
constexpr int16_t kMessageStackTooBig = 353;

// The stack of the current document, null when it is not a frame stack.
extern frame_stack* current_frame_stack;

// Start-up: no stack is open or current, and stored frames are composites.
void init_frame_stack_defaults();
// The current stack becomes the current document's (none when it is not a frame stack); called when
// another document becomes current.
void follow_current_document();
// True when there is a current document, it has a frame stack, and a current stack is set.
bool is_frame_stack_current();

// Writes the canvas back as the current frame when it changed (or has layers, or is a frame past the
// end, which is then appended). False for a null stack or an index outside 0..count, or when writing fails;
// the canvas then keeps its frame and the index stays.
bool store_current_frame(frame_stack* stack);
// Stores the current frame, loads the slots at index, frees the canvas's paths and empties its undo and
// redo lists. fill_new_frame fills a frame past the end with the paper colour.
bool go_to_frame(frame_stack* stack, int32_t index, bool fill_new_frame);

// The Movie menu's moves on the current stack; each refreshes the "Last Effect" items. While clone-source
// following is on, the clone source's stack moves along at the offset taken at the first move after the
// source was chosen (message 265 when it has no such frame).
bool go_to_next_frame(int16_t fill);
bool go_to_previous_frame();
bool go_to_first_frame();
bool go_to_last_frame();

// Stores the canvas without compositing, then reloads every slot.
void reload_current_frame();
// Reads the current frame into the canvas again and redraws it.
void redisplay_current_frame();
// Stores the current frame and frees the stack of a closing document.
void close_frame_stack(canvas* c);

// A new document of the given size and paper, and a stack of frames frames around it: frame 0 holds
// the starting picture, the others the paper colour. Asks for the file and the options first.
bool new_frame_stack(int16_t frames, int16_t width, int16_t height, float resolution, int16_t units,
                     uint32_t paper_color);
// The same around the current document, whose picture becomes frame 0.
bool new_frame_stack_from_picture(int16_t frames);
// A script playback recorded as a movie: asks for a new frame stack file and makes the current
// document its first frame (frames: how many frames the stack starts with). False when refused or failed.
bool start_saving_frames(int16_t frames);

// Numbered names (length-prefixed): adds 1 to the last run of digits with carry (false when a run of
// nines wraps to zeros); whether that run can count count more names within its width.
bool increment_file_number(unsigned char* name);
bool has_room_for_numbers(const unsigned char* name, int32_t count);
