#include "runtime/resources/GridResources.h"

#include "platform/rtl/SysUtils.h"

namespace vesk {

TResourceData FindGridResource(const String& name) {
    // A few entries: a linear search is all it takes.
    for (size_t i = 0; i < detail::EmbeddedGridResourceCount; ++i) {
        const detail::TEmbeddedResource& entry = detail::EmbeddedGridResources[i];
        if (SameText(name, entry.Name)) return entry.Resource;
    }
    return {nullptr, 0};
}

} // namespace vesk
