// The common controls: list view, tool bar and status bar.
#pragma once

#include "platform/comctrls/ListView.h"
