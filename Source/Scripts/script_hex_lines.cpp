/*
 * Converts between byte arrays and lines of hexadecimal text, one function for each direction. The
 * reader moves the caller's cursor forward and stores bytes as it goes, so after a failure the
 * buffer may already hold part of the data. The printer builds each line whole before handing it
 * to print_script_line.
 */
#include "Scripts/script_hex_lines.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "Scripts/script_registry.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_text_scanner.h"
#include "Scripts/text_script_compile.h"

bool read_hex_data_lines(char** cursor, uint8_t* data, int32_t n) {
    char line[kCompileLineSize] = {};
    int32_t at = 0;
    while (at < n) {
        if (!expect_command_line(cursor, line, "hex_data")) return false;
        skip_blanks(cursor);
        int32_t on_line = 0;
        while (at < n && !at_line_end(*cursor)) {
            // The first digit is tested before the second, so a text that ends right here is not
            // read past its terminator.
            if (!std::isxdigit(uint8_t((*cursor)[0])) || !std::isxdigit(uint8_t((*cursor)[1])) ||
                !read_hex_byte(cursor, &data[at])) {
                record_compile_failure(kCompileBadHexPair);
                return false;
            }
            ++at;
            ++on_line;
            skip_blanks(cursor);
        }
        if (on_line == 0) {
            record_compile_failure(kCompileBadHexPair);
            return false;
        }
    }
    // With n = 0 no line was fetched and the cursor still stands on the caller's own line, so its
    // end is not checked here.
    return n == 0 || expect_end_of_line(cursor);
}

void print_hex_data_lines(const uint8_t* data, int32_t n) {
    for (int32_t at = 0; at < n; at += kHexBytesPerLine) {
        std::string line = "  hex_data  ";
        char hex[3];
        for (int32_t i = at; i < std::min(n, at + kHexBytesPerLine); ++i) {
            std::snprintf(hex, sizeof hex, "%2.2X", data[i]);
            line += hex;
        }
        line += "\n";
        print_script_line(line.c_str());
    }
}
