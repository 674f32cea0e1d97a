#pragma once
// The pen points of a recorded stroke: batching up to 20 points, the script tokens of single points
// (opcodes 2, 295, 334) and of packed runs (53, 296, 335), their "pnt" text lines, and their playback,
// which hands every point back to the stroke driver. The program writes only 334 and 335.
#include <cstdint>

#include "Strokes/stroke_records.h"

struct script_session;
struct script_token;
struct playback_node;

constexpr int16_t kPenPointBatchSize = 20;

constexpr uint16_t opcode_pnt = 2;
constexpr uint16_t opcode_pnt6 = 295;
constexpr uint16_t opcode_pnt9 = 334;
constexpr uint16_t opcode_packed_points = 53;
constexpr uint16_t opcode_packed_points6 = 296;
constexpr uint16_t opcode_packed_points9 = 335;

// Flags of a packed run (the header's extra field).
constexpr uint16_t packed_x_wide = 0x01;
constexpr uint16_t packed_y_wide = 0x02;
constexpr uint16_t packed_tilt = 0x04;
constexpr uint16_t packed_bearing = 0x08;
constexpr uint16_t packed_wheel = 0x10;
constexpr uint16_t packed_rotation = 0x20;

// The points waiting to be written; one instance, shared by the live recorder and the text compiler.
struct pen_point_batch {
    BrushSavePnt batch[kPenPointBatchSize];
    int16_t batch_count;
};
extern pen_point_batch pen_points;

// Rounds p, about to join the batch, to the values that its token will carry and a playing script will
// read back, so that a stroke paints live what its recording plays. The batch's first point keeps its
// position, time and pressure whole; a later one keeps its position to 1/256 pixel from the first,
// rounded down, its pressure to 8 bits and its time step to 0..255 ticks. Tilt, bearing, rotation and
// wheel stay within 0 to 1.0 (0xFFFF becomes 1.0). A point read back from a token the program wrote,
// in a batch of the same place, is left as it is.
void round_pen_point_as_recorded(BrushSavePnt* p);
// Copies the point into the batch; a full batch is written to every recorder and emptied.
void batch_pen_point(const BrushSavePnt* p);
// Writes the batch (when not empty) to every recording session; batch_count is left as it is.
void write_pen_point_batch();
// The same for one session (the text compiler).
void batch_pen_point_into(script_session* session, const BrushSavePnt* p);
void write_pen_point_batch_to(script_session* session);

// Text compile: the pen points of a text script lie between a "stroke_start" line and its "stroke_end", so
// that none is lost or carried into another stroke. Every compile begins with an empty batch and no stroke.
void begin_pen_point_compile();
// A "stroke_start" line: empties the batch and opens a stroke. False (failure 24) when the stroke before
// holds points and has no "stroke_end"; compile_line_number is then the line where that stroke began.
bool open_compiled_stroke();
// A "stroke_end" line: writes the stroke's remaining points to session and closes the stroke.
void close_compiled_stroke(script_session* session);
// The end of the text: false (failure 24, as above) when a stroke with points is still open.
bool end_pen_point_compile();

// The five-mode handlers.
bool pnt_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t alias);
bool pnt6_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t alias);
bool pnt9_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t alias);
bool packed_points_command(int16_t mode, script_session* session, script_token* token, void* context,
                           int32_t alias);
bool packed_points6_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias);
bool packed_points9_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias);

// Plays one point of a playing script through the stroke driver; false only when the engine's buffers are
// missing at the stroke's first point (message 11).
bool play_pen_point(playback_node* node, BrushSavePnt* p);
// One "pnt" text line.
void print_pen_point(const BrushSavePnt* p);
// The rest of a "pnt" line (after the command name) into p; false on a parse error (the compile state holds
// its number).
bool parse_pen_point_text(char** cursor, BrushSavePnt* p);
