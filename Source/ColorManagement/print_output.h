#pragma once
// Printing documents: the page set-up kept for a print request and the printing of the current document.
#include <cstdint>

// Opens the printing layer and, with show, the page set-up dialog. 0 when printing may go on; 88 (after
// error 88) when there is no printing layer to open.
int16_t print_page_setup(bool show);
// Prints the current document with the kept set-up; first tells whether it begins a print request.
// Without a printing layer nothing is printed.
void print_document(bool first);
