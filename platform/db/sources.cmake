set(VESK_AREA_SOURCES FieldDefs.cpp Fields.cpp DataSet.cpp DataSource.cpp Params.cpp SqlLexer.cpp datasets/MemDataSet.cpp datasets/SQLiteQuery.cpp)
