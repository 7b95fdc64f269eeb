// The run-time components the designer offers without any package.
#include "apps/vesk-designer/StandardPalette.h"

#include "platform/db/DataSource.h"
#include "platform/db/datasets/PgQuery.h"
#include "platform/db/datasets/SQLiteQuery.h"
#include "platform/design/DesignIntf.h"
#include "platform/extctrls/ExtCtrls.h"
#include "platform/grids/Grids.h"
#include "platform/stdctrls/StdCtrls.h"
#include "runtime/VeskDBGrids.h"

namespace vesk {

void RegisterStandardPalette() {
    RegisterComponents("Standard", {TLabel::StaticClass(), TButton::StaticClass(), TCheckBox::StaticClass(),
                                    TRadioButton::StaticClass(), TGroupBox::StaticClass(), TPanel::StaticClass(),
                                    TListBox::StaticClass(), TCheckListBox::StaticClass()});
    RegisterComponents("Additional", {TStringGrid::StaticClass(), TDrawGrid::StaticClass()});
    RegisterComponents("Data Access", {TDataSource::StaticClass(), TSQLiteQuery::StaticClass(), TPgQuery::StaticClass()});
    RegisterComponents("Data Controls", {TVeskDBGrid::StaticClass()});
}

}  // namespace vesk
