// Everything a program needs from the platform layer.
#pragma once

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ResStrings.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/Set.h"
#include "platform/rtl/SysLocale.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Types.h"
#include "platform/rtl/Variant.h"
#include "platform/classes/Classes.h"
#include "platform/db/DB.h"
