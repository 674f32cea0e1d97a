#pragma once
// The Layers palette's settings (composite and depth method, opacity) and the operations that apply them
// to the selected layers with undo; renaming and moving a layer; moving a layer in the tree; opening,
// closing, showing and hiding layers; and the script commands that record and replay those changes.
#include <cstdint>
#include <string>

#include "Pictures/layer_opacity_apply.h"
#include "Pictures/picture.h"

struct script_session;
struct script_token;

constexpr uint16_t kCompositeMethodSlot = 74;
constexpr uint16_t kDepthMethodSlot = 128;
constexpr int16_t kOpacityCommand = 98;
constexpr int16_t kNameAndOptionsCommand = 91;
constexpr int16_t kOpenGroupCommand = 92;
constexpr int16_t kFloaterMoveCommand = 150;
constexpr int16_t kListAttributesCommand = 256;
constexpr int16_t kMostCompositeMethod = 25;
constexpr int16_t kMostDepthMethod = 3;

// The settings as the palette shows them.
extern int16_t layer_method_setting;
extern int16_t layer_shape_method_setting;
extern int16_t layer_depth_setting;

// Method 0..25 and depth 0..3; anything else (negative values too) is refused and changes nothing.
bool set_method_setting(int16_t value);
int16_t get_method_setting();
bool set_depth_setting(int16_t value);
void set_shape_method_setting(int16_t value);

// The method setting laid on the current layer (by its kind) with undo, and recorded.
void apply_composite_method();
bool set_depth_method(int16_t method);
void apply_depth_method();

// The layer's name (cut to 32 characters), a move by (dx, dy) and, for pixel kinds, its composite method.
void apply_layer_name_and_position(picture* layer, const unsigned char* name, int16_t dy, int16_t dx,
                                   int16_t method);
// Moves layer to just after the node after (a layer, or a list head for the bottom of that list) as one
// undo step. A move that would put a layer deeper than the layer walk reaches is refused (false).
bool move_layer_after(picture* layer, list_node* after);
void set_layer_open_and_visible(picture* layer, bool open, bool visible);

void record_opacity_token(int32_t value);
void record_composite_method(int16_t value);
void record_depth_method(int16_t value);
void record_name_and_options_token(const unsigned char* name, int16_t dy, int16_t dx, int16_t method);
// To one session, or to every recorder when session is null.
void write_floater_move_token(script_session* session, const std::string& from, const std::string& to);
void write_list_attributes_token(script_session* session, const std::string& path, bool open, bool visible);
// The paths of the layer and of the node it now follows.
void record_floater_move(picture* layer, list_node* after);
void record_list_attributes(picture* layer);

// Script handlers.
bool compositing_method_command(int16_t mode, script_session* session, script_token* token, void* context,
                                int32_t alias);
bool depth_method_command(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias);
bool floating_opacity_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias);
bool name_and_options_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias);
bool open_group_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias);
bool floater_move_command(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias);
bool list_attributes_command(int16_t mode, script_session* session, script_token* token, void* context,
                             int32_t alias);
