#pragma once
// The storage block of a plug-in layer, which the document writer stores as its own chunk and hands back
// to the reader: two flag bytes of the writer's, the plug-in's name, the layer's plug-in flags and area,
// and the parameter block. Values are in the program's memory byte order.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct picture;

// Offsets and sizes of the block's fields.
constexpr int32_t kPluginBlockFirstFlag = 0;
constexpr int32_t kPluginBlockSecondFlag = 1;
constexpr int32_t kPluginBlockName = 2;
constexpr int32_t kPluginBlockNameBytes = 32;
constexpr int32_t kPluginBlockFlags = 34;
constexpr int32_t kPluginBlockArea = 38;
constexpr int32_t kPluginBlockDataSize = 46;
constexpr int32_t kPluginBlockData = 50;

// The name under which a layer of text from an older version is stored.
inline constexpr char kDynamicTextPluginName[] = "QXR Dynamic Text Floater";

// A handle big enough for the layer's block (its parameter block's size plus 51 bytes), or null for a null
// layer or without memory.
Handle alloc_plugin_layer_block(picture* layer);
// Fills a handle from alloc_plugin_layer_block with the layer's block; nothing for a null layer or handle,
// or a handle too small for the block.
void write_plugin_layer_block(picture* layer, Handle block, uint8_t first, uint8_t second);
// Gives the layer its plug-in, flags, area and parameter block from a stored block and hands the two flag
// bytes out. False for a null or damaged block, a plug-in that is not installed, a plug-in that cannot be
// loaded for the lock the layer holds, or memory short; the layer then holds no plug-in, lock or block.
// A block of the dynamic text layer whose plug-in is missing keeps its data and sets dynamic_text.
bool read_plugin_layer_block(Handle block, picture* layer, uint8_t* first, uint8_t* second,
                             uint8_t* dynamic_text);
