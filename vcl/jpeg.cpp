// JPEG pictures decoded with libjpeg-turbo. The error manager jumps back instead of ending the
// process, so a damaged or cut file raises EInvalidGraphic; huge pictures are refused from their
// header, before anything is allocated for them.
#include "vcl/graphics.h"

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "vcl/qtbridge.h"

namespace {

constexpr unsigned kMaxSide = 16384;
// The same ceiling as Qt's image readers: 256 MB for the decoded picture.
constexpr unsigned long long kMaxBytes = 256ull * 1024 * 1024;

struct ErrorManager {
    jpeg_error_mgr pub; // first: libjpeg hands back a pointer to it
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// A file that ends early is decoded by libjpeg with grey filler and only a warning; here it is
// damage like any other. Other warnings are ignored, as most readers do.
void onMessage(j_common_ptr cinfo, int level) {
    if (level == -1 &&
        (cinfo->err->msg_code == JWRN_JPEG_EOF || cinfo->err->msg_code == JWRN_HIT_MARKER)) {
        onError(cinfo);
    }
}

void onOutput(j_common_ptr) {} // nothing goes to stderr

// Everything the decoder touches lives here, outside the frame that calls setjmp, so no object
// with a destructor is skipped or left indeterminate by the jump.
struct Decode {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    std::vector<unsigned char> row;
    QImage image;
    std::string error;
};

bool decode(Decode& ctx, const unsigned char* data, unsigned long size) {
    ctx.cinfo.err = jpeg_std_error(&ctx.err.pub);
    ctx.err.pub.error_exit = onError;
    ctx.err.pub.emit_message = onMessage;
    ctx.err.pub.output_message = onOutput;
    if (setjmp(ctx.err.jump) != 0) {
        jpeg_destroy_decompress(&ctx.cinfo);
        ctx.error = ctx.err.message;
        return false;
    }
    jpeg_create_decompress(&ctx.cinfo);
    jpeg_mem_src(&ctx.cinfo, data, size);
    jpeg_read_header(&ctx.cinfo, TRUE);
    const unsigned w = ctx.cinfo.image_width;
    const unsigned h = ctx.cinfo.image_height;
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide ||
        static_cast<unsigned long long>(w) * h * 4 > kMaxBytes) {
        jpeg_destroy_decompress(&ctx.cinfo);
        ctx.error = "picture too large (" + std::to_string(w) + " x " + std::to_string(h) + ")";
        return false;
    }
    switch (ctx.cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
        ctx.cinfo.out_color_space = JCS_GRAYSCALE;
        break;
    case JCS_YCbCr:
    case JCS_RGB:
        ctx.cinfo.out_color_space = JCS_RGB;
        break;
    default:
        jpeg_destroy_decompress(&ctx.cinfo);
        ctx.error = "colour space not supported";
        return false;
    }
    jpeg_start_decompress(&ctx.cinfo);
    const unsigned comps = unsigned(ctx.cinfo.output_components);
    ctx.image = QImage(int(w), int(h), QImage::Format_RGB32);
    if (ctx.image.isNull() || (comps != 1 && comps != 3)) {
        jpeg_destroy_decompress(&ctx.cinfo);
        ctx.error = "cannot hold the picture";
        return false;
    }
    ctx.row.resize(size_t(w) * comps);
    while (ctx.cinfo.output_scanline < h) {
        const unsigned line = ctx.cinfo.output_scanline;
        JSAMPROW rows[1] = {ctx.row.data()};
        if (jpeg_read_scanlines(&ctx.cinfo, rows, 1) != 1) {
            jpeg_destroy_decompress(&ctx.cinfo);
            ctx.error = "no more data";
            return false;
        }
        auto* out = reinterpret_cast<QRgb*>(ctx.image.scanLine(int(line)));
        const unsigned char* in = ctx.row.data();
        for (unsigned x = 0; x < w; ++x) {
            out[x] = comps == 1 ? qRgb(in[x], in[x], in[x])
                                : qRgb(in[3 * x], in[3 * x + 1], in[3 * x + 2]);
        }
    }
    jpeg_finish_decompress(&ctx.cinfo);
    jpeg_destroy_decompress(&ctx.cinfo);
    return true;
}

} // namespace

void TJPEGImage::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw EFOpenError("Cannot open file \"" + path + "\"");
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw EFOpenError("Cannot read file \"" + path + "\"");
    }
    Decode ctx;
    if (!decode(ctx, bytes.data(), static_cast<unsigned long>(bytes.size()))) {
        throw EInvalidGraphic("JPEG image is not valid: \"" + path + "\" (" + ctx.error + ")");
    }
    // Width and Height follow the image as soon as it holds one.
    *vcl::graphicImage(this) = ctx.image;
}
