// The standard controls on one form, for trying them in a real window.
#pragma once

namespace sampler {

// Shows the page (or, with a file name, renders it offscreen into that PNG); answers the exit code.
int RunControlsPage(const char* screenshot);

}  // namespace sampler
