#pragma once
// What a writer puts into a temporary file, read back as text.
#include <cstdio>
#include <string>

template <typename Write> std::string written_text(Write write) {
    FILE* f = std::tmpfile();
    if (f == nullptr) return {};
    write(f);
    std::rewind(f);
    std::string text;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, f))
        text.append(buffer, n);
    std::fclose(f);
    return text;
}
