set(VESK_AREA_SOURCES Alignment.cpp Persistent.cpp Component.cpp Collection.cpp Strings.cpp Streams.cpp TypInfo.cpp TextCodec.cpp Filer.cpp FormText.cpp FormResources.cpp Actions.cpp)
