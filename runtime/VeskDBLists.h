// The column chooser: TVeskDBColumnsDialog and its form.
#pragma once

#include "runtime/lists/VeskDBColumnsDialog.h"
#include "runtime/lists/VeskDBColumnsForm.h"
