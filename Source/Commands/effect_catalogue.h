#pragma once
// The declared effects of every owner folder, gathered once: their rows of the GUID command table (one
// handler runs each through run_effect and then remembers it for Last Effect), their script commands
// (compile, print, describe and execute from the field table) and the list the tests walk.
#include <cstddef>
#include <span>

#include "Commands/guid_catalogue.h"
#include "Scripts/script_registry.h"

struct effect_declaration;

// Enough handlers for every effect the owners declare; the effect table's test fails on a longer list.
constexpr std::size_t kMostDeclaredEffects = 128;

std::span<const effect_declaration* const> declared_effects();
// The GUID command table's rows of the effects that have a menu command.
std::span<const catalogue_row> effect_catalogue();
// The script commands of the effects that have a token.
std::span<const script_command_handler> effect_script_handlers();
// Enforce printable colours on the current layer or canvas (named command 259 from the menu, with its
// dialog; from a script at once).
void enforce_printables_command(bool from_script);
