/*
 * File name extensions are turned into four-character types by scanning one table from the top. A
 * type the table already holds is kept; otherwise the text after the last dot is upper-cased and
 * compared with both extension columns. The table is writable and handed out by pointer, so a
 * change made through that pointer affects later lookups.
 */
#include "AppShell/file_types.h"

#include <cstring>

#include "Platform/DAR32_14/dar_types.h"

namespace {

// Both scans stop at the entry with type 0, so it must stay last, and kFileTypeCount must change
// with the list.
file_type_entry g_table[kFileTypeCount + 1] = {
    {four_cc("RIFF"), "RIF", "RIFF", "", {}},   {four_cc("TIFF"), "TIF", "TIFF", "", {}},
    {four_cc("PICT"), "PCT", "", "", {}},       {four_cc("PCX "), "PCX", "", "", {}},
    {four_cc("BMP "), "BMP", "", "", {}},       {four_cc("TPIC"), "TGA", "", "", {}},
    {four_cc("GIFf"), "GIF", "", "", {}},       {four_cc("FSPB"), "BRS", "", "", {}},
    {four_cc("FSPF"), "FRS", "", "", {}},       {four_cc("FSPP"), "PAP", "", "", {}},
    {four_cc("EPSF"), "EPS", "EPSF", "", {}},   {four_cc("FSSE"), "SSK", "", "", {}},
    {four_cc("LWFN"), "PFB", "", "", {}},       {four_cc("FSST"), "SET", "", "", {}},
    {four_cc("FSBL"), "BLK", "", "", {}},       {four_cc("TEXT"), "TXT", "", "", {}},
    {four_cc("EPSI"), "EPI", "", "", {}},       {four_cc("8BAM"), "8BA", "", "", {}},
    {four_cc("8BEM"), "8BE", "", "", {}},       {four_cc("8BFM"), "8BF", "", "", {}},
    {four_cc("8BPI"), "8BP", "", "", {}},       {four_cc("8EFF"), "EFF", "", "", {}},
    {four_cc("8BPS"), "PSD", "", "", {}},       {four_cc("PICD"), "POR", "", "", {}},
    {four_cc("PCST"), "PCS", "", "", {}},       {four_cc("FSFS"), "FRM", "", "", {}},
    {four_cc("FSGZ"), "GRD", "", "", {}},       {four_cc("FSWZ"), "WEV", "", "", {}},
    {four_cc("FSLZ"), "LIT", "", "", {}},       {four_cc("FSIZ"), "IFC", "", "", {}},
    {four_cc("AVI "), "AVI", "", "", {}},       {four_cc("JPEG"), "JPG", "JPEG", "", {}},
    {four_cc("P4SD"), "SSD", "", "", {}},       {four_cc("PYRA"), "PYR", "", "", {}},
    {four_cc("ARTF"), "ART", "", "", {}},       {four_cc("PATL"), "PTL", "", "", {}},
    {four_cc("NOZL"), "NZL", "", "", {}},       {four_cc("rsrc"), "RSR", "", "", {}},
    {four_cc("ART5"), "AI", "", "", {}},        {four_cc("ARPI"), "ARP", "", "", {}},
    {four_cc("PALF"), "PAL", "", "", {}},       {four_cc("HTML"), "HTM", "HTML", "", {}},
    {four_cc("MooV"), "MOV", "", "", {}},       {four_cc("prof"), "ICC", "", "", {}},
    {four_cc("prf2"), "ICP", "", "", {}},       {four_cc("prf3"), "ICM", "", "", {}},
    {four_cc("prf4"), "CC", "", "", {}},        {four_cc("MSWT"), "MSW", "", "", {}},
    {four_cc("SCRT"), "MXS", "", "", {}},       {four_cc("PPRE"), "PRE", "", "", {}},
    {four_cc("CPKS"), "PKS", "", "", {}},       {four_cc("QVF "), "QVFIMAGE", "QVF", "", {}},
    {0, "", "", "", {}},
};

} // namespace

file_type_entry* file_type_table() { return g_table; }

// When no extension matches, *type keeps the value it came in with.
void find_file_type_entry(const unsigned char* name, uint32_t* type) {
    for (const file_type_entry* e = g_table; e->type != 0; ++e)
        if (e->type == *type) return;

    // The extension is what follows the last dot: one to five characters, with something before the dot.
    int length = name[0];
    int dot = -1;
    for (int i = length; i >= 1; --i) {
        if (name[i] == '.') {
            dot = i;
            break;
        }
    }
    // Positions count from 1, so ".TIF" has its dot at 1 and is refused, as is a name without a
    // dot (-1).
    if (dot < 2) return;
    int extension_length = length - dot;
    // "A.JPEG" has length 6 and its dot at 2, which gives 4; a name ending in its dot gives 0. The
    // limit of 5 leaves the last byte of the buffer as the terminator strcmp needs.
    if (extension_length < 1 || extension_length > 5) return;
    char extension[6] = {};
    for (int i = 0; i < extension_length; ++i) {
        char c = static_cast<char>(name[dot + 1 + i]);
        // Only the letters a to z are folded; the table's extensions are upper-case, so "tif" has
        // to become "TIF" to match.
        extension[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    for (const file_type_entry* e = g_table; e->type != 0; ++e) {
        if (std::strcmp(e->extension, extension) == 0 ||
            (e->second_extension[0] != 0 && std::strcmp(e->second_extension, extension) == 0)) {
            *type = e->type;
            return;
        }
    }
}
