#pragma once
// The layer transform commands: free transform puts the current pixel layer into transform mode in its
// place in the stack, set_transform gives a transformed layer a new transform, commit_transform turns it
// into an ordinary layer rendered with bilinear sampling, and set_duplicate_transform sets the transform
// that shape duplicates take. Each document change is one undo step and one recorded token.
#include <cstdint>
#include <span>
#include <string>

#include "EditOps/layer_transform.h"
#include "Scripts/script_registry.h"

struct picture;

constexpr int16_t kSetTransformOpcode = 183;
constexpr int16_t kFreeTransformOpcode = 184;
constexpr int16_t kCommitTransformOpcode = 185;
constexpr int16_t kSetDuplicateTransformOpcode = 228;
// The undo ids of the scale, rotate and skew drags of the transform handles.
constexpr int16_t kScaleTransformDrag = 180;
constexpr int16_t kRotateTransformDrag = 181;
constexpr int16_t kSkewTransformDrag = 182;
constexpr int kTransformValueCount = 12;

// The twelve values of a transform on a command's three lines: the first line's four after what the
// caller read, then the lines named second and third; each a real read as 16.16, not clamped.
bool compile_transform_lines(char** cursor, const char* second, const char* third,
                             int32_t values[kTransformValueCount]);
// Prints the three lines: head (the first line's command and its own arguments) with the first four
// values, then the lines second and third.
void print_transform_lines(const std::string& head, const char* second, const char* third,
                           const int32_t values[kTransformValueCount]);

// Puts the current layer of the current document into transform mode and takes up the layer adjuster.
// False, with nothing changed and nothing recorded, for no layer, a layer already transformed, or a layer that is not a pixel layer; and
// when the transformed layer cannot be made (the step is rolled back).
bool begin_free_transform();
// Commits a transformed layer of the current document: its copy, rendered with bilinear sampling, takes
// its place as an ordinary current layer. False when there is nothing to commit or no memory.
bool duplicate_layer_for_transform(picture* layer);
// Gives the current transformed layer a new transform, coverage option and sampling, in one step.
bool apply_layer_transform(const layer_transform& t, bool retain_mask, int16_t interpolation);

void record_free_transform();
void record_commit_transform();
// The source point is recorded as 0, 0: playing takes the current layer's origin.
void record_set_transform(const layer_transform& t, bool retain_mask, int16_t interpolation);
void record_set_duplicate_transform(double h_offset, double v_offset, Fixed h_scale, Fixed v_scale,
                                    double slant, double angle);

// The transform that shapes are duplicated with: its matrices and, in dest_x and dest_y, the offsets.
extern layer_transform duplicate_transform;
// The eight matrix values for the scales (16.16) and the angle and slant (16.16 radians); the backward
// values stay as they were when the forward matrix is singular.
void make_duplicate_transform(Fixed h_scale, Fixed v_scale, Fixed angle, Fixed slant, layer_transform* t);

std::span<const script_command_handler> transform_script_handlers();
