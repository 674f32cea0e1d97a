// Builds the default brush library from its readable source: a folder per category holding one brush
// definition file per variant, written with the program's own writer and read back with its reader, with
// the variant's dab (".nib", 30 x 30) and stroke (".stk", 151 x 24) thumbnails, and an icon per category
// ("<category>.jpg", 30 x 30, the dab of its first variant).
//
//   gessary_brushlib <source.txt> <brushes folder>
//
// The library folder (named by the source's "library" line) is made inside the brushes folder.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "Brushes/brush_definition.h"
#include "Brushes/brush_library.h"
#include "Brushes/brush_variant.h"
#include "Controls/alerts.h"
#include "FileFormats/jpeg_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/Tollix/tollix_file.h"

namespace fs = std::filesystem;

namespace {

// Carriage returns count as blanks, so a source with CRLF line ends reads the same: getline leaves
// the "\r" on the text. A text of blanks alone gives an empty one.
std::string trim(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string::npos) return std::string();
    const size_t end = text.find_last_not_of(" \t\r");
    return text.substr(start, end - start + 1);
}

// The whole field is cleared before the text goes in, so the bytes the text does not reach are
// zero and keep nothing of an earlier name.
void set_name(uint8_t* field, size_t size, const std::string& text) {
    std::memset(field, 0, size);
    set_pstring(field, text, size);
}

// A name of the source as one path component, or an empty text when it cannot be one.
std::string component(const std::string& name) {
    uint8_t p[256];
    set_name(p, sizeof p, name);
    std::string out;
    return brush_name_component(p, &out) ? out : std::string();
}

// How much of the dab covers a point at distance d (0 centre, 1 edge) by the variant's profile.
float profile_coverage(uint32_t profile, float d) {
    // Besides ending the dab, this keeps the square root of the rounded profile from a negative
    // argument.
    if (d >= 1.0f) return 0.0f;
    // At d = 0.5 the profiles give: cusp 0.125, cubic 0.5, linear 0.5, rounded about 0.87, soft
    // round about 0.56.
    switch (profile) {
    case profile_cusp:
        return (1.0f - d) * (1.0f - d) * (1.0f - d);
    case profile_cubic:
        return 1.0f - d * d * (3.0f - 2.0f * d);
    case profile_linear:
        return 1.0f - d;
    case profile_rounded:
        return std::sqrt(1.0f - d * d);
    case profile_soft_round:
        return (1.0f - d * d) * (1.0f - d * d);
    default:
        return 1.0f; // flat and the others: a hard edge
    }
}

// Lays one dab of the variant, radius r, centred at (x, y), on white grey samples (0 black).
void lay_dab(const BrushVariant& v, std::vector<uint8_t>& samples, int columns, int rows, float x, float y,
             float r) {
    // The floor keeps the divisor of w above zero when the thinness is 0.
    const float squeeze = std::max(v.thinness, 0.05f);
    const float c = std::cos(v.base_angle), s = std::sin(v.base_angle);
    const float opacity = std::clamp(v.opacity, 0.05f, 1.0f);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            // Distances are taken from pixel centres: with x = 15, columns 14 and 15 lie at -0.5
            // and +0.5, so a dab centred in 30 columns comes out symmetric.
            const float dx = column + 0.5f - x, dy = row + 0.5f - y;
            // The offset is turned into the dab's own axes and scaled so that the edge of the
            // ellipse lies at distance 1. With r = 10 and a thinness of 0.5, a point 5 pixels off
            // along the w axis is already on the edge.
            const float u = (dx * c + dy * s) / r;
            const float w = (-dx * s + dy * c) / (r * squeeze);
            const float cover = profile_coverage(v.profile, std::sqrt(u * u + w * w)) * opacity;
            uint8_t& value = samples[static_cast<size_t>(row) * columns + column];
            // Each dab scales what is there, so overlapping dabs darken step by step: at a cover
            // of 0.5, white goes 255, 128, 64. Cover stays within 0 to 1, so the result always
            // fits a byte.
            value = static_cast<uint8_t>(std::lround(value * (1.0f - cover)));
        }
}

std::vector<uint8_t> nib_samples(const BrushVariant& v) {
    std::vector<uint8_t> samples(30 * 30, 255);
    // A radius of at most 13 about the centre 15 leaves a margin of 2 pixels, as long as the
    // thinness is not above 1.
    lay_dab(v, samples, 30, 30, 15.0f, 15.0f, std::clamp(v.radius, 2.0f, 13.0f));
    return samples;
}

