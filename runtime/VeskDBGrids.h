// Everything a program needs to use the data-aware grid.
#pragma once

#include "runtime/columns/GridImport.h"
#include "runtime/columns/OrderSql.h"
#include "runtime/columns/VeskColumn.h"
#include "runtime/grid/GridExport.h"
#include "runtime/grid/VeskBookmarkList.h"
#include "runtime/grid/VeskCustomDBGrid.h"
#include "runtime/grid/VeskDBGridTypes.h"
#include "runtime/input/DBGridInplaceEdit.h"
#include "runtime/render/DrawRoutines.h"
#include "runtime/render/VeskGridStyle.h"
