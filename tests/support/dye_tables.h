#pragma once
// The dye tables for a test that mixes like dye without the program's start-up: read from the shipped main
// resource file with the program's byte-order conversion, as start-up reads them, and handed to the tile
// library. The conversion is off again afterwards.
#include <string>

#include "AppShell/resource_byte_order.h"
#include "Color/dye_tables.h"
#include "Color/engine_color_state.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_resources.h"

inline bool load_shipped_dye_tables() {
    set_resource_converter(swap_resource_by_type, resource_type_table);
    const int16_t file =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    const bool loaded = file != -1 && load_dye_tables();
    if (file != -1) close_resource_file(file);
    set_resource_converter(nullptr, nullptr);
    if (loaded)
        RIP_instance().SetAbsorbtionDensityTables(engine_color_state.absorbance, engine_color_state.density);
    return loaded;
}
