# The PostgreSQL dataset compiles on its own: the only platform source that links libpq.
set(VESK_AREA_SOURCES datasets/PgQuery.cpp)
set(VESK_AREA_LINKS PkgConfig::LIBPQ)
