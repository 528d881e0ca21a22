#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "runtime/system/picture.h"
#include "tests/runtime/system/picture_samples.h"
#include "tests/support/temp_dir.h"

namespace {

using samples::Bytes;

struct Rgb {
    int r, g, b;
};

Rgb rgbOf(std::uint32_t argb) {
    return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
            static_cast<int>(argb & 0xFF)};
}

void expectColour(const rt::Picture& picture, int x, int y, Rgb want, int tolerance) {
    const Rgb got = rgbOf(picture.pixel(x, y));
    EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << y;
}

struct JpegCase {
    const char* name;
    samples::JpegKind kind;
    Rgb left, right;
};

TEST(Picture, JpegKindsDecodeToTheirColours) {
    const Rgb red{255, 0, 0}, blue{0, 0, 255}, black{0, 0, 0}, white{255, 255, 255};
    const JpegCase cases[] = {
        {"rgb", samples::JpegKind::Rgb, red, blue},
        {"grey", samples::JpegKind::Grey, black, white},
        {"progressive", samples::JpegKind::Progressive, red, blue},
        {"cmyk adobe", samples::JpegKind::CmykAdobe, red, blue},
        {"cmyk plain", samples::JpegKind::CmykPlain, red, blue},
    };
    for (const JpegCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = samples::jpeg(c.kind);
        EXPECT_EQ(rt::detectPictureFormat(bytes), rt::PictureFormat::Jpeg);
        const rt::PictureResult result = rt::decodePicture(bytes);
        ASSERT_TRUE(result.ok()) << result.error;
        ASSERT_EQ(result.picture.width, 16);
        ASSERT_EQ(result.picture.height, 8);
        // Away from the edge between the halves, where JPEG blurs.
        expectColour(result.picture, 2, 4, c.left, 40);
        expectColour(result.picture, 13, 4, c.right, 40);
    }
}

TEST(Picture, BmpGifAndPcxDecode) {
    const Rgb red{255, 0, 0}, blue{0, 0, 255};
    const struct {
        const char* name;
        Bytes bytes;
        rt::PictureFormat format;
    } cases[] = {
        {"bmp", samples::bmp(), rt::PictureFormat::Bmp},
        {"gif", samples::gif(), rt::PictureFormat::Gif},
        {"pcx 24-bit", samples::pcx24(), rt::PictureFormat::Pcx},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rt::detectPictureFormat(c.bytes), c.format);
        const rt::PictureResult result = rt::decodePicture(c.bytes);
        ASSERT_TRUE(result.ok()) << result.error;
        ASSERT_EQ(result.picture.width, 4);
        ASSERT_EQ(result.picture.height, 2);
        for (int x = 0; x < 4; ++x) {
            expectColour(result.picture, x, 0, red, 0);
            expectColour(result.picture, x, 1, blue, 0);
        }
    }
}

TEST(Picture, PaletteOfAnEightBitPcxIsApplied) {
    const rt::PictureResult result = rt::decodePicture(samples::pcx8());
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.picture.width, 4);
    for (int x = 0; x < 4; ++x) {
        expectColour(result.picture, x, 0, {255, 0, 0}, 0);
        expectColour(result.picture, x, 1, {0, 0, 255}, 0);
    }
}

TEST(Picture, LoadsFromAFileAndReportsAMissingOne) {
    testsupport::TempDir dir;
    const Bytes bytes = samples::pcx24();
    std::ofstream(dir / "photo.pcx", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(rt::loadPictureFile(dir / "photo.pcx").ok());
    const rt::PictureResult missing = rt::loadPictureFile(dir / "none.jpg");
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.picture.empty());
}