// Draws one period of a sine wave as a row of dabs, with a pressure that rises from 0 to 1 at the
// middle and falls again. At the largest radius, 8, the dabs grow from 3.2 to 8; a quarter of the
// way along, the centre is at row 17 and the radius about 6.6, which still ends inside the 24
// rows.
std::vector<uint8_t> stroke_samples(const BrushVariant& v) {
    constexpr int kColumns = 151, kRows = 24;
    std::vector<uint8_t> samples(kColumns * kRows, 255);
    const float r = std::clamp(v.radius, 1.5f, 8.0f);
    // Dabs lie half a radius apart so that they merge into a line; the minimum step of 1 holds for
    // small radii (1.5 would give 0.75).
    for (float x = 10.0f; x <= 141.0f; x += std::max(1.0f, r * 0.5f)) {
        const float t = (x - 10.0f) / 131.0f;
        const float pressure = std::sin(t * 3.1415927f);
        lay_dab(v, samples, kColumns, kRows, x, 12.0f + 5.0f * std::sin(t * 6.2831853f),
                std::max(1.0f, r * (0.4f + 0.6f * pressure)));
    }
    return samples;
}

bool write_grey(const fs::path& path, int columns, int rows, const std::vector<uint8_t>& samples) {
    return write_grey_jpeg_file(path.c_str(), columns, rows, samples.data()) == 0;
}

// Carries the state from one source line to the next. The base settings outlive a category, while
// the icon flag starts afresh with each one.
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
    bool icon_written = false;

    // Always returns false, so a caller can report and stop in one statement. The line number is
    // that of the line last read: a fault found while finishing a variant is reported at its
    // "end".
    bool fail(const std::string& message) {
        std::cerr << source << ":" << line_number << ": " << message << "\n";
        return false;
    }

    bool setting(BrushVariant* v, const std::string& line) {
        // Only the first '=' splits the line, so a value may contain others.
        const size_t eq = line.find('=');
        if (eq == std::string::npos) return fail("expected: name = value");
        const std::string name = trim(line.substr(0, eq));
        std::string value = trim(line.substr(eq + 1));
        // Quotes come off after trimming, which lets a value keep blanks at its ends. A lone quote
        // character is left as it is.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        const int16_t result = set_variant_setting(v, name.c_str(), value.c_str());
        if (result == -1) return fail("no setting is named " + name);
        if (result != 0)
            return fail("the value of " + name + " is not accepted (error " + std::to_string(result) + ")");
        return true;
    }

    // Runs at the variant's "end", when all its settings are in.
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
        // The close comes first in the test, so the file is closed even after a failed write, and
        // an error that shows only when the buffer is flushed is caught too.
        if (std::fclose(f) != 0 || !ok) return fail("cannot write " + path.string());
        // What the program will read must read back.
        TQXFile* check = TQXFile::Create();
        BrushVariant back;
        // Only whether the file reads is tested; the values in "back" are not compared with the
        // variant's.
        const bool read =
            check && check->SetPath(path.c_str()) == 0 && back.read_definition(check, file.c_str());
        if (check) check->Release();
        if (!read) return fail("the written variant does not read back: " + path.string());
        // Suffixes are appended to the text because replace_extension would cut a name with a dot,
        // turning "Size 2.5" into "Size 2".
        const fs::path stem = category / file;
        if (!write_grey(fs::path(stem.string() + ".nib"), 30, 30, nib_samples(variant)) ||
            !write_grey(fs::path(stem.string() + ".stk"), 151, 24, stroke_samples(variant)))
            return fail("cannot write the thumbnails of " + path.string());
        // The category's icon is the dab of its first variant.
        const fs::path icon = fs::path(category.string() + ".jpg");
        if (!icon_written && !write_grey(icon, 30, 30, nib_samples(variant)))
            return fail("cannot write " + icon.string());
        icon_written = true;
        ++written;
        return true;
    }

    // Takes one source line and returns false to stop the build. Blank lines and lines starting
    // with '#' are skipped inside blocks too; a '#' further along belongs to the text.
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
        // rfind from position 0 tests for a prefix. The line is already trimmed, so a bare
        // "library" does not match and ends as not understood.
        if (text.rfind("library ", 0) == 0) {
            const std::string name = component(trim(text.substr(8)));
            if (name.empty()) return fail("the library name cannot name a folder");
            library = brushes / name;
            // A folder that already exists is accepted, so a second run writes over the files of
            // the first.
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
            icon_written = false;
            return true;
        }
        if (text.rfind("variant ", 0) == 0) {
            if (category.empty()) return fail("a variant before its category");
            variant_name = trim(text.substr(8));
            // The variant starts from the base as it stands at this line; a later base block
            // affects only the variants after it.
            variant = base;
            block = in_variant;
            return true;
        }
        return fail("not understood: " + text);
    }
};

} // namespace

// Returns 2 for wrong arguments, 1 for a failed build and 0 for success. Building stops at the
// first bad line, and files written before it stay.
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
    // fail returns false, so this prints the message and gives 1.
    if (builder.block != Builder::none) return builder.fail("a block without its end") ? 0 : 1;
    if (builder.written == 0) {
        std::cerr << "no variant in " << builder.source << "\n";
        return 1;
    }
    return 0;
}
