#include "Palettes/custom_palette_commands.h"

#include <cstring>

namespace {
void copy_text(unsigned char* out, ConstStringPtr text) {
    if (text) std::memcpy(out, text, size_t(text[0]) + 1);
}
} // namespace

CCmdDoScript::CCmdDoScript(ConstStringPtr library_name, ConstStringPtr script_name, ConstStringPtr text) {
    copy_text(library, library_name);
    copy_text(script, script_name);
    copy_text(label, text);
}
