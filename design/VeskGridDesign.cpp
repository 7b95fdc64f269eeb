// The package's entry: the grid's registrations first, then the column chooser's.
#include "design/VeskDBGridsReg.h"
#include "design/VeskDBListsReg.h"
#include "platform/design/DesignPackages.h"

VESK_DESIGN_PACKAGE {
    vesk::VeskDBGridsReg::Register();
    vesk::VeskDBListsReg::Register();
}
