set(VESK_AREA_SOURCES FieldDefs.cpp Fields.cpp DataSet.cpp DataSource.cpp Params.cpp datasets/KeyedDataSet.cpp datasets/MemDataSet.cpp)
