/*
 * Defines the shared hook table, zero-initialised so that its entries start null.
 */
#include "FileFormats/native_format.h"

native_resource_hooks native_document_hooks{};
