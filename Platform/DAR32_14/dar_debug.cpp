/*
 * Writes each message to standard error and keeps the last one for reading.
 */
#include "Platform/DAR32_14/dar_debug.h"

#include <cstdio>

namespace {
std::string g_last;
}

void debug_message(const std::string& text) {
    g_last = text;
    std::fprintf(stderr, "%s\n", text.c_str());
}

const std::string& last_debug_message() {
    return g_last;
}
