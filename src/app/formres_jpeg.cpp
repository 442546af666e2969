// JPEG decoding through libjpeg. Its stock error handler ends the process, so
// errors jump back here instead and the caller gets a null picture.
#include "app/formres.h"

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

} // namespace

QImage DecodeJpeg(const QByteArray &data, QString *error)
{
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.output_message = outputMessage;
    err.pub.emit_message = emitMessage;
    err.message[0] = '\0';
    // Everything with a destructor lives before the jump point, so a jump
    // back never skips one.
    QImage image;
    QString reason;

    if (setjmp(err.jump) != 0) {
        jpeg_destroy_decompress(&cinfo);
        if (error != nullptr)
            *error = QString::fromLatin1(err.message);
        return QImage();
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    if ((long long)cinfo.image_width * cinfo.image_height > kMaxPixels) {
        reason = QStringLiteral("picture too large");
    } else {
        jpeg_start_decompress(&cinfo);
        image = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB888);
        if (image.isNull() || cinfo.output_components != 3) {
            reason = QStringLiteral("cannot hold the picture");
        } else {
            while (cinfo.output_scanline < cinfo.output_height) {
                JSAMPROW row = image.scanLine(int(cinfo.output_scanline));
                jpeg_read_scanlines(&cinfo, &row, 1);
            }
            jpeg_finish_decompress(&cinfo);
            if (err.pub.num_warnings > 0)
                reason = QString::fromLatin1(err.message);
        }
    }
    jpeg_destroy_decompress(&cinfo);
    if (!reason.isEmpty()) {
        if (error != nullptr)
            *error = reason;
        return QImage();
    }
    return image.convertToFormat(QImage::Format_RGB32);
}
