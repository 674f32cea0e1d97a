#include "FileFormats/separation_table_use.h"

#include "ColorManagement/separation_tables.h"

bool separation_tables_loaded() {
    return separation_tables_held();
}

bool load_separation_tables(ConstStringPtr name) {
    return read_separation_tables(name, 0);
}

void release_separation_tables(uint8_t loaded_here) {
    if (loaded_here) free_color_tables();
}
