set(VESK_AREA_SOURCES QtFileDialog.cpp)
