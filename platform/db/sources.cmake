set(VESK_AREA_SOURCES FieldDefs.cpp Fields.cpp DataSet.cpp DataSource.cpp datasets/MemDataSet.cpp)
