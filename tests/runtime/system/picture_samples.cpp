/*
 * Builds the sample pictures for the picture decoder tests as byte vectors: JPEGs through
 * libjpeg's in-memory compressor, a BMP through QImage, and GIF, PCX and run-length BMP by writing
 * each header field and data byte. The damaging helpers take a finished sample and rewrite it.
 * cutInItsFirstScan and claiming find JPEG segments by scanning for their markers, while
 * pcxClaiming and gifOnScreen overwrite fixed header offsets of pcx8, pcx24 or gif. The
 * progressive JPEGs share one scan script from progression, with startGrey called before
 * compression and finish after it.
 */
#include "tests/runtime/system/picture_samples.h"

#include <algorithm>

#include <QBuffer>
#include <QImage>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace samples {

Bytes jpeg(JpegKind kind) {
    constexpr int width = 16, height = 8;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest has libjpeg allocate and grow buffer itself and set size when compression
    // finishes; the bytes are copied out before the buffer is freed.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    const bool cmyk = kind == JpegKind::CmykAdobe || kind == JpegKind::CmykPlain;
    // Grey takes one sample a pixel, the CMYK kinds four, and RGB and progressive three; the line
    // buffer below is sized from this.
    info.input_components = kind == JpegKind::Grey ? 1 : cmyk ? 4 : 3;
    info.in_color_space = kind == JpegKind::Grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    // Quality 100 with baseline tables, the least loss libjpeg's quality scale offers.
    jpeg_set_quality(&info, 100, TRUE);
    if (cmyk) {
        // jpeg_set_colorspace turns the Adobe marker on for CMYK, so whether it is written is
        // decided only after this call.
        jpeg_set_colorspace(&info, JCS_CMYK);
        info.write_Adobe_marker = kind == JpegKind::CmykAdobe;
    }
    // Progressive uses libjpeg's own scan script, and its pixels are Rgb's through the default
    // case.
    if (kind == JpegKind::Progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> line(static_cast<std::size_t>(width) * info.input_components);
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &line[static_cast<std::size_t>(x) * info.input_components];
            const bool left = x < width / 2;
            switch (kind) {
                case JpegKind::Grey:
                    p[0] = left ? 0 : 255;
                    break;
                case JpegKind::CmykAdobe:  // Adobe stores 255 for no ink
                    // With 255 meaning no ink, the left half is C 255, M 0, Y 0, K 255: full
                    // magenta and yellow, red. The right half is C 0, M 0, Y 255: full cyan and
                    // magenta, blue.
                    p[0] = left ? 255 : 0, p[1] = left ? 0 : 0, p[2] = left ? 0 : 255, p[3] = 255;
                    break;
                case JpegKind::CmykPlain:  // 0 for no ink
                    // These are the Adobe values inverted: the left half has full M and Y (red),
                    // and the right half has full C and M (blue).
                    p[0] = left ? 0 : 255, p[1] = 255, p[2] = left ? 255 : 0, p[3] = 0;
                    break;
                default:
                    p[0] = left ? 255 : 0, p[1] = 0, p[2] = left ? 0 : 255;
            }
        }
        // Every row is the same, so line is refilled identically on each pass and written one row
        // at a time.
        JSAMPROW row = line.data();
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    Bytes result(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return result;
}

Bytes bmp() {
    QImage image(4, 2, QImage::Format_RGB32);
    for (int x = 0; x < 4; ++x) {
        image.setPixel(x, 0, qRgb(255, 0, 0));
        image.setPixel(x, 1, qRgb(0, 0, 255));
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return Bytes(buffer.data().begin(), buffer.data().end());
}

// Qt writes no GIF, so this one is put together by hand: two colours, and a clear code
// before every two pixels keeps every LZW code 3 bits wide.
Bytes gif() {
    // The 13-byte header has the signature, then screen width 4 and height 2, little-endian at
    // bytes 6 to 9 (gifOnScreen rewrites them). Then comes 0x80 for a global table of two colours,
    // and background index and aspect 0.
    Bytes out = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 2, 0, 0x80, 0, 0};
    const Bytes palette = {255, 0, 0, 0, 0, 255};  // colour 0 red, colour 1 blue
    out.insert(out.end(), palette.begin(), palette.end());
    // The image descriptor starts at offset 19: separator 0x2C, left and top 0 (top at bytes 22
    // and 23), then size 4 x 2, with no local table and no interlace.
    const Bytes descriptor = {0x2C, 0, 0, 0, 0, 4, 0, 2, 0, 0};
    out.insert(out.end(), descriptor.begin(), descriptor.end());
    out.push_back(2);  // minimum code size
    const int pixels[] = {0, 0, 0, 0, 1, 1, 1, 1};
    std::vector<int> codes;
    for (int i = 0; i < 8; i += 2)
        codes.insert(codes.end(), {4, pixels[i], pixels[i + 1]});
    // With the end code there are 13 codes of 3 bits, 39 bits in all.
    codes.push_back(5);
    Bytes data;
    unsigned bits = 0, count = 0;
    for (int code : codes) {
        // Codes are packed lowest bit first, each above the bits already waiting, and a byte goes
        // out as soon as eight are held. The 39 bits give four whole bytes plus 7 bits, which are
        // flushed as a fifth byte below.
        bits |= static_cast<unsigned>(code) << count;
        count += 3;
        while (count >= 8)
            data.push_back(bits & 0xFF), bits >>= 8, count -= 8;
    }
    if (count > 0) data.push_back(bits & 0xFF);
    // A single data sub-block with length byte 5; its first byte lands at offset 13 + 6 + 10 + 1 +
    // 1 = 31.
    out.push_back(static_cast<std::uint8_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    out.push_back(0);     // no more blocks
    out.push_back(0x3B);  // trailer
    return out;
}

namespace {

// A 128-byte header: 0x0A, version 5, encoding 1 for run-length data, bits per pixel at byte 3,
// planes at 65 and bytes per plane line at 66, with the rest zero. pcxClaiming writes the high
// byte of bytes per line at 67.
Bytes pcxHeader(int planes, int bytesPerLine, int bitsPerPixel = 8) {
    Bytes header(128, 0);
    header[0] = 0x0A, header[1] = 5, header[2] = 1;
    header[3] = static_cast<std::uint8_t>(bitsPerPixel);
    header[8] = 3, header[10] = 1;  // window 0..3 x 0..1
    header[65] = static_cast<std::uint8_t>(planes);
    header[66] = static_cast<std::uint8_t>(bytesPerLine);
    return header;
}

// The header's 16-colour palette: index 1 red, index 4 blue.
void headerPalette(Bytes& header) {
    header[16 + 3] = 255;
    // Entries are three bytes each from offset 16, so index 4's blue is at 16 + 4 * 3 + 2.
    header[16 + 12 + 2] = 255;
}

}  // namespace

Bytes pcx1() {
    Bytes out = pcxHeader(1, 2, 1);
    // Row 0 white (bits 1), row 1 black; 0xF0 must be written as a run.
    const Bytes data = {0xC1, 0xF0, 0x00, 0xC2, 0x00};
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes pcx4Planes() {
    Bytes out = pcxHeader(4, 2, 1);
    headerPalette(out);
    // Row 0 index 1 (plane 0 set), row 1 index 4 (plane 2 set); each plane 2 bytes a line.
    const Bytes data = {0xC1, 0xF0, 0xC7, 0x00, 0xC4, 0x00, 0xC1, 0xF0, 0xC3, 0x00};
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes pcx4Packed() {
    Bytes out = pcxHeader(1, 2, 4);
    headerPalette(out);
    // Bytes below 0xC0 stand as literals, so 0x11 is two pixels of index 1.
    const Bytes data = {0x11, 0x11, 0x44, 0x44};  // two pixels a byte
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes pcx8() {
    Bytes out = pcxHeader(1, 4);
    // Row 0: a run of four index 1; row 1: index 2 twice as a run, then two literals.
    const Bytes data = {0xC4, 1, 0xC2, 2, 2, 2};
    out.insert(out.end(), data.begin(), data.end());
    // 12 marks the 256-colour palette of 768 bytes, three per colour, at the end of the file.
    // Cutting the last 769 bytes removes both the marker and the palette.
    out.push_back(12);
    Bytes palette(768, 0);
    palette[3] = 255;      // index 1 red
    palette[6 + 2] = 255;  // index 2 blue
    out.insert(out.end(), palette.begin(), palette.end());
    return out;
}

Bytes pcx24() {
    Bytes out = pcxHeader(3, 4);
    // Row 0 red (R plane 255, G 0, B 0), row 1 blue; 0xC0 and above must be written as runs.
    const Bytes data = {0xC4, 255, 0xC4, 0, 0xC4, 0, 0xC4, 0, 0xC4, 0, 0xC4, 255};
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

namespace {

// The offset of the first byte after the segment of `marker` (FF marker, length, body); the
// end of the file when it has none.
std::size_t afterSegment(const Bytes& jpeg, std::uint8_t marker) {
    // Starts after the two-byte start marker and takes the first FF followed by the marker byte.
    // The big-endian length counts itself and the body, so a length of 12 found at offset 20 gives
    // 34.
    for (std::size_t at = 2; at + 3 < jpeg.size(); ++at) {
        if (jpeg[at] == 0xFF && jpeg[at + 1] == marker)
            return at + 2 + (static_cast<std::size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3]);
    }
    return jpeg.size();
}

}  // namespace

Bytes cutInItsFirstScan(const Bytes& jpeg) {
    const std::size_t start = afterSegment(jpeg, 0xDA);
    std::size_t end = start;
    // Entropy data ends at the first FF not followed by 00, since FF 00 stands for a data byte.
    // With no later marker, end stops one short of the last byte.
    while (end + 1 < jpeg.size() && !(jpeg[end] == 0xFF && jpeg[end + 1] != 0x00))
        ++end;
    // Keeps everything up to half the scan's data: 100 data bytes after the scan header leave 50.
    Bytes out(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(start + (end - start) / 2));
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

Bytes claiming(Bytes jpeg, unsigned width, unsigned height) {
    for (std::size_t at = 2; at + 8 < jpeg.size(); ++at) {
        // Only the first baseline (C0) or progressive (C2) frame header is changed. After FF, the
        // marker, two length bytes and the precision byte come height and then width, both
        // big-endian.
        if (jpeg[at] != 0xFF || (jpeg[at + 1] != 0xC0 && jpeg[at + 1] != 0xC2)) continue;
        jpeg[at + 5] = static_cast<std::uint8_t>(height >> 8);
        jpeg[at + 6] = static_cast<std::uint8_t>(height);
        jpeg[at + 7] = static_cast<std::uint8_t>(width >> 8);
        jpeg[at + 8] = static_cast<std::uint8_t>(width);
        break;
    }
    return jpeg;
}

Bytes pcxClaiming(unsigned planes, unsigned bytesPerLine, unsigned lines) {
    Bytes pcx = planes == 1 ? pcx8() : pcx24();
    // A window of x 0 to 0 gives one pixel, and ymax is lines - 1 stored little-endian. The data
    // stays the few bytes of pcx8 or pcx24, so 3 x 65535 x 65535 asks for about 12.9 GB.
    pcx[8] = 0, pcx[9] = 0;  // one pixel wide
    pcx[10] = static_cast<std::uint8_t>(lines - 1);
    pcx[11] = static_cast<std::uint8_t>((lines - 1) >> 8);
    pcx[65] = static_cast<std::uint8_t>(planes);
    pcx[66] = static_cast<std::uint8_t>(bytesPerLine);
    pcx[67] = static_cast<std::uint8_t>(bytesPerLine >> 8);
    return pcx;
}

namespace {

// The DC coefficients in two scans, then each AC coefficient in a scan of its own, then
// refined one by one, up to `scans` scans.
std::vector<jpeg_scan_info> progression(int scans) {
    std::vector<jpeg_scan_info> script;
    // Each scan covers component 0 alone, the only one a grey picture has. Ss to Se is the band of
    // coefficients; Ah and Al are the successive approximation bits.
    auto scan = [&](int ss, int se, int ah, int al) {
        jpeg_scan_info info{};
        info.comps_in_scan = 1;
        info.component_index[0] = 0;
        info.Ss = ss, info.Se = se, info.Ah = ah, info.Al = al;
        script.push_back(info);
    };
    // DC goes first without its lowest bit (Al 1), then is refined by that bit (Ah 1, Al 0).
    scan(0, 0, 0, 1);
    scan(0, 0, 1, 0);
    // Each coefficient alone first, the last scan taking what is left; then refinements.
    const int firsts = std::min(63, std::max(1, scans - 2));
    for (int k = 1; k <= firsts; ++k)
        scan(k, k == firsts ? 63 : k, 0, 1);
    // Each refinement repeats its first scan's band exactly and the loop stops once scans is
    // reached.
    for (int k = 1; static_cast<int>(script.size()) < scans && k <= firsts; ++k)
        scan(k, k == firsts ? 63 : k, 1, 0);
    return script;
}

// A compressor of a grey width x height picture in `script`, writing into buffer and size.
void startGrey(jpeg_compress_struct& info, jpeg_error_mgr& errors, unsigned width, unsigned height,
               std::vector<jpeg_scan_info>& script, unsigned char*& buffer, unsigned long& size) {
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    // jpeg_set_defaults clears any scan script, so the script is set after it. scan_info points
    // into script, which must stay alive and unresized until compression ends.
    info.scan_info = script.data();
    info.num_scans = static_cast<int>(script.size());
}

// The buffer jpeg_mem_dest allocated stays the caller's after the compressor is destroyed, so it
// is copied first and freed last.
Bytes finish(jpeg_compress_struct& info, unsigned char*& buffer, const unsigned long& size) {
    jpeg_finish_compress(&info);
    Bytes result(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return result;
}

}  // namespace

Bytes jpegInScans(int scans) {
    constexpr unsigned width = 16, height = 8;
    std::vector<jpeg_scan_info> script = progression(scans);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    startGrey(info, errors, width, height, script, buffer, size);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> line(width);
    while (info.next_scanline < info.image_height) {
        for (unsigned x = 0; x < width; ++x)
            line[x] = static_cast<unsigned char>(x * 16 + info.next_scanline);
        JSAMPROW row = line.data();
        jpeg_write_scanlines(&info, &row, 1);
    }
    return finish(info, buffer, size);
}

Bytes greyJpegInScans(int scans, unsigned width, unsigned height) {
    std::vector<jpeg_scan_info> script = progression(scans);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    startGrey(info, errors, width, height, script, buffer, size);
    // Coefficients all zero, written as they are: no pixels to transform.
    jvirt_barray_ptr coefficients[1] = {
        (*info.mem->request_virt_barray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, TRUE,
                                         (width + 7) / 8, (height + 7) / 8, 1)};
    // Writes the stored coefficients without any forward transform, so a large picture costs no
    // pixel work.
    jpeg_write_coefficients(&info, coefficients);
    return finish(info, buffer, size);
}

Bytes greyJpeg(unsigned width, unsigned height, bool progressive) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // One line serves every row: width / 2 zeros then 255s, so 8200 wide has 4100 black columns.
    std::vector<unsigned char> line(width, 0);
    std::fill(line.begin() + width / 2, line.end(), 255);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = line.data();
        jpeg_write_scanlines(&info, &row, 1);
    }
    return finish(info, buffer, size);
}

Bytes withComments(Bytes jpeg, std::size_t bytes) {
    Bytes comments;
    while (comments.size() < bytes) {
        // A segment's length counts its two length bytes, so bodies are capped at 60000 to fit 16
        // bits. 110000 gives bodies of 60000 and 49996, 110004 bytes with their four-byte heads.
        const std::size_t body = std::min<std::size_t>(60000, bytes - comments.size());
        const std::size_t length = body + 2;
        comments.insert(comments.end(), {0xFF, 0xFE, static_cast<std::uint8_t>(length >> 8),
                                         static_cast<std::uint8_t>(length)});
        comments.insert(comments.end(), body, ' ');
    }
    // The segments go right after the start marker, before every other segment.
    jpeg.insert(jpeg.begin() + 2, comments.begin(), comments.end());
    return jpeg;
}

Bytes gifOnScreen(unsigned width, unsigned height, unsigned top) {
    Bytes out = gif();
    out[6] = width & 0xFF, out[7] = (width >> 8) & 0xFF;
    out[8] = height & 0xFF, out[9] = (height >> 8) & 0xFF;
    // The descriptor starts at 19, after the 13-byte header and 6-byte palette; top follows its
    // separator byte and left, at 22 and 23.
    out[22] = top & 0xFF, out[23] = (top >> 8) & 0xFF;  // in the image's descriptor
    return out;
}

Bytes bmpRleEndingAtOnce(unsigned width, unsigned height, bool fourBits) {
    auto put32 = [](Bytes& b, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // A 14-byte file header, a 40-byte info header and two four-byte palette entries: the data
    // starts at 62.
    const std::uint32_t colours = 2, dataAt = 14 + 40 + colours * 4;
    Bytes out = {'B', 'M'};
    // The file size is the 62-byte head plus the 2-byte end mark.
    put32(out, dataAt + 2);
    put32(out, 0);
    put32(out, dataAt);
    put32(out, 40);
    put32(out, width);
    put32(out, height);
    // Planes 1, then the bits per pixel, each a 16-bit little-endian field.
    out.insert(out.end(), {1, 0, static_cast<std::uint8_t>(fourBits ? 4 : 8), 0});
    put32(out, fourBits ? 2 : 1);  // RLE4 or RLE8
    put32(out, 2);                 // the data's size
    put32(out, 2835);
    put32(out, 2835);
    put32(out, colours);
    put32(out, colours);
    // Entries are stored blue, green, red, zero, so 0x00FF0000 is red at index 0 and 0x000000FF
    // blue at index 1.
    put32(out, 0x00FF0000);
    put32(out, 0x000000FF);
    // The escape 00 01 ends the picture at once, leaving every pixel unwritten.
    out.insert(out.end(), {0, 1});  // the end of the picture
    return out;
}

Bytes bmpRleFilled(unsigned width, unsigned height) {
    Bytes data;
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; x += 255) {
            // Runs of at most 255 pixels in colour y % 2. For width 5760 that is 22 runs of 255
            // and one of 150, 48 bytes a line with its end mark, and 276482 bytes of data for 5760
            // lines.
            data.push_back(static_cast<std::uint8_t>(std::min(255u, width - x)));
            data.push_back(static_cast<std::uint8_t>(y % 2));
        }
        data.insert(data.end(), {0, 0});  // the end of the line
    }
    data.insert(data.end(), {0, 1});  // the end of the picture
    Bytes out = bmpRleEndingAtOnce(width, height, false);
    // Drops the head's own end mark, leaving its 62 bytes, then replaces the two sizes it stated
    // for 2 bytes of data: the file size at offset 2 and the data size at 34.
    out.resize(out.size() - 2);
    const auto put32At = [&out](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put32At(2, static_cast<std::uint32_t>(out.size() + data.size()));  // the file's size
    put32At(34, static_cast<std::uint32_t>(data.size()));              // the data's size
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

}  // namespace samples
