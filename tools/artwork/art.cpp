/*
 * Shared drawing helpers for the artwork generator: font construction, rounded paths, compositing
 * a face onto a fuchsia key colour, step badges, concentric arcs and image writers. Fonts come
 * from makeFont; the Tahoma family is resolved once from fixed Wine font files and falls back to
 * DejaVu Sans. CutOut turns antialiased shape coverage into a two-state mask, so exact Fuchsia
 * appears only where the picture is meant to be transparent. The writers encode a finished QImage
 * as JPEG through libjpeg directly, or as BMP and PNG through Qt.
 */
#include "art.h"

#include <QFile>
#include <QFontDatabase>
#include <cmath>
#include <cstdio>
#include <jpeglib.h>

namespace art {

namespace {

// The static lambda runs only on the first call, so the font files are registered once per
// process. Only the regular file's id is checked; if it yields no family, DejaVu Sans is used
// instead.
QString tahomaFamily()
{
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont("/usr/share/wine/fonts/tahoma.ttf");
        QFontDatabase::addApplicationFont("/usr/share/wine/fonts/tahomabd.ttf");
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QStringLiteral("DejaVu Sans") : families.first();
    }();
    return family;
}

QFont makeFont(const QString &family, qreal pixels, bool bold)
{
    QFont font(family);
    // The size is rounded to whole pixels, so 12.5 becomes 13.
    font.setPixelSize(qRound(pixels));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace

QFont Sans(qreal pixels, bool bold)
{
    return makeFont(QStringLiteral("DejaVu Sans"), pixels, bold);
}

QFont Ui(qreal pixels, bool bold)
{
    return makeFont(tahomaFamily(), pixels, bold);
}

QPainterPath RoundedRect(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QImage CutOut(const QImage &face, const QPainterPath &shape, const QColor &backdrop)
{
    QImage coverage(face.size(), QImage::Format_ARGB32);
    coverage.fill(Qt::transparent);
    {
        QPainter p(&coverage);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(shape, Qt::black);
    }
    const QImage src = face.convertToFormat(QImage::Format_RGB32);
    QImage out(face.size(), QImage::Format_RGB32);
    for (int y = 0; y < face.height(); ++y) {
        const auto *c = reinterpret_cast<const QRgb *>(coverage.constScanLine(y));
        const auto *s = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        auto *d = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < face.width(); ++x) {
            const int a = qAlpha(c[x]);
            // Half coverage is the threshold: a pixel at alpha 127 becomes the key colour, while
            // one at 128 keeps a blend of face and backdrop.
            if (a < 128) {
                d[x] = Fuchsia.rgb();
                continue;
            }
            // Weighted average with rounding. At a = 255 it returns fg exactly; at a = 192 with fg
            // 255 over bg 0 it gives (48960 + 127) / 255 = 192.
            auto mix = [a](int fg, int bg) { return (fg * a + bg * (255 - a) + 127) / 255; };
            QRgb v = qRgb(mix(qRed(s[x]), backdrop.red()), mix(qGreen(s[x]), backdrop.green()),
                          mix(qBlue(s[x]), backdrop.blue()));
            // A blended pixel that happens to equal the key would read as transparent, so it is
            // moved one step off in red.
            if ((v & 0xFFFFFF) == (Fuchsia.rgb() & 0xFFFFFF))
                v = qRgb(254, 0, 255);
            d[x] = v;
        }
    }
    return out;
}

void StepBadge(QPainter &p, const QPointF &centre, int number, qreal radius)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(Teal);
    p.drawEllipse(centre, radius, radius);
    p.setPen(Qt::white);
    p.setFont(Sans(radius * 1.2, true));
    // The text box is the circle's bounding square, so the number is centred on `centre`. Its font
    // is 1.2 times the radius, which is 12 pixels at the default radius.
    p.drawText(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
               Qt::AlignCenter, QString::number(number));
    p.restore();
}

void WaveArcs(QPainter &p, const QPointF &origin, qreal first, qreal step, int count, qreal angle,
              qreal span, const QColor &color, qreal width)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < count; ++i) {
        const qreal r = first + i * step;
        const QRectF box(origin.x() - r, origin.y() - r, 2 * r, 2 * r);
        // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock. The
        // arc is centred on `angle`, so angle 90 with span 110 draws from 35 to 145 degrees, an
        // upward fan.
        p.drawArc(box, int((angle - span / 2) * 16), int(span * 16));
    }
    p.restore();
}

bool WriteJpeg(const QImage &image, const QString &path, int quality)
{
    // RGB888 rows match the three-component JCS_RGB input, so each scan line can be passed to
    // libjpeg directly.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (file == nullptr)
        return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = 3;
    // The colour space must be set before jpeg_set_defaults, which uses it to choose the defaults.
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Full chroma resolution keeps thin coloured lines and small text clean.
    for (int i = 0; i < cinfo.num_components; ++i) {
        cinfo.comp_info[i].h_samp_factor = 1;
        cinfo.comp_info[i].v_samp_factor = 1;
    }
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg takes a non-const row pointer, hence the cast.
        JSAMPROW row = const_cast<uchar *>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The result reports only whether the file opened and closed.
    return std::fclose(file) == 0;
}

bool WriteBmp24(const QImage &image, const QString &path)
{
    // Qt writes an opaque 32-bit image as a 24-bit bitmap.
    return image.convertToFormat(QImage::Format_RGB32).save(path, "BMP");
}

bool WritePng(const QImage &image, const QString &path)
{
    return image.save(path, "PNG");
}

} // namespace art
