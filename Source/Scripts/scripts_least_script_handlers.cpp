#include "Scripts/scripts_least_script_handlers.h"

// Every command of this folder has its handler now; the list stays for the next one not built yet.
std::span<const script_command_handler> scripts_least_script_handlers() {
    return {};
}
