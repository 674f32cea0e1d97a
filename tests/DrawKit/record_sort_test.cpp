/*
 * Checks two sort functions, one taking a 16-bit count and one a 32-bit count, that order
 * fixed-size records in place through a comparison callback. Seeded record arrays are built,
 * sorted by the function that fits the count, and compared with the keys as std::sort orders them.
 * Larger records also carry a serial number and a body derived from it, so lost, doubled or torn
 * records are found as well as wrong order. Further tests cover counts and sizes with nothing to
 * sort, and callbacks that give no consistent order. The counting callbacks share one global
 * counter, which a test must reset before relying on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "DrawKit/record_sort.h"

namespace {

// Global because the callback receives only two record pointers and has no place for a context.
int32_t g_comparisons = 0;

// Reads the key by memcpy, so a record may start at any address. The record must have at least 4
// bytes.
int32_t key_of(const void* record) {
    int32_t key;
    std::memcpy(&key, record, sizeof key);
    return key;
}

// Compares unsigned bytes, so 200 sorts after 100. Equal records answer 0, as a strict order
// needs.
uint8_t byte_greater(const void* a, const void* b) {
    ++g_comparisons;
    return *static_cast<const uint8_t*>(a) > *static_cast<const uint8_t*>(b);
}

uint8_t key_greater(const void* a, const void* b) {
    ++g_comparisons;
    return key_of(a) > key_of(b);
}

enum class Order { random, ascending, descending, equal, few_keys };

// A size must be 1 or at least 4, because make_records writes a 4-byte key into anything larger
// than one byte. The count is wider than 16 bits so that a case can exceed the short function's
// range.
struct Case {
    int16_t size;
    int32_t count;
    Order order;
};

int32_t key_for(Order order, int32_t i, int32_t count, std::mt19937& rng) {
    switch (order) {
    case Order::random:
        // Gives -500000 to 499999, so negative keys test that the order is signed.
        return int32_t(rng() % 1000000) - 500000;
    case Order::ascending:
        return i;
    case Order::descending:
        return count - i;
    case Order::equal:
        return 7;
    case Order::few_keys:
        return int32_t(rng() % 3);
    }
    return 0;
}

// Records of 8 bytes or more carry their key, a serial number and a body drawn from the serial, so that a
// record torn apart by a partial swap shows.
uint8_t body_byte(int32_t serial, size_t at) {
    // Neighbouring serials differ by 31 in every body byte: at offset 8 serial 0 gives 57 and
    // serial 1 gives 88. A record put together from two neighbours therefore cannot match.
    return uint8_t(serial * 31 + at * 7 + 1);
}

std::vector<uint8_t> make_records(const Case& c, uint32_t seed) {
    std::mt19937 rng(seed);
    const size_t s = size_t(c.size);
    std::vector<uint8_t> records(s * size_t(c.count));
    for (int32_t i = 0; i < c.count; ++i) {
        uint8_t* r = records.data() + s * size_t(i);
        const int32_t key = key_for(c.order, i, c.count, rng);
        if (s == 1) {
            // Only the low byte survives, for example -1 becomes 255. This is why the test reads
            // its expected keys back from the records and not from key_for.
            r[0] = uint8_t(key);
            continue;
        }
        std::memcpy(r, &key, 4);
        if (s < 8) continue;
        std::memcpy(r + 4, &i, 4);
        for (size_t at = 8; at < s; ++at)
            r[at] = body_byte(i, at);
    }
    return records;
}

// Counts up to 32767 go to the 16-bit function and larger ones, such as the case of 40000, to the
// long one; the cast to int16_t would wrap for those. Both must return the start of the array they
// were given.
void run_sort(std::vector<uint8_t>& records, const Case& c) {
    RecordGreaterProc greater = c.size == 1 ? byte_greater : key_greater;
    void* result;
    if (c.count <= INT16_MAX)
        result = sort_records(records.data(), int16_t(c.count), c.size, greater);
    else
        result = sort_records_long(records.data(), c.count, c.size, greater);
    EXPECT_EQ(result, records.data());
}

TEST(RecordSort, AgreesWithStdSortForEverySize) {
    const Case cases[] = {
        {1, 0, Order::random},        {1, 1, Order::random},         {1, 2, Order::descending},
        {1, 10, Order::random},       {1, 11, Order::random},        {1, 5000, Order::random},
        {1, 5000, Order::few_keys},   {4, 2, Order::ascending},      {4, 3, Order::descending},
        {4, 11, Order::descending},   {4, 12, Order::random},        {4, 1000, Order::random},
        {4, 1000, Order::ascending},  {4, 1000, Order::descending},  {4, 1000, Order::equal},
        {4, 32767, Order::few_keys},  {4, 40000, Order::random},     {12, 2000, Order::random},
        {300, 0, Order::random},      {300, 1, Order::random},       {300, 2, Order::descending},
        {300, 11, Order::random},     {300, 500, Order::random},     {300, 500, Order::few_keys},
        {1000, 2, Order::descending}, {1000, 40, Order::descending}, {1000, 300, Order::random},
    };
    // Each case gets its own seed, and since the seeds are fixed a failing case can be repeated
    // exactly.
    uint32_t seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "size " << c.size << ", count " << c.count << ", order " << int(c.order));
        std::vector<uint8_t> records = make_records(c, seed++);
        const size_t s = size_t(c.size);
        std::vector<int32_t> expected;
        for (int32_t i = 0; i < c.count; ++i)
            expected.push_back(s == 1 ? records[size_t(i)] : key_of(&records[s * size_t(i)]));
        // Only keys are compared with this list, so the order among records with equal keys is
        // left open and the sort need not be stable.
        std::sort(expected.begin(), expected.end());

        run_sort(records, c);

        std::vector<int32_t> got;
        std::vector<bool> seen(size_t(c.count), false);
        for (int32_t i = 0; i < c.count; ++i) {
            const uint8_t* r = &records[s * size_t(i)];
            got.push_back(s == 1 ? r[0] : key_of(r));
            if (s < 8) continue;
            int32_t serial;
            std::memcpy(&serial, r + 4, 4);
            // An ASSERT, because the serial is used as an index into seen on the next line and a
            // torn record could hold any number.
            ASSERT_TRUE(serial >= 0 && serial < c.count) << "record " << i;
            EXPECT_FALSE(seen[size_t(serial)]) << "record " << serial << " twice";
            // With count records, all serials in range and none met twice, every original record
            // must be present.
            seen[size_t(serial)] = true;
            for (size_t at = 8; at < s; ++at)
                ASSERT_EQ(r[at], body_byte(serial, at)) << "record " << i << " byte " << at;
        }
        EXPECT_EQ(got, expected);
    }
}

TEST(RecordSort, FewerThanTwoRecordsNeverCompare) {
    int32_t value = 5;
    // A negative count is handled like 0: the array comes back untouched and no callback is made.
    for (int32_t count : {0, 1, -3}) {
        g_comparisons = 0;
        EXPECT_EQ(sort_records(&value, int16_t(count), 4, key_greater), &value);
        EXPECT_EQ(sort_records_long(&value, count, 4, key_greater), &value);
        EXPECT_EQ(g_comparisons, 0);
    }
    int32_t pair[2] = {2, 1};
    g_comparisons = 0;
    // A record size of 0 also ends the call before any comparison, so the pair stays in descending
    // order.
    sort_records(pair, 2, 0, key_greater);
    EXPECT_EQ(g_comparisons, 0);
    EXPECT_EQ(pair[0], 2);
}

// A comparison that does not order (always true, or greater-or-equal) leaves the records scrambled but
// moves only whole records inside the array.
uint8_t always_greater(const void*, const void*) {
    return 1;
}
// Answers 1 for equal records in both directions, so a scan that relies on an equal key to stop it
// would run past that key.
uint8_t greater_or_equal(const void* a, const void* b) {
    return key_of(a) >= key_of(b);
}

TEST(RecordSort, FaultyComparisonStaysInsideTheArray) {
    for (RecordGreaterProc greater : {always_greater, greater_or_equal}) {
        for (int32_t count : {11, 12, 50, 257}) {
            SCOPED_TRACE(count);
            std::vector<int32_t> keys(static_cast<size_t>(count));
            // The keys cycle through 0, 2, 4, 1, 3, giving many equal ones, where greater_or_equal
            // contradicts itself.
            for (int32_t i = 0; i < count; ++i)
                keys[size_t(i)] = (i * 37) % 5;
            std::vector<int32_t> records = keys;
            sort_records(records.data(), int16_t(count), 4, greater);
            std::sort(keys.begin(), keys.end());
            // Sorting both sides compares them as collections without regard to order. A value
            // brought in from outside the array, or one lost by a bad move, makes them differ.
            std::sort(records.begin(), records.end());
            EXPECT_EQ(records, keys);
        }
    }
}

} // namespace
