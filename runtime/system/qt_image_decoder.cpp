// GIF and BMP through Qt's image readers (no window system needed).

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>

#include "runtime/system/picture_decoders.h"

namespace rt::detail {
namespace {

// The toolkit refuses, on its own, images of more than an allocation limit of its own (a
// quarter of a gigabyte), and says so as a damaged file. The program's limit is the one that
// counts: the toolkit's is raised to let through every picture within it.
void allowPicturesUpToTheLimit() {
    constexpr std::int64_t kBytesPerPixelMost = 8;  // 64-bit colour
    constexpr int kMegabytes =
        static_cast<int>(kMaxPicturePixels * kBytesPerPixelMost / (1024 * 1024)) + 1;
    static const bool raised = [] {
        if (QImageReader::allocationLimit() != 0 && QImageReader::allocationLimit() < kMegabytes)
            QImageReader::setAllocationLimit(kMegabytes);
        return true;
    }();
    (void)raised;
}

// The toolkit's picture readers (its objects, made once per process) belong to the thread
// that first asks for them. Asked first on a program thread, they outlive that thread's data
// in the toolkit and the process crashes as it exits; so they are made here, on the main
// thread, as the program loads.
const bool readersMadeOnTheMainThread = [] {
    for (const char* format : {"gif", "bmp"}) {
        QBuffer nothing;
        nothing.open(QIODevice::ReadOnly);
        QImageReader reader(&nothing, format);
        (void)reader.canRead();
    }
    return true;
}();

// The decoded image's pixels into the picture, a band of lines at a time, so that no second
// whole image in the picture's format is made beside the two.
void copyPixels(const QImage& image, Picture& picture) {
    constexpr int kBandLines = 64;
    for (int top = 0; top < picture.height; top += kBandLines) {
        const int lines = std::min(kBandLines, picture.height - top);
        const QImage band =
            image.format() == QImage::Format_ARGB32
                ? image
                : image.copy(0, top, picture.width, lines).convertToFormat(QImage::Format_ARGB32);
        const int first = image.format() == QImage::Format_ARGB32 ? top : 0;
        for (int y = 0; y < lines; ++y) {
            const auto* line =
                reinterpret_cast<const std::uint32_t*>(band.constScanLine(first + y));
            std::copy(line, line + picture.width,
                      &picture.pixels[static_cast<std::size_t>(top + y) * picture.width]);
        }
    }
}

}  // namespace

PictureResult decodeWithQt(std::span<const std::uint8_t> bytes, const char* format) {
    PictureResult result;
    allowPicturesUpToTheLimit();
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<qsizetype>(bytes.size()));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (size.isValid() &&
        static_cast<std::int64_t>(size.width()) * size.height() > kMaxPicturePixels) {
        result.error = std::string(format) + ": picture too large";
        return result;
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        result.error = std::string(format) + ": " + reader.errorString().toStdString();
        return result;
    }
    if (static_cast<std::int64_t>(image.width()) * image.height() > kMaxPicturePixels) {
        result.error = std::string(format) + ": picture too large";
        return result;
    }
    Picture& picture = result.picture;
    picture.width = image.width();
    picture.height = image.height();
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    copyPixels(image, picture);
    return result;
}

}  // namespace rt::detail
