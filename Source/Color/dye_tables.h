#pragma once
// The dye tables from the program's resources: 'DTAB' 1, the absorbance table (256 signed 16-bit values,
// 512 bytes), and 'DTAB' 2, the density table (channel values by a sum of absorbances, at most 10240
// bytes).

// Reads both resources into one block: the density table at its start, the absorbance table at byte 10240,
// and points the tables of engine_color_state there. False, storing nothing, when a resource or its data is
// missing, when 'DTAB' 1 is not 512 bytes or holds an absorbance outside 0..kMaxAbsorbance (a sum would read
// past the density table), when 'DTAB' 2 is larger than 10240 bytes, or when the block cannot be had. A
// later call that succeeds rewrites the same block, so the pointers handed on stay good.
[[nodiscard]] bool load_dye_tables();
