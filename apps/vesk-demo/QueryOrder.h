// Reading a query's own ORDER BY clause back into the grid's sort markers.
#pragma once

#include "platform/classes/Strings.h"
#include "runtime/VeskDBGrids.h"

namespace vesk::demo {

// The grid's order text for the ORDER BY clause of SQL: each item that is a column name
// (qualified or quoted names give their last part), with DESC where the clause has it. Items
// the grid cannot show, such as expressions or column numbers, end the list there, since the
// items after them no longer say the order of the rows.
String OrderFieldsFromSql(const TStrings* SQL);

// Shows the query's own order in Grid's markers without asking for a new sort.
void ShowQueryOrder(TVeskDBGrid* Grid, const TStrings* SQL);

}  // namespace vesk::demo
