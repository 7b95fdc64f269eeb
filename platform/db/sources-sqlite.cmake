# The SQLite dataset and the SQL lexer (which asks SQLite for its keywords) compile on their own:
# the only platform sources that link SQLite.
set(VESK_AREA_SOURCES SqlLexer.cpp datasets/SQLiteQuery.cpp)
set(VESK_AREA_LINKS SQLite::SQLite3)
