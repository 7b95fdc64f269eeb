// The demo's status line: one line of text along the bottom of the form that says whether the
// result on screen can be edited and, when it cannot, why not.
#pragma once

#include "platform/Platform.h"
#include "platform/db/datasets/SQLiteQuery.h"
#include "runtime/VeskDBGrids.h"

namespace vesk::demo {

class TDemoStatusLine : public TCustomControl {
public:
    explicit TDemoStatusLine(TComponent* AOwner);
    const String& GetText() const { return FText; }
    void SetText(const String& Value);

protected:
    void Paint() override;

private:
    String FText;
};

// What the status line says about Query shown in Grid: how to edit it, or why it cannot be.
String EditingStatus(TSQLiteQuery* Query, TVeskDBGrid* Grid);

// Puts a status line at the bottom of Form and keeps it up to date whenever Source's dataset
// opens, closes or changes state (a handler already there keeps running first).
TDemoStatusLine* AttachStatusLine(TForm* Form, TDataSource* Source, TSQLiteQuery* Query, TVeskDBGrid* Grid);

}  // namespace vesk::demo
