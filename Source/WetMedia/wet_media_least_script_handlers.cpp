#include "WetMedia/wet_media_least_script_handlers.h"

// Every wet media script command now has its owner's handlers; the list stays for those still to come.
std::span<const script_command_handler> wet_media_least_script_handlers() {
    return {};
}
