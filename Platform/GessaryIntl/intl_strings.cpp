// The library's texts: title, help file name, start-up messages and the file-type names.
#include "Platform/GessaryIntl/gessary_intl.h"
#include "Platform/GessaryIntl/intl_export.h"

namespace {

// One row of the table below, pairing an id with its text. The rows need no particular order,
// since the lookup compares ids one by one, but an id should stand only once because an earlier
// row hides a later one with the same id.
struct string_entry {
    // File types use every second id, so the ids between them have no row: index 0 is 4097, index
    // 1 is 4099, index 10 is 4117 ("EPS File") and the last, 51, is 4199.
    uint32_t id;
    // Points to a string literal, which lives as long as the library is loaded, so a caller may
    // keep the pointer and must not free it.
    const char* text;
};

// File-type names are strings 4097 + 2 x index, in the order of the program's file-type table.
const string_entry g_strings[] = {
    {2048, "Gessary Sparlite"},
    {2049, "The window layer could not start: its resource file is missing or damaged. Please reinstall "
           "the program."},
    {2050, "The window layer could not start because there is not enough memory. Close other programs and "
           "try again."},
    {2051, "The window layer could not start: the display could not be set up for drawing."},
    {2052, "This program needs a display with thousands of colours or more."},
    {2053, "This program needs a display with thousands of colours or more, or 256 colours with a palette."},
    {2054, "This program needs at least 2 MB of free memory. Close other programs and try again."},
    {2055, "The program could not start."},
    {2056, "The program could not start because of an unexpected problem with the display or the memory."},
    {2176, "Gessary Sparlite"},
    {2177, "GessarySparlite.hlp"},
    {4097 + 2 * 0, "RIFF Document"},
    {4097 + 2 * 1, "TIFF Image"},
    {4097 + 2 * 2, "PICT Picture"},
    {4097 + 2 * 3, "PCX Image"},
    {4097 + 2 * 4, "BMP Image"},
    {4097 + 2 * 5, "Targa Image"},
    {4097 + 2 * 6, "GIF Image"},
    {4097 + 2 * 7, "Brush Library"},
    {4097 + 2 * 8, "Fractal Brush Settings"},
    {4097 + 2 * 9, "Paper Library"},
    {4097 + 2 * 10, "EPS File"},
    {4097 + 2 * 11, "Session Script"},
    {4097 + 2 * 12, "PostScript Font"},
    {4097 + 2 * 13, "Colour Set"},
    {4097 + 2 * 14, "Block Library"},
    {4097 + 2 * 15, "Text File"},
    {4097 + 2 * 16, "EPS File with Preview"},
    {4097 + 2 * 17, "Plug-in Acquire Module"},
    {4097 + 2 * 18, "Plug-in Export Module"},
    {4097 + 2 * 19, "Plug-in Filter Module"},
    {4097 + 2 * 20, "Plug-in Module"},
    {4097 + 2 * 21, "Plug-in Effect"},
    {4097 + 2 * 22, "Photoshop-format Document"},
    {4097 + 2 * 23, "Portfolio Library"},
    {4097 + 2 * 24, "Palette Settings"},
    {4097 + 2 * 25, "Frame Stack"},
    {4097 + 2 * 26, "Gradient Library"},
    {4097 + 2 * 27, "Weave Library"},
    {4097 + 2 * 28, "Lighting Library"},
    {4097 + 2 * 29, "Image Filter"},
    {4097 + 2 * 30, "AVI Movie"},
    {4097 + 2 * 31, "JPEG Image"},
    {4097 + 2 * 32, "Script Library"},
    {4097 + 2 * 33, "Pyramid Image"},
    {4097 + 2 * 34, "Art Material File"},
    {4097 + 2 * 35, "Pattern Library"},
    {4097 + 2 * 36, "Nozzle File"},
    {4097 + 2 * 37, "Resource File"},
    {4097 + 2 * 38, "Illustrator File"},
    {4097 + 2 * 39, "Art Preset File"},
    {4097 + 2 * 40, "Palette File"},
    {4097 + 2 * 41, "HTML Page"},
    {4097 + 2 * 42, "QuickTime Movie"},
    {4097 + 2 * 43, "Colour Profile"},
    {4097 + 2 * 44, "Colour Profile (ICP)"},
    {4097 + 2 * 45, "Colour Profile (ICM)"},
    {4097 + 2 * 46, "Colour Conversion Table"},
    {4097 + 2 * 47, "Mixer Pad"},
    {4097 + 2 * 48, "Mixer Script"},
    {4097 + 2 * 49, "Preset File"},
    {4097 + 2 * 50, "Colour Picker Set"},
    {4097 + 2 * 51, "QVF Image"},
};

} // namespace

// The header's constant is compiled into the library here, so the result tells which interface the
// library was built with, whatever header the loader was built from.
extern "C" GESSARY_INTL_EXPORT int32_t gessary_intl_version() {
    return gessary_intl_interface_version;
}

// Goes through the table from its start and returns the text of the first row whose id matches.
// 4101 (4097 + 2 x 2) gives "PICT Picture", while 4102 lies between two file types and gives null.
extern "C" GESSARY_INTL_EXPORT const char* gessary_intl_string(uint32_t id) {
    for (const string_entry& e : g_strings)
        if (e.id == id) return e.text;
    return nullptr;
}
