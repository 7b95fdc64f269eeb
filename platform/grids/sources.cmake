set(VESK_AREA_SOURCES CustomGrid.cpp DrawGrid.cpp GridAxis.cpp GridInput.cpp GridPaint.cpp InplaceEdit.cpp)
