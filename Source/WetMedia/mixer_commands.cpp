/*
 * Holds the plug-in layer command, whose body is empty, so calling it changes nothing.
 */
#include "WetMedia/mixer_commands.h"

void revert_plugin_layer() {}
