set(VESK_AREA_SOURCES SysUtils.cpp DateTime.cpp Variant.cpp SysLocale.cpp)
