#pragma once
// Selection paths turned into shape layers: the "convert_to_shape" script command (the marked paths of the
// current document, holes attached to the shapes around them, the selection traced first when nothing is
// marked) and the bare outlines made from every path of a document being opened.
#include <cstdint>

struct canvas;
struct frisket;
struct list_node;
struct script_session;
struct script_token;

constexpr int16_t kConvertToShapeCommand = 229;

// The command: converts the marked paths of the current document into shapes as one undo step and records
// it; nothing happens (nor is recorded) without a document or with nothing to convert.
void do_convert_to_shape();
// Turns the plain paths of the list into unfilled, unstroked outline shapes at the end of the canvas's layer
// list; converted paths leave the list and are freed, groups with separate members and paths that still
// have no segments after fitting stay. The caller clears and tests fit_out_of_memory.
void convert_paths_to_shapes(list_node* paths, canvas* c);
// Asks with dialog 158 whether the paths of a document being opened are to become shapes: 1 convert,
// 0 do not, 2 cancel the opening (also when the dialog cannot be opened).
int16_t ask_convert_paths_to_shapes();

bool convert_to_shape_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t extra);
