set(VESK_AREA_SOURCES DesignIntf.cpp DesignEditors.cpp DesignWindows.cpp FormDesigner.cpp DesignPackages.cpp)
