#include "Scripts/script_string_data.h"

#include <algorithm>

#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/text_script_print.h"

namespace {
constexpr int16_t kErrorControlCharacter = 22;
constexpr int32_t kDataLineChars = 64;
// Raw text goes through the session in pieces a 16-bit count can give.
constexpr int32_t kTextPiece = 0x4000;
} // namespace

bool read_string_data(char** cursor, int32_t count, std::string* out) {
    out->clear();
    char line[kCompileLineSize];
    while (static_cast<int32_t>(out->size()) < count) {
        if (!expect_command_line(cursor, line, "string_data")) return false;
        for (char* p = *cursor; *p != 0 && static_cast<int32_t>(out->size()) < count; ++p) {
            const unsigned char ch = static_cast<unsigned char>(*p);
            if (ch == '\r' || ch == '\n') break;
            if (ch == ' ' || ch == '\t') continue;
            if (ch < 0x20) {
                record_compile_failure(kErrorControlCharacter);
                return false;
            }
            out->push_back(static_cast<char>(ch));
        }
    }
    return true;
}

void print_string_data(const std::string& text) {
    for (size_t at = 0; at < text.size(); at += kDataLineChars) {
        print_script_line("  string_data  ");
        print_script_line(text.substr(at, kDataLineChars).c_str());
        print_script_line("\n");
    }
}

void put_text_bytes(script_session* session, const std::string& text) {
    const auto n = static_cast<int32_t>(text.size());
    for (int32_t at = 0; at < n; at += kTextPiece)
        put_token_bytes(session, text.data() + at, static_cast<uint16_t>(std::min(kTextPiece, n - at)),
                        script_data_raw);
}

bool read_text(script_session* session, int32_t n, std::string* out) {
    out->clear();
    if (n == 0) return true;
    Ptr block = alloc_ptr(n);
    if (block == nullptr) {
        report_error(message_out_of_memory);
        return false;
    }
    bool ok = true;
    for (int32_t at = 0; ok && at < n; at += kTextPiece) {
        const int32_t part = std::min(kTextPiece, n - at);
        ok = session_get_bytes(session, block + at, static_cast<uint16_t>(part), script_data_raw) ==
             session_read_ok;
    }
    if (ok) out->assign(block, static_cast<size_t>(n));
    free_ptr(block);
    return ok;
}
