set(VESK_AREA_SOURCES QtLineEdit.cpp)
