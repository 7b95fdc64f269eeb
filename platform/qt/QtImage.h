// Qt views of our raster images, for platform/qt code (showing a back buffer, codecs, text).
#pragma once

#include <QImage>

#include "platform/graphics/RasterImage.h"

namespace vesk {

// A QImage over the image's pixels, without copying; valid while the image keeps its size.
inline QImage WrapImage(TRasterImage& image) {
    return QImage(reinterpret_cast<uchar*>(image.Bits()), image.Width(), image.Height(), image.BytesPerLine(),
                  QImage::Format_ARGB32);
}
inline QImage WrapImage(const TRasterImage& image) {
    return QImage(reinterpret_cast<const uchar*>(image.Bits()), image.Width(), image.Height(), image.BytesPerLine(),
                  QImage::Format_ARGB32);
}

// The same over an image whose alpha means nothing (a window's back buffer).
inline QImage WrapOpaqueImage(const TRasterImage& image) {
    return QImage(reinterpret_cast<const uchar*>(image.Bits()), image.Width(), image.Height(), image.BytesPerLine(),
                  QImage::Format_RGB32);
}

}  // namespace vesk
