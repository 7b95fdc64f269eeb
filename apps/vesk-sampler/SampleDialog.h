// A dialog built from its form resource, with every standard control, for trying the dialog
// behaviour (tab walk, accelerators, Enter and Esc, dragging items) in a real window.
#pragma once

namespace sampler {

// Shows the dialog modally (or, with a file name, renders it offscreen into that PNG) and prints
// what it ended with; answers the exit code.
int RunSampleDialog(const char* screenshot);

}  // namespace sampler
