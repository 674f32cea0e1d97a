#pragma once
// The kit's sort of arrays of fixed-size records, used by the scan converter for its crossings and by
// many subsystems for their tables. Quicksort with the median of three above ten records, an insertion
// pass to finish; not stable.
#include <cstdint>

// Answers nonzero when the record at a must come after the record at b; the sort leaves the records in
// ascending order by that relation. Only the low byte of the answer counts.
using RecordGreaterProc = uint8_t (*)(const void* a, const void* b);

// Sorts count records of size bytes at base in place and returns base. Records of any size are moved
// whole; a count below 2 or a size below 1 sorts nothing and never calls greater.
void* sort_records(void* base, int16_t count, int16_t size, RecordGreaterProc greater);
// The same with a 32-bit count.
void* sort_records_long(void* base, int32_t count, int16_t size, RecordGreaterProc greater);
