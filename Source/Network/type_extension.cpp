#include "Network/type_extension.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

type_extensions_fn extensions_of = nullptr;

bool ends_in(const std::string& name, const char* extension) {
    if (extension == nullptr || extension[0] == '\0') return false;
    const std::string dotted = std::string(".") + extension;
    if (name.size() <= dotted.size()) return false;
    for (size_t i = 0; i < dotted.size(); ++i)
        if (std::toupper(uint8_t(name[name.size() - dotted.size() + i])) != std::toupper(uint8_t(dotted[i])))
            return false;
    return true;
}

} // namespace

void set_type_extensions_source(type_extensions_fn source) {
    extensions_of = source;
}

void append_type_extension(unsigned char* name, uint32_t type, int16_t flag, int16_t size) {
    (void)flag;
    const char* first = nullptr;
    const char* second = nullptr;
    if (name == nullptr || size <= 0 || extensions_of == nullptr || !extensions_of(type, &first, &second) ||
        first == nullptr || first[0] == '\0')
        return;
    const std::string text(reinterpret_cast<const char*>(name + 1), name[0]);
    if (ends_in(text, first) || ends_in(text, second)) return;
    const std::string longer = text + "." + first;
    const size_t room = std::min<size_t>(255, size_t(size) - 1);
    if (longer.size() > room) return;
    name[0] = uint8_t(longer.size());
    std::memcpy(name + 1, longer.data(), longer.size());
}
