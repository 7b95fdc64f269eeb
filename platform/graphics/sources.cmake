set(VESK_AREA_SOURCES Colors.cpp GraphicsObjects.cpp Region.cpp RasterImage.cpp DeviceContext.cpp Canvas.cpp
    GdiUtils.cpp Bitmap.cpp ImgList.cpp GraphicsProps.cpp)
