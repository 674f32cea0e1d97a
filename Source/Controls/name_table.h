#pragma once
// Constant tables that turn interface names (element names, command names) into small ids. A table is
// written once in the order of its ids; lookups go through a copy sorted by name that the compiler makes.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

struct name_entry {
    int16_t id; // -1 for a name that is known but stands for nothing
    const char* name;
};

template <size_t N> constexpr std::array<name_entry, N> sorted_by_name(const name_entry (&table)[N]) {
    std::array<name_entry, N> out{};
    std::copy(table, table + N, out.begin());
    std::sort(out.begin(), out.end(), [](const name_entry& a, const name_entry& b) {
        return std::string_view(a.name) < std::string_view(b.name);
    });
    return out;
}

// The id of the entry whose whole name equals `name`, byte for byte, in a table sorted by sorted_by_name;
// -1 when no name is equal (also for a null or empty name).
int16_t find_sorted_name(std::span<const name_entry> by_name, const char* name);
