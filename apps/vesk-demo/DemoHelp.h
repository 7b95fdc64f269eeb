// The demo's command line help.
#pragma once

#include <cstdio>

namespace vesk::demo {

// The usage lines, also shown after a wrong argument.
extern const char* const kUsage;

// Everything --help says: usage, options, where the sample is kept, what to try.
void PrintHelp(std::FILE* To);

}  // namespace vesk::demo
