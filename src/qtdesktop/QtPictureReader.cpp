#include "qtdesktop/QtPictureReader.h"

#include <QImage>
#include <QImageReader>

namespace platform {
namespace {
// Pictures are read only as item pictures, 32 pixels square and shown cut to that. One far larger is
// refused by the size its header gives, before seconds and memory go into decoding it.
constexpr int MAX_SIDE = 1024;
}  // namespace

std::optional<Picture> QtPictureReader::Read(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > MAX_SIDE || size.height() > MAX_SIDE)) return std::nullopt;
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    image = image.convertToFormat(QImage::Format_RGB32);
    Picture picture = Picture::Filled(image.width(), image.height(), 0);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) picture.Set(x, y, line[x] & 0xFFFFFF);
    }
    return picture;
}

}  // namespace platform
