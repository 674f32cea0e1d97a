#pragma once
// Clone-source following of frame stacks: while it is on and the clone source document is a frame stack,
// moving the painted stack to another frame moves the source stack along, a fixed number of frames apart.
// The clone commands set it when a source is chosen; the frame-stack navigation reads and updates it.
#include <cstdint>

struct clone_source_state {
    uint8_t follow_frames;  // the follow-frames switch
    int16_t source_frame;   // the frame the source stack showed when it was chosen
    uint8_t offset_pending; // set when a source is chosen: the offset is taken at the next move
    int32_t frame_offset;   // source frame minus painted frame
};

// The clone source document itself is clone_source_document (clone_state.h).
extern clone_source_state clone_frames;
