# The SQLite dataset compiles on its own: the only platform source that links SQLite.
set(VESK_AREA_SOURCES datasets/SQLiteQuery.cpp)
set(VESK_AREA_LINKS SQLite::SQLite3)
