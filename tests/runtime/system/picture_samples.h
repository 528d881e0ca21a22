#pragma once
// Sample pictures made in the test: JPEGs through libjpeg's compressor, BMP through QImage,
// GIF and PCX written byte by byte.

#include <cstdint>
#include <string>
#include <vector>

namespace samples {

using Bytes = std::vector<std::uint8_t>;

// The bytes as text, to compare with a picture stored in a record.
inline std::string asText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

enum class JpegKind { Rgb, Grey, Progressive, CmykAdobe, CmykPlain };

// A 16 x 8 picture: left half red, right half blue (grey: black and white halves).
Bytes jpeg(JpegKind kind);
// 4 x 2: the top row red, the bottom row blue.
Bytes bmp();
Bytes gif();
Bytes pcx1();        // black and white: the top row white, the bottom row black
Bytes pcx4Planes();  // 16 colours in four planes of one bit, the header's palette
Bytes pcx4Packed();  // 16 colours, one plane of four bits
Bytes pcx8();        // paletted
Bytes pcx24();       // three planes

// Damaged pictures made from the samples above.
// The JPEG's first scan cut in the middle of its data, an end marker added.
Bytes cutInItsFirstScan(const Bytes& jpeg);
// The JPEG's frame header says width x height, whatever its data holds.
Bytes claiming(Bytes jpeg, unsigned width, unsigned height);
// A PCX header asking for `planes` (1 or 3) x `bytesPerLine` x `lines`, one pixel wide, over
// the few bytes of data of pcx8() or pcx24().
Bytes pcxClaiming(unsigned planes, unsigned bytesPerLine, unsigned lines);

// A grey progressive JPEG of 16 x 8 in `scans` valid scans (3 to 128): the DC coefficients
// in two, then each AC coefficient in a scan of its own, then refined one by one.
Bytes jpegInScans(int scans);
// The same progression of a mid grey picture of width x height, made without compressing
// its pixels.
Bytes greyJpegInScans(int scans, unsigned width, unsigned height);
// A grey JPEG of width x height, its left half black and its right half white.
Bytes greyJpeg(unsigned width, unsigned height, bool progressive);
// The JPEG with comment segments of `bytes` in all after its start marker: a file that size.
Bytes withComments(Bytes jpeg, std::size_t bytes);
// gif() on a logical screen of width x height, its image `top` lines down.
Bytes gifOnScreen(unsigned width, unsigned height, unsigned top = 0);
// A run-length encoded BMP (8 or 4 bits) of width x height whose data is the end mark.
Bytes bmpRleEndingAtOnce(unsigned width, unsigned height, bool fourBits);
// A run-length encoded 8-bit BMP of width x height whose data fills every line with runs of
// 255 pixels: a small file of a large picture.
Bytes bmpRleFilled(unsigned width, unsigned height);

}  // namespace samples
