#pragma once
// The resource compiler's reader: turns the text of a resource source (syntax in Resources/README.md) into
// the resources of one resource file.
#include <string>

#include "Platform/DAR32_14/dar_resource_format.h"

// True when the whole text was understood; otherwise error holds "line N: what" and image is untouched.
bool compile_resource_source(const std::string& text, ResourceImage& image, std::string& error);
