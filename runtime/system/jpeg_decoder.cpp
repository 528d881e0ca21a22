// JPEG through libjpeg. libjpeg reports fatal errors by calling error_exit, which must not
// return: it jumps back to the setjmp point here. Everything that lives across that jump is
// plain data owned by the caller, so the jump skips no destructor.

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
// jerror.h needs jpeglib.h first.
#include <jerror.h>

#include "runtime/system/picture_decoders.h"

namespace rt::detail {
namespace {

// What decoding one picture may hold: libjpeg's buffers (the whole frame's coefficients, for a
// picture in several scans) and the decoded pixels together. A larger picture is decoded
// scaled down by libjpeg (to a half, a quarter or an eighth), as many as fit; one whose
// coefficients alone do not fit is refused before they are allocated.
constexpr std::int64_t kMostDecodingBytes = 96LL * 1024 * 1024;
constexpr std::int64_t kMostDecodedPixels = 16LL * 1024 * 1024;
constexpr const char* kNeedsTooMuchMemory = "JPEG picture needs more memory than a picture may use";

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    // Set by the first warning that tells of damaged or missing data: the file does not
    // hold the whole picture, whatever the decoder filled in for it.
    bool damaged;
    bool endsEarly;
    char damage[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    // libjpeg refuses what would take it past its memory limit, having no backing store.
    const int code = info->err->msg_code;
    if (code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE)
        std::snprintf(errors->message, sizeof errors->message, "%s", kNeedsTooMuchMemory);
    else
        (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings about the markers around the picture leave its data whole; every other one
// (corrupt data, data ending early, a bad code or sequence) is damage.
bool harmless(int code) {
    return code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM || code == JWRN_BOGUS_ICC;
}

void onMessage(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    if (level >= 0) return;
    info->err->num_warnings++;
    const int code = info->err->msg_code;
    if (harmless(code) || errors->damaged) return;
    errors->damaged = true;
    errors->endsEarly = code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER;
    (*info->err->format_message)(info, errors->damage);
}

// Every block of every component costs at least one bit of Huffman-coded data (a DC
// difference), so a frame whose blocks outnumber the file's bits claims a size its data
// cannot fill. Arithmetic coding has no such floor.
bool dataCanFill(const jpeg_decompress_struct& info, std::size_t fileBytes) {
    if (info.arith_code) return true;
    std::uint64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c)
        blocks += static_cast<std::uint64_t>(info.comp_info[c].width_in_blocks) *
                  info.comp_info[c].height_in_blocks;
    return blocks <= static_cast<std::uint64_t>(fileBytes) * 8;
}

std::uint32_t rgb(unsigned r, unsigned g, unsigned b) {
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// One scan line into 0xAARRGGBB pixels. libjpeg does not turn CMYK into RGB, so it is done
// here; Adobe's files store the ink values inverted (255 = no ink).
void convertLine(const JSAMPLE* in, std::uint32_t* out, int width, int components,
                 J_COLOR_SPACE space, bool adobeInverted) {
    for (int x = 0; x < width; ++x) {
        const JSAMPLE* p = in + x * components;
        if (space == JCS_GRAYSCALE) {
            out[x] = rgb(p[0], p[0], p[0]);
        } else if (space == JCS_CMYK) {
            unsigned c = p[0], m = p[1], y = p[2], k = p[3];
            if (!adobeInverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
            // Now each value is 255 for no ink.
            out[x] = rgb(c * k / 255, m * k / 255, y * k / 255);
        } else {
            out[x] = rgb(p[0], p[1], p[2]);
        }
    }
}

// The scans a progressive picture may have. Each scan passes over every block of the frame
// again, and its data can be a few bytes, so the file's size does not bound the work: the
// usual progressions need about ten, and a few hundred would hold the window for seconds.
constexpr int kMostScans = 100;
// The blocks all scans together may pass over, about half a second of work: a hundred scans of
// a 4096 x 4096 colour photo (393,216 blocks), fifty of the largest frame whose coefficients
// fit in kMostDecodingBytes.
constexpr std::int64_t kMostBlockPasses = 40LL * 1000 * 1000;

// The scans read so far and the blocks they passed over.
struct ScanCount {
    jpeg_progress_mgr base;
    int scan;
    std::int64_t blockPasses;
};

// The bytes of libjpeg's buffer of the whole frame's coefficients, which it keeps for a
// picture in several scans: a block of 64 two-byte coefficients for every 8 x 8 samples of
// every component, in whole MCUs.
std::int64_t wholeFrameBytes(const jpeg_decompress_struct& info) {
    if (!jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&info))) return 0;
    std::int64_t bytes = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        const auto roundUp = [](std::int64_t n, std::int64_t by) { return (n + by - 1) / by * by; };
        bytes += roundUp(component.width_in_blocks, component.h_samp_factor) *
                 roundUp(component.height_in_blocks, component.v_samp_factor) *
                 static_cast<std::int64_t>(sizeof(JBLOCK));
    }
    return bytes;
}

// The smallest reduction (1, 2, 4 or 8) whose pixels fit beside the frame's coefficients;
// 0 when none does.
int reductionThatFits(const jpeg_decompress_struct& info, std::int64_t wholeFrame) {
    const std::int64_t pixelsThatFit =
        std::min(kMostDecodedPixels, (kMostDecodingBytes - wholeFrame) /
                                         static_cast<std::int64_t>(sizeof(std::uint32_t)));
    for (int reduction = 1; reduction <= 8; reduction *= 2) {
        const std::int64_t width = (info.image_width + reduction - 1) / reduction;
        const std::int64_t height = (info.image_height + reduction - 1) / reduction;
        if (width * height <= pixelsThatFit) return reduction;
    }
    return 0;
}

struct Decoding {
    jpeg_decompress_struct info;
    ErrorManager errors;
    ScanCount progress;
    JSAMPLE* line = nullptr;
};

// Called by libjpeg as it reads the scans of a progressive picture: it stops at the first
// damage, and at a scan beyond the limit, before that scan costs anything.
void onProgress(j_common_ptr common) {
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    if (info->input_scan_number > kMostScans) {
        std::snprintf(errors->message, sizeof errors->message,
                      "JPEG picture has more than %d scans", kMostScans);
        std::longjmp(errors->jump, 1);
    }
    auto* count = reinterpret_cast<ScanCount*>(info->progress);
    if (info->input_scan_number != count->scan) {
        count->scan = info->input_scan_number;
        for (int c = 0; c < info->comps_in_scan; ++c)
            count->blockPasses +=
                static_cast<std::int64_t>(info->cur_comp_info[c]->width_in_blocks) *
                info->cur_comp_info[c]->height_in_blocks;
        if (count->blockPasses > kMostBlockPasses) {
            std::snprintf(errors->message, sizeof errors->message,
                          "JPEG picture has too many scans for its size");
            std::longjmp(errors->jump, 1);
        }
    }
    if (errors->damaged) {
        if (errors->endsEarly)
            std::snprintf(errors->message, sizeof errors->message, "JPEG picture ends early");
        else
            std::snprintf(errors->message, sizeof errors->message, "JPEG picture damaged (%.150s)",
                          errors->damage);
        std::longjmp(errors->jump, 1);
    }
}

bool damageFound(const ErrorManager& errors, std::string& error) {
    if (!errors.damaged) return false;
    error = errors.endsEarly ? "JPEG picture ends early"
                             : std::string("JPEG picture damaged (") + errors.damage + ")";
    return true;
}

// Returns false with errors.message set when libjpeg gave up.
bool runDecoder(Decoding& d, std::span<const std::uint8_t> bytes, Picture& picture,
                std::string& error) {
    if (setjmp(d.errors.jump)) {
        error = d.errors.message;
        return false;
    }
    jpeg_create_decompress(&d.info);
    d.progress.base.progress_monitor = onProgress;
    d.info.progress = &d.progress.base;
    jpeg_mem_src(&d.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&d.info, TRUE);

    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    if (cmyk) {
        d.info.out_color_space = JCS_CMYK;
    } else if (d.info.jpeg_color_space == JCS_GRAYSCALE) {
        d.info.out_color_space = JCS_GRAYSCALE;
    } else {
        d.info.out_color_space = JCS_RGB;
    }
    const std::int64_t pixels = static_cast<std::int64_t>(d.info.image_width) *
                                static_cast<std::int64_t>(d.info.image_height);
    if (pixels <= 0 || pixels > kMaxPicturePixels) {
        error = "JPEG picture too large";
        return false;
    }
    if (!dataCanFill(d.info, bytes.size())) {
        error = "JPEG picture larger than its data";
        return false;
    }
    const std::int64_t wholeFrame = wholeFrameBytes(d.info);
    const int reduction =
        wholeFrame < kMostDecodingBytes ? reductionThatFits(d.info, wholeFrame) : 0;
    if (reduction == 0) {
        error = kNeedsTooMuchMemory;
        return false;
    }
    d.info.scale_num = 1;
    d.info.scale_denom = static_cast<unsigned>(reduction);
    jpeg_calc_output_dimensions(&d.info);
    d.info.mem->max_memory_to_use =
        static_cast<long>(kMostDecodingBytes - static_cast<std::int64_t>(d.info.output_width) *
                                                   d.info.output_height * sizeof(std::uint32_t));
    jpeg_start_decompress(&d.info);
    // A progressive picture is read whole here, its damage with it.
    if (damageFound(d.errors, error)) return false;
    const int width = static_cast<int>(d.info.output_width);
    const int height = static_cast<int>(d.info.output_height);
    const int components = d.info.output_components;
    picture.width = width;
    picture.height = height;
    picture.reduction = reduction;
    picture.pixels.assign(static_cast<std::size_t>(width) * height, 0xFF000000u);
    d.line = static_cast<JSAMPLE*>(std::malloc(static_cast<std::size_t>(width) * components));
    if (!d.line) {
        error = "out of memory";
        return false;
    }
    while (d.info.output_scanline < d.info.output_height) {
        const int y = static_cast<int>(d.info.output_scanline);
        JSAMPROW row = d.line;
        if (jpeg_read_scanlines(&d.info, &row, 1) != 1) break;
        if (damageFound(d.errors, error)) return false;
        convertLine(d.line, &picture.pixels[static_cast<std::size_t>(y) * width], width, components,
                    d.info.out_color_space, d.info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&d.info);
    return !damageFound(d.errors, error);
}

}  // namespace

PictureResult decodeJpeg(std::span<const std::uint8_t> bytes) {
    PictureResult result;
    // Heap-held so that nothing on this frame changes between setjmp and longjmp.
    auto* d = new Decoding{};
    d->info.err = jpeg_std_error(&d->errors.base);
    d->errors.base.error_exit = onError;
    d->errors.base.emit_message = onMessage;
    d->errors.damaged = false;
    d->errors.endsEarly = false;
    d->errors.message[0] = '\0';
    d->errors.damage[0] = '\0';
    if (!runDecoder(*d, bytes, result.picture, result.error)) {
        if (result.error.empty()) result.error = "cannot decode JPEG picture";
        result.error = "JPEG: " + result.error;
        result.picture = Picture{};
    }
    jpeg_destroy_decompress(&d->info);
    std::free(d->line);
    delete d;
    return result;
}

}  // namespace rt::detail
