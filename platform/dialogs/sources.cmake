set(VESK_AREA_SOURCES Dialogs.cpp)
