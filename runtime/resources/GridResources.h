#pragma once
// The grid's built-in bitmap resources (indicators, sort markers, check boxes), compiled into
// the library as the bytes of their BMP files.

#include "platform/rtl/Types.h"

#include <cstddef>

namespace vesk {

struct TResourceData {
    const unsigned char* Data;  // the whole file, BITMAPFILEHEADER first
    size_t Size;
};

// The resource of that name (VESKDBINDICATORS, VESKDBMARKERS, VESKDBCHECKBOXES, and the design
// package's VESKDBCOLUMNSEDITOR; any case),
// or {nullptr, 0} when there is none.
TResourceData FindGridResource(const String& name);

namespace detail {
struct TEmbeddedResource {
    const char* Name;
    TResourceData Resource;
};
// Defined in the source that the build generates from the resource files.
extern const TEmbeddedResource EmbeddedGridResources[];
extern const size_t EmbeddedGridResourceCount;
} // namespace detail

} // namespace vesk
