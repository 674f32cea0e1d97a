// Damaged resource files: every truncation, random byte flips and structurally wrong maps with a valid
// checksum all give an error and leave no open file behind.
#include "resources_test_support.h"

#include <fstream>
#include <random>

#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resource_format.h"

namespace {

// Two records that cover different ground: a string list with a name and a positive id, and plain
// data with no name and a negative id. The list bytes are a two-byte count of 1, then a length of
// 2 and "hi". The damage cases below rely on there being exactly two records, the first of them
// named.
ResourceImage small_image() {
    ResourceImage image;
    image.file_type = four_cc("rsrc");
    image.creator = four_cc("RUVI");
    image.records.push_back({four_cc("STR#"), 1, 0, "names", {0, 1, 2, 'h', 'i'}});
    image.records.push_back({four_cc("DATA"), -3, 0, "", {1, 2, 3, 4, 5, 6}});
    return image;
}

void write_bytes(const std::string& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Reads four bytes, highest first, as the format stores its numbers. The caller must keep at + 3
// inside the vector.
uint32_t get32(const std::vector<uint8_t>& v, size_t at) {
    return (uint32_t(v[at]) << 24) | (uint32_t(v[at + 1]) << 16) | (uint32_t(v[at + 2]) << 8) | v[at + 3];
}
void put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v[at + size_t(i)] = uint8_t(x >> (24 - 8 * i));
}
// The checksum at offset 32 is computed over the whole file with its own four bytes set to zero,
// so they must be cleared before the sum is taken.
void reseal(std::vector<uint8_t>& v) {
    put32(v, 32, 0);
    put32(v, 32, resource_crc32(v.data(), v.size()));
}

using ResourceDamageTest = ResourceFolder;

// Shows that the undamaged image opens; without this the refusals below could come from a bad
// image and not from the damage.
TEST_F(ResourceDamageTest, TheGoodFileOpens) {
    write_bytes(path("good"), serialize_resource_image(small_image()));
    int16_t ref = open_resource_file_path(path("good"), fsRdPerm);
    ASSERT_GT(ref, 0);
    Str255 s;
    get_indexed_pstring(s, 1, 1);
    EXPECT_EQ(pstring_text(s), "hi");
    close_resource_file(ref);
}

TEST_F(ResourceDamageTest, EveryTruncationIsRefused) {
    std::vector<uint8_t> good = serialize_resource_image(small_image());
    // Runs from an empty file to one byte short of the whole, so the intact file is the one length
    // left out.
    for (size_t len = 0; len < good.size(); ++len) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + long(len));
        write_bytes(path("cut"), cut);
        // Write permission is asked for on purpose: a cut file must be refused even then, and not
        // taken for a new, empty one.
        EXPECT_EQ(open_resource_file_path(path("cut"), fsRdWrPerm), -1) << len;
        EXPECT_EQ(get_resource_error(), mapReadErr) << len;
    }
    EXPECT_EQ(get_current_resource_file(), -1);
}

TEST_F(ResourceDamageTest, FlippedBytesAreRefused) {
    std::vector<uint8_t> good = serialize_resource_image(small_image());
    // A fixed seed gives the same 300 flips on each run, so a failing byte can be found again.
    std::mt19937 rng(20261217);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bad = good;
        size_t at = rng() % bad.size();
        // The value lies between 1 and 255, never 0, so the exclusive or is sure to change the
        // byte.
        bad[at] ^= uint8_t(1 + rng() % 255);
        write_bytes(path("flip"), bad);
        EXPECT_EQ(open_resource_file_path(path("flip"), fsRdPerm), -1) << "byte " << at;
        EXPECT_EQ(get_resource_error(), mapReadErr);
    }
}

// Damage behind a valid checksum, as a buggy writer would leave it: the map itself is checked.
TEST_F(ResourceDamageTest, InconsistentMapsAreRefused) {
    const std::vector<uint8_t> good = serialize_resource_image(small_image());
    // The header holds the start of the index at offset 20 and of the names at 24. Both are read
    // from the good image, because some cases overwrite these very fields.
    const size_t index = get32(good, 20);
    const size_t names = get32(good, 24);
    struct Case {
        const char* what;
        // Plain function pointers, so the lambdas cannot capture anything and get the two offsets
        // passed in.
        void (*damage)(std::vector<uint8_t>&, size_t index, size_t names);
    } cases[] = {
        {"count too large", [](auto& v, size_t, size_t) { put32(v, 16, 3); }},
        {"huge count", [](auto& v, size_t, size_t) { put32(v, 16, 0xFFFFFFFF); }},
        {"length differs", [](auto& v, size_t, size_t) { put32(v, 28, get32(v, 28) + 1); }},
        {"index before header", [](auto& v, size_t, size_t) { put32(v, 20, 4); }},
        {"names beyond end", [](auto& v, size_t, size_t) { put32(v, 24, 0x7FFFFFFF); }},
        {"data beyond index", [](auto& v, size_t i, size_t) { put32(v, i + 12, 0xFFFFFFF0); }},
        {"data inside header", [](auto& v, size_t i, size_t) { put32(v, i + 8, 2); }},
        {"name offset beyond", [](auto& v, size_t i, size_t) { put32(v, i + 16, 4000); }},
        {"name length beyond", [](auto& v, size_t, size_t n) { v[n] = 250; }},
        {"same type and id twice",
         [](auto& v, size_t i, size_t) {
             // An index entry is 20 bytes long and starts with a four-byte type and a two-byte id;
             // copying those six bytes into the next entry makes the two records clash.
             for (int k = 0; k < 6; ++k)
                 v[i + 20 + size_t(k)] = v[i + size_t(k)];
         }},
        {"bad magic", [](auto& v, size_t, size_t) { v[0] = 'X'; }},
        {"bad version", [](auto& v, size_t, size_t) { v[5] = 9; }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        c.damage(bad, index, names);
        // Has to follow the damage. With the old checksum the file would be refused for that
        // alone, and the checks on the map would not be reached.
        reseal(bad);
        ResourceImage image;
        // The parser is called directly first, so its error is seen on its own, and then the same
        // bytes go through opening a file.
        EXPECT_EQ(parse_resource_image(bad.data(), bad.size(), image), mapReadErr) << c.what;
        write_bytes(path("bad"), bad);
        EXPECT_EQ(open_resource_file_path(path("bad"), fsRdPerm), -1) << c.what;
    }
}

} // namespace

namespace {

// A file written by the first version of the format keeps opening with the same contents.
TEST_F(ResourceDamageTest, FormatVersionOneFixtureOpens) {
    // The file comes from the test data and not from the serializer, so a change made to writer
    // and reader alike still shows up here.
    int16_t ref =
        open_resource_file_path(std::string(GESSARY_TEST_DATA) + "/resources/format_v1.rsrc", fsRdPerm);
    ASSERT_GT(ref, 0);
    Str255 s;
    get_indexed_pstring(s, 128, 2);
    EXPECT_EQ(pstring_text(s), "beta");
    Handle h = get_resource(four_cc("DATA"), -7);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(bytes_of(h), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    Str255 name;
    // The caller wants just the name; null is accepted for the id and the type.
    get_resource_info(h, nullptr, nullptr, name);
    EXPECT_EQ(pstring_text(name), "seven");
    close_resource_file(ref);
}

} // namespace
