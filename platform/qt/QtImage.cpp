// Image files through Qt's BMP and PNG codecs.
#include <QBuffer>
#include <QByteArray>
#include <cstring>

#include "platform/graphics/GraphicsBackend.h"
#include "platform/qt/QtImage.h"

namespace vesk::backend {

bool DecodeImage(const void* data, size_t size, TRasterImage& out) {
    const auto* bytes = static_cast<const uchar*>(data);
    const char* format = nullptr;
    // The signature picks the codec, and the size is tested first so that short data is not read
    // past its end.
    if (size >= 8 && std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) == 0) format = "PNG";
    else if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') format = "BMP";
    if (!format || size > static_cast<size_t>(INT32_MAX)) return false;
    QImage img;
    if (!img.loadFromData(bytes, static_cast<int>(size), format)) return false;
    // Gives every source four bytes per pixel, which the row copy below relies on.
    img = img.convertToFormat(QImage::Format_ARGB32);
    TRasterImage result(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(result.Scanline(y), img.constScanLine(y), static_cast<size_t>(img.width()) * 4);
    // Assigned only once decoding has succeeded; a failure leaves the caller's image as it was.
    out = std::move(result);
    return true;
}

std::vector<uint8_t> EncodeImage(const TRasterImage& image, TImageFileFormat format) {
    if (image.Empty()) return {};
    QImage img = WrapImage(image);
    // Format_RGB32 ignores the alpha byte, so an image without real alpha is not saved as
    // transparent. A PNG with alpha skips this and keeps it.
    if (format == iffBMP || !image.HasAlpha()) img = img.convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!img.save(&buffer, format == iffBMP ? "BMP" : "PNG")) return {};
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace vesk::backend
