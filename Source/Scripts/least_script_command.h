#pragma once
// The least form of a script command whose owner is not built yet: it holds its row of the vocabulary
// (names, opcode or value slot, flags), so that recorded scripts and text scripts keep their numbers, but
// it describes nothing and compiles, prints or plays nothing. Each owner folder lists its rows in a table;
// the owner's real handler later takes the row's place in that table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "Scripts/script_registry.h"

struct script_session;
struct script_token;

enum least_row_kind : uint8_t { least_row_opcode, least_row_long_slot, least_row_short_slot };

struct least_script_row {
    int16_t number; // the opcode or the value slot
    least_row_kind kind;
    uint16_t flags;       // need flags of an opcode
    uint16_t extra;       // play flags of an opcode
    const char* names[2]; // the second is null unless the command has two spellings
    int8_t alias_name;    // which of the two names carries the alias flag, -1 for none
};

// Mode 0 registers the row unless a real handler already holds its opcode or slot; mode 4 describes
// nothing; modes 1 to 3 fail, so a text line or a token using the command stops as an unknown one would.
bool least_script_command(const least_script_row& row, int16_t mode, script_command_handler self);

// One handler per row of an owner's table, each bound to its own row.
template <const auto& Rows> class least_script_handlers {
    template <std::size_t I>
    static bool handler(int16_t mode, script_session*, script_token*, void*, int32_t) {
        return least_script_command(Rows[I], mode, &handler<I>);
    }
    template <std::size_t... I>
    static constexpr std::array<script_command_handler, sizeof...(I)> make(std::index_sequence<I...>) {
        return {&handler<I>...};
    }
    static constexpr auto kHandlers = make(std::make_index_sequence<std::size(Rows)>());

  public:
    static std::span<const script_command_handler> list() { return kHandlers; }
};
