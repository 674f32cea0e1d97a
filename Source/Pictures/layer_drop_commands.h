#pragma once
// Dropping layers into the document, selecting a layer by its path and restoring a layer's frisket
// selection, and the script commands that record and replay them.
#include <cstdint>
#include <string>

#include "Pictures/picture.h"

struct script_session;
struct script_token;

constexpr int16_t kDropCommand = 89;
constexpr int16_t kDropAllCommand = 100;
constexpr int16_t kSelectByPathCommand = 90;
constexpr int16_t kRestoreFrisketCommand = 101;

// With a current layer, the selected layers are dropped with undo and the drop recorded; false without.
bool drop_current_layer();
// Every layer of the current document dropped, unless one of them is locked (then nothing happens and
// nothing is reported); true when they were dropped. Recording is the caller's (drop_all_and_record).
bool drop_all_layers();
// Some frisket of the list (or inside a frisket group) is marked and has no outline pending.
bool has_restorable_frisket(const list_node* friskets);
// Selects every frisket of the layer again and renders them into its selection mask, as one undo step;
// message 359 when it has none to restore.
void restore_layer_frisket(picture* layer);

bool drop_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t alias);
bool drop_all_command(int16_t mode, script_session* session, script_token* token, void* context,
                      int32_t alias);
bool floating_select_command(int16_t mode, script_session* session, script_token* token, void* context,
                             int32_t alias);
bool restore_frisket_command(int16_t mode, script_session* session, script_token* token, void* context,
                             int32_t alias);
