#include "Platform/DAR32_14/dar_font_numbers.h"

#include <cstring>
#include <map>
#include <string>
#include <strings.h>
#include <vector>

#include "Platform/Tollix/tollix_face_cache.h"

namespace {

int16_t g_font = system_font;

// The layer's numbered fonts: each asks Fontconfig for its family, then for the generic family of the
// same kind, so a machine without the named family still draws in a face that looks the part.
struct numbered_font {
    const char* name;
    int16_t number;
    const char* pattern;
};
const numbered_font k_fonts[] = {
    {"Chicago", 0, "Chicago,sans-serif"}, {"Geneva", 3, "Geneva,sans-serif"},
    {"New York", 2, "New York,serif"},    {"Monaco", 4, "Monaco,monospace"},
    {"Times", 20, "Times,serif"},         {"Helvetica", 21, "Helvetica,sans-serif"},
    {"Courier", 22, "Courier,monospace"}, {"Symbol", 23, "Symbol,sans-serif"},
};
// The application font is the layer's Geneva.
constexpr int16_t k_application_face = 3;
constexpr const char* k_interface_pattern = "sans-serif";
// Families numbered on request start here, clear of the table's numbers.
constexpr int16_t k_first_installed_number = 1024;

struct font_state {
    std::vector<std::string> installed; // families numbered on request, from k_first_installed_number
    std::map<int16_t, TQXFace*> faces;  // found faces by number (null: none found)
    bool interface_tried = false;
    TQXFace* interface_face = nullptr;
};
font_state& state() {
    static font_state* s = new font_state;
    return *s;
}

TQXFace* interface_face() {
    font_state& s = state();
    if (!s.interface_tried) {
        s.interface_tried = true;
        s.interface_face = TQXFaceCache::MatchFace(k_interface_pattern);
    }
    return s.interface_face;
}

// Family names hold no Fontconfig pattern syntax: escaped before they go into a pattern.
std::string escaped_family(const std::string& family) {
    std::string out;
    for (char c : family) {
        if (c == '\\' || c == '-' || c == ':' || c == ',') out += '\\';
        out += c;
    }
    return out;
}

TQXFace* find_face(int16_t font) {
    if (font == application_font) font = k_application_face;
    for (const numbered_font& f : k_fonts)
        if (f.number == font) return TQXFaceCache::MatchFace(f.pattern);
    const font_state& s = state();
    if (font >= k_first_installed_number && size_t(font - k_first_installed_number) < s.installed.size())
        return TQXFaceCache::MatchFace(
            escaped_family(s.installed[size_t(font - k_first_installed_number)]).c_str());
    return nullptr;
}

} // namespace

void text_font(int16_t font) {
    g_font = font;
}

int16_t get_text_font() {
    return g_font;
}

bool get_font_number(ConstStringPtr name, int16_t* number) {
    if (number) *number = 0;
    if (!name || name[0] == 0) return false;
    for (const numbered_font& f : k_fonts)
        if (std::strlen(f.name) == name[0] && std::memcmp(f.name, name + 1, name[0]) == 0) {
            if (number) *number = f.number;
            return true;
        }
    const std::string wanted(reinterpret_cast<const char*>(name + 1), name[0]);
    font_state& s = state();
    for (size_t i = 0; i < s.installed.size(); ++i)
        if (strcasecmp(s.installed[i].c_str(), wanted.c_str()) == 0) {
            if (number) *number = int16_t(k_first_installed_number + int(i));
            return true;
        }
    // Only a family that is installed under that name counts; Fontconfig's substitute for an unknown
    // name is some other family.
    TQXFaceInfo info;
    if (!TQXFaceCache::MatchFamily(wanted.c_str(), info) ||
        strcasecmp(info.family.c_str(), wanted.c_str()) != 0)
        return false;
    if (s.installed.size() >= size_t(INT16_MAX - k_first_installed_number)) return false;
    s.installed.push_back(info.family);
    if (number) *number = int16_t(k_first_installed_number + int(s.installed.size() - 1));
    return true;
}

TQXFace* font_number_face(int16_t font) {
    font_state& s = state();
    auto it = s.faces.find(font);
    if (it == s.faces.end()) it = s.faces.emplace(font, find_face(font)).first;
    return it->second ? it->second : interface_face();
}

namespace {
bool g_cleartype = true;
}

bool is_cleartype_enabled() {
    return g_cleartype;
}

void set_cleartype_enabled_for_testing(bool enabled) {
    g_cleartype = enabled;
}
