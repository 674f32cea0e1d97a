/*
 * build_font_menu has an empty body here, so calling it changes nothing.
 */
#include "Text/text_idle.h"

void build_font_menu() {}
