set(VESK_AREA_SOURCES Persistent.cpp Component.cpp Collection.cpp Strings.cpp Streams.cpp TypInfo.cpp TextCodec.cpp Filer.cpp FormText.cpp)