// A picture file is read only as far as a picture of the size its head claims can hold: the
// same picture followed by more than that is refused, for every format, and so is a file that
// is no picture, a folder or a named pipe, without waiting on the pipe.
TEST(Picture, AFileIsReadOnlyAsFarAsThePictureItClaimsCanHold) {
    testsupport::TempDir dir;
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"p.jpg", samples::jpeg(samples::JpegKind::Progressive)},
        {"p.gif", samples::gif()},
        {"p.bmp", samples::bmp()},
        {"p.pcx", samples::pcx24()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = dir / c.name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()),
                   static_cast<std::streamsize>(c.bytes.size()));
        std::vector<std::uint8_t> read;
        std::string error;
        ASSERT_TRUE(rt::readPictureFile(file, read, error)) << error;
        EXPECT_EQ(read, c.bytes);
        const rt::PictureResult decoded = rt::decodePicture(c.bytes);
        ASSERT_TRUE(decoded.ok());
        std::filesystem::resize_file(file, std::uintmax_t{64} << 20);
        EXPECT_FALSE(rt::readPictureFile(file, read, error));
        EXPECT_EQ(error, "it holds 67108864 bytes, more than a picture of " +
                             std::to_string(decoded.picture.width) + " x " +
                             std::to_string(decoded.picture.height) + " pixels can");
        EXPECT_TRUE(read.empty());
    }
    std::ofstream(dir / "zeros.gif").close();
    std::filesystem::resize_file(dir / "zeros.gif", std::uintmax_t{2} << 30);
    std::filesystem::create_directory(dir / "folder.gif");
    ASSERT_EQ(::mkfifo((dir / "pipe.gif").c_str(), 0600), 0);
    for (const auto& [name, said] : {std::pair{"zeros.gif", "not a JPEG, GIF, BMP or PCX picture"},
                                     {"folder.gif", "it is a folder, not a file"},
                                     {"pipe.gif", "it is a named pipe, not a file"},
                                     {"none.gif", "there is no such file"}}) {
        SCOPED_TRACE(name);
        std::vector<std::uint8_t> read;
        std::string error;
        EXPECT_FALSE(rt::readPictureFile(dir / name, read, error));
        EXPECT_EQ(error, said);
    }
}

TEST(Picture, GarbageGivesAnError) {
    const Bytes cases[] = {
        {},
        {'h', 'e', 'l', 'l', 'o'},
        {0xFF, 0xD8, 0xFF, 0x00, 0x01, 0x02},  // JPEG start, then nonsense
        {'G', 'I', 'F', '8', '9', 'a', 0, 0},
        {'B', 'M', 1, 2, 3},
    };
    for (const Bytes& bytes : cases) {
        const rt::PictureResult result = rt::decodePicture(bytes);
        EXPECT_FALSE(result.ok());
        EXPECT_FALSE(result.error.empty());
        EXPECT_TRUE(result.picture.empty());
    }
}

TEST(Picture, PcxWithUnsupportedDepthOrHugeWindowIsRefused) {
    Bytes fourColours = samples::pcx8();
    fourColours[3] = 2;  // 2 bits per pixel in one plane: not a Paintbrush kind we read
    EXPECT_FALSE(rt::decodePicture(fourColours).ok());
    Bytes huge = samples::pcx24();
    huge[8] = 0xFF, huge[9] = 0xFF, huge[10] = 0xFF, huge[11] = 0xFF;
    huge[66] = 0xFF, huge[67] = 0xFF;
    const rt::PictureResult result = rt::decodePicture(huge);
    EXPECT_FALSE(result.ok());
}

// Every truncation and random damage of every sample: a picture or an error, never a crash
// (run under the sanitizers).
TEST(Picture, TruncatedAndDamagedFilesNeverCrash) {
    const Bytes sources[] = {samples::jpeg(samples::JpegKind::Rgb),
                             samples::jpeg(samples::JpegKind::Progressive),
                             samples::jpeg(samples::JpegKind::CmykAdobe),
                             samples::bmp(),
                             samples::gif(),
                             samples::pcx8(),
                             samples::pcx24()};
    std::mt19937 random(1234);
    for (const Bytes& source : sources) {
        for (std::size_t length = 0; length < source.size(); ++length) {
            const Bytes cut(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(length));
            const rt::PictureResult result = rt::decodePicture(cut);
            if (result.ok()) {
                EXPECT_EQ(result.picture.pixels.size(),
                          static_cast<std::size_t>(result.picture.width) * result.picture.height);
            }
        }
        for (int round = 0; round < 300; ++round) {
            Bytes damaged = source;
            for (int n = 0; n < 4; ++n)
                damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
            const rt::PictureResult result = rt::decodePicture(damaged);
            if (result.ok()) {
                EXPECT_EQ(result.picture.pixels.size(),
                          static_cast<std::size_t>(result.picture.width) * result.picture.height);
            }
        }
    }
}

Bytes cut(const Bytes& whole, std::size_t dropped) {
    return Bytes(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(dropped));
}

