// The data-access classes: datasets, fields, data sources and data links, and the
// datasets of the platform (in memory, SQLite and PostgreSQL).
#pragma once

#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "platform/db/datasets/MemDataSet.h"
#include "platform/db/datasets/PgQuery.h"
#include "platform/db/datasets/SQLiteQuery.h"
