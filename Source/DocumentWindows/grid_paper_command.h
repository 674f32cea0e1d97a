#pragma once
// The "grid_paper" script command (opcode 74): the grid's settings over two text lines, played into a
// settings record of the command's own.
#include <cstdint>

#include "DocumentWindows/grid_overlay.h"

struct script_session;
struct script_token;

constexpr uint16_t kGridPaperOpcode = 74;

// The settings the command plays into (the shown grid keeps its own).
extern grid_settings grid_paper_settings;

bool grid_paper_command(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias);
