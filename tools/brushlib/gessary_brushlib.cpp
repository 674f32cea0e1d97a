// Builds the default brush library from its readable source: a folder per category holding one brush
// definition file per variant, written with the program's own writer and read back with its reader.
//
//   gessary_brushlib <source.txt> <brushes folder>
//
// The library folder (named by the source's "library" line) is made inside the brushes folder.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "Brushes/brush_definition.h"
#include "Brushes/brush_library.h"
#include "Brushes/brush_variant.h"
#include "Controls/alerts.h"
#include "Platform/Tollix/tollix_file.h"

namespace fs = std::filesystem;

namespace {

std::string trim(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string::npos) return std::string();
    const size_t end = text.find_last_not_of(" \t\r");
    return text.substr(start, end - start + 1);
}

void set_name(uint8_t* field, size_t size, const std::string& text) {
    const size_t n = std::min(text.size(), size - 1);
    std::memset(field, 0, size);
    field[0] = static_cast<uint8_t>(n);
    std::memcpy(field + 1, text.data(), n);
}

// A name of the source as one path component, or an empty text when it cannot be one.
std::string component(const std::string& name) {
    uint8_t p[256];
    set_name(p, sizeof p, name);
    std::string out;
    return brush_name_component(p, &out) ? out : std::string();
}

struct Builder {
    std::string source;
    fs::path brushes;
    int line_number = 0;
    fs::path library;
    fs::path category;
    BrushVariant base;
    BrushVariant variant;
    std::string variant_name;
    enum { none, in_base, in_variant } block = none;
    int written = 0;

    bool fail(const std::string& message) {
        std::cerr << source << ":" << line_number << ": " << message << "\n";
        return false;
    }

    bool setting(BrushVariant* v, const std::string& line) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) return fail("expected: name = value");
        const std::string name = trim(line.substr(0, eq));
        std::string value = trim(line.substr(eq + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        const int16_t result = set_variant_setting(v, name.c_str(), value.c_str());
        if (result == -1) return fail("no setting is named " + name);
        if (result != 0)
            return fail("the value of " + name + " is not accepted (error " + std::to_string(result) + ")");
        return true;
    }

    bool finish_variant() {
        const std::string file = component(variant_name);
        if (file.empty() || file.size() > 23)
            return fail("the variant name cannot name a file: " + variant_name);
        set_name(variant.variant_name, sizeof variant.variant_name, variant_name);
        variant.hash_matched = 1;
        const fs::path path = category / (file + ".xml");
        FILE* f = std::fopen(path.c_str(), "w");
        if (!f) return fail("cannot write " + path.string());
        const bool ok = variant.write_definition(f, false);
        if (std::fclose(f) != 0 || !ok) return fail("cannot write " + path.string());
        // What the program will read must read back.
        TQXFile* check = TQXFile::Create();
        BrushVariant back;
        const bool read =
            check && check->SetPath(path.c_str()) == 0 && back.read_definition(check, file.c_str());
        if (check) check->Release();
        if (!read) return fail("the written variant does not read back: " + path.string());
        ++written;
        return true;
    }

    bool line(const std::string& raw) {
        const std::string text = trim(raw);
        if (text.empty() || text[0] == '#') return true;
        if (block == in_base) {
            if (text == "end") {
                block = none;
                return true;
            }
            return setting(&base, text);
        }
        if (block == in_variant) {
            if (text == "end") {
                block = none;
                return finish_variant();
            }
            return setting(&variant, text);
        }
        if (text.rfind("library ", 0) == 0) {
            const std::string name = component(trim(text.substr(8)));
            if (name.empty()) return fail("the library name cannot name a folder");
            library = brushes / name;
            fs::create_directories(library);
            return true;
        }
        if (text == "base") {
            block = in_base;
            return true;
        }
        if (text.rfind("category ", 0) == 0) {
            if (library.empty()) return fail("a category before the library line");
            const std::string name = component(trim(text.substr(9)));
            if (name.empty() || name.size() > 23) return fail("the category name cannot name a folder");
            category = library / name;
            fs::create_directories(category);
            return true;
        }
        if (text.rfind("variant ", 0) == 0) {
            if (category.empty()) return fail("a variant before its category");
            variant_name = trim(text.substr(8));
            variant = base;
            block = in_variant;
            return true;
        }
        return fail("not understood: " + text);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: gessary_brushlib <source.txt> <brushes folder>\n";
        return 2;
    }
    set_alerts_silenced(true);
    Builder builder;
    builder.source = argv[1];
    builder.brushes = argv[2];
    std::ifstream in(builder.source);
    if (!in) {
        std::cerr << "cannot read " << builder.source << "\n";
        return 1;
    }
    std::string text;
    while (std::getline(in, text)) {
        ++builder.line_number;
        if (!builder.line(text)) return 1;
    }
    if (builder.block != Builder::none) return builder.fail("a block without its end") ? 0 : 1;
    if (builder.written == 0) {
        std::cerr << "no variant in " << builder.source << "\n";
        return 1;
    }
    return 0;
}
