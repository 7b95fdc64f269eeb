// Panels and splitters.
#pragma once

#include "platform/extctrls/Panel.h"
#include "platform/extctrls/Splitter.h"
