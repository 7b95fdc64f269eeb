set(VESK_AREA_SOURCES datasets/KeyedDataSet.cpp datasets/PgQuery.cpp)
