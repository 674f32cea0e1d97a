#pragma once
// Stored scripts in tests: text compiled into a new stored script of the current script library, the
// bytes of a stored script, its printed text and the rows a walk of it describes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/text_script_print.h"
#include "support/written_text.h"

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
    return written_text([id](FILE* f) { convert_script_to_text(id, chain_kind_script, f); });
}

// The round trip of a script command's text: it compiles to token, prints as printed_text, and that text
// compiles back to the same token. An empty token means the text must be refused.
inline void expect_text_round_trip(const std::string& text, const std::vector<uint8_t>& token,
                                   const std::string& printed_text) {
    SCOPED_TRACE(text);
    const int16_t id = compile(text);
    if (token.empty()) {
        EXPECT_LT(id, 0);
        return;
    }
    ASSERT_GE(id, 0);
    EXPECT_EQ(bytes_of(id), token);
    const std::string out = printed(id);
    EXPECT_EQ(out, printed_text);
    const int16_t again = compile(out);
    ASSERT_GE(again, 0) << out;
    EXPECT_EQ(bytes_of(again), token) << out;
}

// Stores bytes as they are, damaged or not, as the stored script of the id in the resource file ref.
inline void store_raw(int16_t ref, int16_t id, const std::vector<uint8_t>& bytes, const char* name = "raw") {
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(ref);
    Handle h = NewHandle(int32_t(bytes.size()));
    ASSERT_NE(h, nullptr);
    if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
    unsigned char title[256] = {};
    title[0] = static_cast<unsigned char>(std::strlen(name));
    std::memcpy(title + 1, name, title[0]);
    AddResource(h, four_cc("RECS"), id, title);
    write_resource(h);
    release_resource(h);
    set_current_resource_file(saved);
}

// Takes a stored script of one piece out of the resource file ref again, so that tables storing many keep
// the file small.
inline void remove_stored(int16_t ref, int16_t id) {
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(ref);
    if (Handle h = get_current_file_resource(four_cc("RECS"), id)) delete_resource(h);
    set_current_resource_file(saved);
}

inline std::vector<param_description>& described_sink() {
    static std::vector<param_description> rows;
    return rows;
}

// The rows a walk of the stored script describes (its opened tokens' values), in order.
inline std::vector<param_description> described_rows(int16_t id) {
    described_sink().clear();
    (void)walk_script(
        id,
        [](const param_description* row, int16_t) {
            described_sink().push_back(*row);
            return true;
        },
        1, false);
    return described_sink();
}

inline std::string described_name(const param_description& row) {
    return std::string(reinterpret_cast<const char*>(row.name + 1), row.name[0]);
}

// A described row as one line: its kind, its value's offset within the script's chunk and its length,
// its references and limits and its name, so that a test pins what a command describes.
inline std::string described_line(const param_description& row) {
    char text[256];
    std::snprintf(text, sizeof text, "kind %d at %d length %d ref %d %d low %d high %d real %g %g '%s'",
                  int(row.kind), int(row.position & 0xFFFF), int(row.length), int(row.ref), int(row.ref2),
                  int(row.low), int(row.high), row.low_real, row.high_real, described_name(row).c_str());
    return text;
}

// The lines of every row a walk of the stored script gives, its command rows included.
inline std::vector<std::string> described_lines(int16_t id) {
    std::vector<std::string> lines;
    for (const param_description& row : described_rows(id))
        lines.push_back(described_line(row));
    return lines;
}

} // namespace stored_scripts
