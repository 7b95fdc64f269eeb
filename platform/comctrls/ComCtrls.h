// The common controls: list view, tool bar and status bar.
#pragma once

#include "platform/comctrls/ListView.h"
#include "platform/comctrls/StatusBar.h"
#include "platform/comctrls/ToolBar.h"
