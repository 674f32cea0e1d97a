#pragma once
// Stored scripts in tests: text compiled into a new stored script of the current script library, the
// bytes of a stored script, and its printed text.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/text_script_print.h"

namespace stored_scripts {

// The id of the stored script compiled from text; -1 when the text does not compile.
inline int16_t compile(const std::string& text) {
    script_session* s = create_session(session_kind_resource_chain, chain_kind_script);
    EXPECT_NE(s, nullptr);
    if (s == nullptr) return -1;
    const int16_t id = s->next_id;
    const bool ok = compile_text_script_text(s, text.data(), text.size());
    EXPECT_EQ(dispose_session(s), noErr);
    return ok ? id : -1;
}

// Every byte of the stored script's tokens; empty when it cannot be opened.
inline std::vector<uint8_t> bytes_of(int16_t id) {
    std::vector<uint8_t> out;
    script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
    if (!s) return out;
    uint8_t b;
    while (session_get_bytes(s, &b, 1, script_data_raw) == session_read_ok)
        out.push_back(b);
    release_session_data(s);
    EXPECT_EQ(dispose_session(s), noErr);
    return out;
}

// The stored script as the text print gives it.
inline std::string printed(int16_t id) {
    FILE* f = std::tmpfile();
    if (f == nullptr) return {};
    convert_script_to_text(id, chain_kind_script, f);
    std::rewind(f);
    std::string text;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, f))
        text.append(buffer, n);
    std::fclose(f);
    return text;
}

} // namespace stored_scripts
