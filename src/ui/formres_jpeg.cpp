// JPEG decoding through libjpeg. Its stock error handler ends the process, so
// errors jump back here instead and the caller gets a null picture.
#include "ui/formres.h"

#include <QImage>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

// Pictures beyond this are refused before any memory is taken for them.
constexpr long long kMaxPixels = 64LL * 1024 * 1024;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void errorExit(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings mean damaged data; the last one is kept for the report.
void outputMessage(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
}

void emitMessage(j_common_ptr cinfo, int level)
{
    if (level < 0) {
        ++cinfo->err->num_warnings;
        outputMessage(cinfo);
    }
}

// The decompressor and its error manager live outside the functions that
// set the jump point, and those functions hold nothing with a destructor, so
// a jump back never skips one or reads a clobbered local.
struct Decoder {
    Decoder()
    {
        cinfo.err = jpeg_std_error(&err.pub);
        err.pub.error_exit = errorExit;
        err.pub.output_message = outputMessage;
        err.pub.emit_message = emitMessage;
        err.message[0] = '\0';
    }
    ~Decoder() { jpeg_destroy_decompress(&cinfo); }
    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;

    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
};

bool readHeader(Decoder &d, const QByteArray &data)
{
    if (setjmp(d.err.jump) != 0)
        return false;
    jpeg_create_decompress(&d.cinfo);
    jpeg_mem_src(&d.cinfo, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&d.cinfo, TRUE);
    // Straight into the words of QImage::Format_RGB32 (0xFFRRGGBB), alpha
    // set: no second picture and no conversion pass.
    d.cinfo.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_calc_output_dimensions(&d.cinfo);
    return true;
}

bool readPixels(Decoder &d, uchar *bits, qsizetype bytesPerLine)
{
    if (setjmp(d.err.jump) != 0)
        return false;
    jpeg_start_decompress(&d.cinfo);
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JSAMPROW row = bits + qsizetype(d.cinfo.output_scanline) * bytesPerLine;
        jpeg_read_scanlines(&d.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

QImage fail(QString *error, const QString &reason)
{
    if (error != nullptr)
        *error = reason;
    return QImage();
}

} // namespace

QImage DecodeJpeg(const QByteArray &data, QString *error)
{
    Decoder d;
    if (!readHeader(d, data))
        return fail(error, QString::fromLatin1(d.err.message));
    const long long width = d.cinfo.output_width, height = d.cinfo.output_height;
    if (width * height > kMaxPixels || d.cinfo.output_components != 4)
        return fail(error, QStringLiteral("picture too large or not in colour"));
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull())
        return fail(error, QStringLiteral("not enough memory for the picture"));
    if (!readPixels(d, image.bits(), image.bytesPerLine()))
        return fail(error, QString::fromLatin1(d.err.message));
    // Warnings mean damaged data (a truncated file is padded with grey).
    if (d.err.pub.num_warnings > 0)
        return fail(error, QString::fromLatin1(d.err.message));
    return image;
}