Bytes firstBytes(const Bytes& whole, std::size_t kept) {
    return Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(kept));
}

// A picture is taken only when its whole file decodes: GIF and BMP cut short or with a bad
// code are refused like JPEG and PCX; every Paintbrush kind of PCX reads with its colours.
TEST(Picture, OnlyWholeFilesDecodeAndEveryPcxKindReads) {
    const Rgb red{255, 0, 0}, blue{0, 0, 255}, white{255, 255, 255}, black{0, 0, 0};
    Bytes badCode = samples::gif();
    badCode[13 + 6 + 10 + 1 + 1] ^= 0x03;  // the first code (clear, 4) becomes 7: not yet made
    Bytes bmpLongerThanItsData = samples::bmp();
    bmpLongerThanItsData[22] = 200;  // 200 rows where the file holds 2
    struct Case {
        const char* name;
        Bytes bytes;
        bool taken;
        Rgb top, bottom;
    };
    const Case cases[] = {
        {"gif", samples::gif(), true, red, blue},
        {"gif without its trailer", cut(samples::gif(), 1), false, {}, {}},
        {"gif cut in its image data", cut(samples::gif(), 4), false, {}, {}},
        {"gif header and palette only", firstBytes(samples::gif(), 19), false, {}, {}},
        {"gif with a bad code", badCode, false, {}, {}},
        {"bmp", samples::bmp(), true, red, blue},
        {"bmp cut to half", firstBytes(samples::bmp(), samples::bmp().size() / 2), false, {}, {}},
        {"bmp missing its last byte", cut(samples::bmp(), 1), false, {}, {}},
        {"bmp taller than its data", bmpLongerThanItsData, false, {}, {}},
        {"jpeg", samples::jpeg(samples::JpegKind::Rgb), true, red, red},
        {"jpeg cut short", cut(samples::jpeg(samples::JpegKind::Rgb), 40), false, {}, {}},
        {"pcx 1-bit", samples::pcx1(), true, white, black},
        {"pcx 1-bit cut short", cut(samples::pcx1(), 2), false, {}, {}},
        {"pcx 16 colours in planes", samples::pcx4Planes(), true, red, blue},
        {"pcx 16 colours in planes cut short", cut(samples::pcx4Planes(), 3), false, {}, {}},
        {"pcx 16 colours packed", samples::pcx4Packed(), true, red, blue},
        {"pcx 8-bit", samples::pcx8(), true, red, blue},
        {"pcx 8-bit without its palette", cut(samples::pcx8(), 769), false, {}, {}},
        {"pcx 24-bit", samples::pcx24(), true, red, blue},
        {"pcx 24-bit cut short", cut(samples::pcx24(), 3), false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const rt::PictureResult result = rt::decodePicture(c.bytes);
        ASSERT_EQ(result.ok(), c.taken) << result.error;
        if (!c.taken) {
            EXPECT_FALSE(result.error.empty());
            continue;
        }
        expectColour(result.picture, 0, 0, c.top, 8);
        expectColour(result.picture, 0, result.picture.height - 1, c.bottom, 8);
    }
}

// A file whose data is damaged, or whose header claims more than its data can fill, is
// refused: the decoder's filling-in for what is missing never becomes a picture.
TEST(Picture, DamagedDataAndHeadersClaimingMoreThanTheirDataAreRefused) {
    const Bytes rgb = samples::jpeg(samples::JpegKind::Rgb);
    const Bytes progressive = samples::jpeg(samples::JpegKind::Progressive);
    Bytes garbageBeforeTheEnd = rgb;
    garbageBeforeTheEnd.insert(garbageBeforeTheEnd.end() - 2, {0x12, 0x34, 0x56});
    const struct {
        const char* name;
        Bytes bytes;
        const char* why;
    } cases[] = {
        {"jpeg cut in its data, an end marker added", samples::cutInItsFirstScan(rgb),
         "ends early"},
        {"progressive jpeg cut in its data, an end marker added",
         samples::cutInItsFirstScan(progressive), "ends early"},
        {"jpeg with bytes between its data and its end marker", garbageBeforeTheEnd, "damaged"},
        {"jpeg frame claiming 8192 x 8192", samples::claiming(rgb, 8192, 8192),
         "larger than its data"},
        {"progressive jpeg frame claiming 8192 x 8192", samples::claiming(progressive, 8192, 8192),
         "larger than its data"},
        // Few enough blocks for the data to pay for: the decoding finds it short.
        {"jpeg frame claiming 4096 lines of 16", samples::claiming(rgb, 16, 4096), "ends early"},
        {"pcx of 3 planes x 65535 bytes x 65535 lines", samples::pcxClaiming(3, 65535, 65535),
         "ends early"},
        {"pcx of 3 planes x 65535 bytes x 1 line", samples::pcxClaiming(3, 65535, 1), "ends early"},
        {"pcx of 1 plane x 8 bytes x 60000 lines", samples::pcxClaiming(1, 8, 60000), "ends early"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const rt::PictureResult result = rt::decodePicture(c.bytes);
        EXPECT_FALSE(result.ok()) << result.picture.width << " x " << result.picture.height;
        EXPECT_NE(result.error.find(c.why), std::string::npos) << result.error;
        EXPECT_TRUE(result.picture.pixels.empty());
    }
}

// A header claiming a picture its data cannot fill is refused before the picture is made:
// the run-length BMP or GIF screen would otherwise cost hundreds of megabytes, and each scan
// of a progressive JPEG another pass over its frame. Small margins and usual progressions
// still read.
TEST(Picture, ClaimsBeyondWhatTheDataFillsAreRefusedBeforeTheyCost) {
    const struct {
        const char* name;
        Bytes bytes;
        const char* why;  // nullptr: the picture reads
    } cases[] = {
        {"rle8 bmp of 16711684 x 2 ending at once", samples::bmpRleEndingAtOnce(16711684, 2, false),
         "larger than its data"},
        {"rle8 bmp of 2 x 16000000 ending at once", samples::bmpRleEndingAtOnce(2, 16000000, false),
         "larger than its data"},
        {"rle4 bmp of 4000 x 4000 ending at once", samples::bmpRleEndingAtOnce(4000, 4000, true),
         "larger than its data"},
        {"rle8 bmp of 20 x 10 ending at once", samples::bmpRleEndingAtOnce(20, 10, false), nullptr},
        {"gif screen of 4000 x 4000 around 4 x 2", samples::gifOnScreen(4000, 4000),
         "logical screen larger than its images"},
        {"gif screen of 65535 x 20 around 4 x 2", samples::gifOnScreen(65535, 20),
         "logical screen larger than its images"},
        {"gif screen of 65280 x 0, its 4 x 2 image 32768 lines down",
         samples::gifOnScreen(65280, 0, 32768), "logical screen larger than its images"},
        {"gif screen of 40 x 20 around 4 x 2", samples::gifOnScreen(40, 20), nullptr},
        {"gif screen of 0 x 0, its 4 x 2 image 20 lines down", samples::gifOnScreen(0, 0, 20),
         nullptr},
        {"progressive jpeg of 101 scans", samples::jpegInScans(101), "more than 100 scans"},
        {"progressive jpeg of 128 scans", samples::jpegInScans(128), "more than 100 scans"},
        {"progressive jpeg of 100 scans", samples::jpegInScans(100), nullptr},
        // 900 x 900 blocks of coefficients: 104 MB, refused before libjpeg allocates them.
        {"progressive jpeg frame of 7200 x 7200 over 110 KB",
         samples::withComments(samples::claiming(samples::jpegInScans(3), 7200, 7200), 110000),
         "needs more memory than a picture may use"},
        // 700 x 700 blocks in each of 100 scans: each scan a few bytes, the whole seconds.
        {"progressive jpeg of 5600 x 5600 in 100 scans", samples::greyJpegInScans(100, 5600, 5600),
         "too many scans for its size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const rt::PictureResult result = rt::decodePicture(c.bytes);
        if (!c.why) {
            EXPECT_TRUE(result.ok()) << result.error;
            continue;
        }
        EXPECT_FALSE(result.ok()) << result.picture.width << " x " << result.picture.height;
        EXPECT_NE(result.error.find(c.why), std::string::npos) << result.error;
        EXPECT_TRUE(result.picture.pixels.empty());
    }
}

// A JPEG of more pixels than a decoded picture may hold, or whose pixels do not fit beside its
// coefficients, is decoded scaled down by a power of two, keeping its proportions; it says
// by how much, so that it is shown at its own size.
TEST(Picture, LargeJpegsDecodeScaledDownInProportion) {
    const struct {
        const char* name;
        Bytes bytes;
        int width, height, reduction;
    } cases[] = {
        {"baseline of 8200 x 2100", samples::greyJpeg(8200, 2100, false), 4100, 1050, 2},
        {"progressive of 5000 x 5000", samples::greyJpeg(5000, 5000, true), 2500, 2500, 2},
        {"baseline of 2000 x 500", samples::greyJpeg(2000, 500, false), 2000, 500, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const rt::PictureResult result = rt::decodePicture(c.bytes);
        ASSERT_TRUE(result.ok()) << result.error;
        const rt::Picture& picture = result.picture;
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        EXPECT_EQ(picture.reduction, c.reduction);
        EXPECT_EQ(picture.pixels.size(), static_cast<std::size_t>(c.width) * c.height);
        expectColour(picture, picture.width / 4, picture.height / 2, {0, 0, 0}, 8);
        expectColour(picture, picture.width * 3 / 4, picture.height / 2, {255, 255, 255}, 8);
    }
}

// Where memory is short, the PCX header's claim of 12.9 GB is refused as the damage it is,
// never tried: the decoder neither throws nor ends the process.
TEST(Picture, APcxClaimingMoreThanMemoryIsRefusedWithoutTryingToAllocateIt) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps more address space than the limit";
#else
    const Bytes pcx = samples::pcxClaiming(3, 65535, 65535);
    const auto decodeWithLittleMemory = [&pcx] {
        const rlimit limit{1L << 30, 1L << 30};
        setrlimit(RLIMIT_AS, &limit);
        std::exit(rt::decodePicture(pcx).ok() ? 1 : 0);
    };
    EXPECT_EXIT(decodeWithLittleMemory(), ::testing::ExitedWithCode(0), "");
#endif
}

// A picture inside the program's limit reads whatever the toolkit's own allocation limit; one
// above it is refused as too large. A small run-length file of a large picture costs, while it
// is read, little more than the picture it makes: not a second picture beside it.
TEST(Picture, PicturesUpToTheLimitReadAndASmallFileCostsLittleMoreThanItsPicture) {
    const Bytes large = samples::bmpRleFilled(5760, 5760);  // 33 M pixels in 270 KB
    ASSERT_LT(large.size(), 300'000u);
    const auto decodeAndMeasure = [&large] {
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        const rt::PictureResult result = rt::decodePicture(large);
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        if (!result.ok()) {
            std::fprintf(stderr, "refused: %s\n", result.error.c_str());
            std::exit(2);
        }
        const long pictureKb = static_cast<long>(result.picture.pixels.size() * 4 / 1024);
        const long grewKb = after.ru_maxrss - before.ru_maxrss;
        std::fprintf(stderr, "picture %ld KB, reading it grew the process by %ld KB\n", pictureKb,
                     grewKb);
        const bool lines = result.picture.pixel(0, 0) != result.picture.pixel(0, 1);
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer keeps freed memory resident a while (the picture fuzz target measures
        // the bytes held there instead).
        const bool within = true;
#else
        const bool within = grewKb <= pictureKb * 3 / 2 + 16 * 1024;
#endif
        std::exit(lines && within ? 0 : 1);
    };
    EXPECT_EXIT(decodeAndMeasure(), ::testing::ExitedWithCode(0), "");

    const struct {
        unsigned side;
        const char* error;  // nullptr: taken
    } sides[] = {{6000, nullptr}, {8193, "BMP: picture too large"}};
    for (const auto& c : sides) {
        SCOPED_TRACE(c.side);
        const rt::PictureResult result = rt::decodePicture(samples::bmpRleFilled(c.side, c.side));
        EXPECT_EQ(result.error, c.error ? c.error : "");
        if (!c.error) {
            EXPECT_EQ(result.picture.width, static_cast<int>(c.side));
        }
    }
}

TEST(Picture, TruncatedJpegAndPcxAreErrors) {
    const Bytes jpeg = samples::jpeg(samples::JpegKind::Rgb);
    EXPECT_FALSE(rt::decodePicture(Bytes(jpeg.begin(), jpeg.end() - 40)).ok());
    const Bytes pcx = samples::pcx24();
    EXPECT_FALSE(rt::decodePicture(Bytes(pcx.begin(), pcx.end() - 3)).ok());
}

}  // namespace
