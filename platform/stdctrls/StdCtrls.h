// The standard controls: labels, buttons, check boxes, radio buttons, group boxes, list boxes
// and check list boxes.
#pragma once

#include "platform/controls/AccelChar.h"
#include "platform/stdctrls/Button.h"
#include "platform/stdctrls/CheckLst.h"
#include "platform/stdctrls/ComboBox.h"
#include "platform/stdctrls/Edit.h"
#include "platform/stdctrls/GroupBox.h"
#include "platform/stdctrls/Label.h"
#include "platform/stdctrls/ListBox.h"
#include "platform/stdctrls/StdCtrlsEnums.h"
