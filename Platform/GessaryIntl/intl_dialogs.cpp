// The library's dialog templates: 1601, the print dialog with the program's print options.
#include <cstring>

#include "Platform/GessaryIntl/gessary_intl.h"
#include "Platform/GessaryIntl/intl_export.h"

namespace {

// The standard print controls keep their usual identifiers (destination 1139, all pages 1056, page range
// 1058 with its from and to fields 1152 and 1153 and their labels 1089 and 1090); the program's options
// are the print modes 1061 to 1064, fit to page 1045, print in grey 1042 and the unused 1046.
const gessary_intl_dialog_item g_print_template[] = {
    {4, 1, 300, 336, 322, 416, "Print"},
    {4, 2, 300, 246, 322, 326, "Cancel"},
    {8, 1093, 14, 12, 30, 80, "Printer:"},
    {7, 1139, 10, 84, 32, 416, ""},
    {8, 1201, 42, 12, 58, 80, "File:"},
    {16, 1202, 40, 84, 58, 416, ""},
    {6, 1056, 74, 12, 92, 200, "All pages"},
    {6, 1058, 98, 12, 116, 90, "Pages"},
    {8, 1089, 98, 94, 114, 134, "from:"},
    {16, 1152, 98, 138, 114, 178, "1"},
    {8, 1090, 98, 186, 114, 210, "to:"},
    {16, 1153, 98, 214, 114, 254, "1"},
    {8, 1094, 130, 12, 146, 200, "Print as:"},
    {6, 1061, 150, 24, 168, 300, "Raster (any printer)"},
    {6, 1062, 172, 24, 190, 300, "PostScript colour"},
    {6, 1063, 194, 24, 212, 300, "PostScript separations"},
    {6, 1064, 216, 24, 234, 300, "PostScript grey"},
    {5, 1045, 246, 12, 264, 200, "Fit to page"},
    {5, 1042, 268, 12, 286, 200, "Print in grey"},
    {5, 1046, 246, 220, 264, 416, "Collate"},
};

} // namespace

extern "C" GESSARY_INTL_EXPORT const gessary_intl_dialog_item*
gessary_intl_dialog(const char* name, int32_t* count, int16_t* width, int16_t* height, const char** title) {
    if (count) *count = 0;
    if (!name || std::strcmp(name, "#1601") != 0) return nullptr;
    if (count) *count = int32_t(sizeof g_print_template / sizeof g_print_template[0]);
    if (width) *width = 428;
    if (height) *height = 334;
    if (title) *title = "Print";
    return g_print_template;
}
