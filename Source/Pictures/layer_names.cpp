#include "Pictures/layer_names.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_pstring.h"

namespace {

constexpr size_t kNameChars = 32;

// The pattern of the walk in progress: the visitor has no argument of its own.
struct name_pattern {
    unsigned char prefix[256];
    unsigned char suffix[256];
    int64_t largest;
};
name_pattern* g_pattern = nullptr;

} // namespace

int64_t parse_layer_name_number(const picture* layer, const unsigned char* prefix,
                                const unsigned char* suffix) {
    const std::string name = pstring_text(layer->name);
    const std::string pre = pstring_text(prefix), post = pstring_text(suffix);
    if (name.size() < pre.size() + post.size()) return -1;
    if (name.compare(0, pre.size(), pre) != 0) return -1;
    if (name.compare(name.size() - post.size(), post.size(), post) != 0) return -1;
    const std::string digits = name.substr(pre.size(), name.size() - pre.size() - post.size());
    // Read as a 32-bit integer: leading blanks and a sign are taken, anything else ends the number.
    long long value = 0;
    if (std::sscanf(digits.c_str(), "%lld", &value) != 1) return -1;
    if (value > INT32_MAX) value = INT32_MAX;
    return value < 0 ? -1 : value;
}

void make_layer_name(canvas* c, const unsigned char* base, unsigned char* out) {
    if (base == nullptr || out == nullptr) return;
    const std::string text = pstring_text(base);
    const size_t at = text.find("%d");
    int64_t number = 1;
    if (c != nullptr) {
        if (at == std::string::npos) return;
        name_pattern pattern{};
        set_pstring(pattern.prefix, text.substr(0, at));
        set_pstring(pattern.suffix, text.substr(at + 2));
        pattern.largest = -1;
        g_pattern = &pattern;
        for_each_layer_in(
            c,
            [](picture* l) {
                const int64_t n = parse_layer_name_number(l, g_pattern->prefix, g_pattern->suffix);
                if (n > g_pattern->largest) g_pattern->largest = n;
            },
            true);
        g_pattern = nullptr;
        number = (pattern.largest < 0 || pattern.largest >= INT32_MAX) ? 1 : pattern.largest + 1;
    }
    // The base is formatted with the number in place of its first "%d"; other text is copied as it is.
    std::string name = text;
    if (at != std::string::npos) name = text.substr(0, at) + std::to_string(number) + text.substr(at + 2);
    set_pstring(out, name, kNameChars + 1);
}
