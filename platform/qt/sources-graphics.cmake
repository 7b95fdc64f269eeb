set(VESK_AREA_SOURCES QtApp.cpp QtFonts.cpp QtImage.cpp)
