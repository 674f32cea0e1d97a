#include "Platform/DAR32_14/dar_font_numbers.h"

#include <cstring>

namespace {

int16_t g_font = system_font;

struct numbered_font {
    const char* name;
    int16_t number;
};
const numbered_font k_fonts[] = {{"Chicago", 0}, {"Geneva", 3},     {"New York", 2}, {"Monaco", 4},
                                 {"Times", 20},  {"Helvetica", 21}, {"Courier", 22}, {"Symbol", 23}};

} // namespace

void text_font(int16_t font) {
    g_font = font;
}

int16_t get_text_font() {
    return g_font;
}

bool get_font_number(ConstStringPtr name, int16_t* number) {
    if (number) *number = 0;
    if (!name) return false;
    for (const numbered_font& f : k_fonts)
        if (std::strlen(f.name) == name[0] && std::memcmp(f.name, name + 1, name[0]) == 0) {
            if (number) *number = f.number;
            return true;
        }
    return false;
}
