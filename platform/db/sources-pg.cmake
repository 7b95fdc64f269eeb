# The PostgreSQL dataset compiles on its own: the only platform sources that see the client
# library's header. The library itself is loaded when a query first connects (PgClient.cpp), so
# that programs which never talk to a server do not load it.
set(VESK_AREA_SOURCES datasets/PgQuery.cpp datasets/PgClient.cpp)
set(VESK_AREA_LINKS VeskLibpqHeaders)
