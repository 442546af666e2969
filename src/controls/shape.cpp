#include "shape.h"

#include "core/debug.h"

#include <QWidget>
#include <algorithm>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr int kBatchSize = 1000;

// Squared integer distance against the squared tolerance gives exactly the
// floating-point sqrt comparison for 8-bit channels, without a sqrt per pixel.
struct TransparencyTest {
    TransparencyTest(QRgb trans, int tolerance)
        : rgb(trans & 0xFFFFFFu), r(qRed(trans)), g(qGreen(trans)), b(qBlue(trans)),
          limit(int64_t(tolerance) * tolerance), none(tolerance < 0), exact(tolerance == 0)
    {
    }

    bool operator()(QRgb pixel) const
    {
        if (exact)
            return (pixel & 0xFFFFFFu) == rgb;
        if (none)
            return false;
        const int dr = qRed(pixel) - r;
        const int dg = qGreen(pixel) - g;
        const int db = qBlue(pixel) - b;
        return int64_t(dr * dr + dg * dg + db * db) <= limit;
    }

    QRgb rgb;
    int r, g, b;
    int64_t limit;
    bool none;
    bool exact;
};

// First x from `x` on whose transparency is `wanted`, or `width`.
int scan(const QRgb *line, int x, int width, const TransparencyTest &transparent, bool wanted)
{
#ifdef __SSE2__
    if (transparent.exact) {
        // Four pixels per step: the common case of an exact transparent colour.
        const __m128i colour = _mm_set1_epi32(int(0xFFFFFFu));
        const __m128i key = _mm_set1_epi32(int(transparent.rgb));
        for (; x + 4 <= width; x += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(line + x));
            int hits =
                _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(v, colour), key)));
            if (!wanted)
                hits = ~hits & 0xF;
            if (hits != 0)
                return x + __builtin_ctz(unsigned(hits));
        }
    }
#endif
    while (x < width && transparent(line[x]) != wanted)
        ++x;
    return x;
}

// One rectangle (x0, y, x1 + 1, y + 1) per horizontal run of opaque pixels,
// rows from the top, runs from the left.
std::vector<QRect> opaqueRuns(const QImage &image, const TransparencyTest &transparent)
{
    std::vector<QRect> rects;
    rects.reserve(size_t(image.height()) * 2);
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int x = 0;
        while ((x = scan(line, x, width, transparent, false)) < width) {
            const int x0 = x;
            x = scan(line, x, width, transparent, true);
            rects.emplace_back(x0, y, x - x0, 1);
        }
    }
    return rects;
}

} // namespace

bool IsTransparentPixel(QRgb pixel, QRgb trans, int tolerance)
{
    return TransparencyTest(trans, tolerance)(pixel);
}

QRegion RegionFromImage(const QImage &source, QRgb trans, int tolerance)
{
    const QImage image = source.format() == QImage::Format_RGB32
                             ? source
                             : source.convertToFormat(QImage::Format_RGB32);
    const std::vector<QRect> rects = opaqueRuns(image, TransparencyTest(trans, tolerance));

    // Runs are Y-X sorted, disjoint and never abut, as setRects requires. A
    // batch that starts where the region so far ends is appended in place.
    QRegion region;
    for (size_t first = 0; first < rects.size(); first += kBatchSize) {
        const int n = int(std::min<size_t>(kBatchSize, rects.size() - first));
        QRegion batch;
        batch.setRects(rects.data() + first, n);
        if (batch.isEmpty())
            throw EGraphicError("!hBatchRgn");
        region += batch;
    }
    return region;
}

QImage CreateDIBSection(const QImage &face, const QRect &source)
{
    QImage surface;
    if (!source.isEmpty() && face.rect().contains(source))
        surface = face.copy(source).convertToFormat(QImage::Format_RGB32);
    if (surface.isNull())
        throw EGraphicError("Failed to create DIB section.");
    return surface;
}

void ShapeWidget(QWidget *widget, const QImage &surface, const QColor &trans, int tolerance)
{
    const QRegion region = RegionFromImage(surface, trans.rgb(), tolerance);
    if (region.isEmpty())
        throw EGraphicError("Failed to create region.");
    const QRegion previous = widget->mask();
    widget->setMask(region);
    if (widget->mask() != region) {
        widget->setMask(previous);
        throw EGraphicError("Failed to set window region.");
    }
}

void ReshapeLogged(const char *owner, const QWidget *widget, const std::function<void()> &shape)
{
    try {
        shape();
    } catch (const EGraphicError &e) {
        LogPrintf("%s::DoShapeButton() FAIL %s\r\n    %s", owner, qPrintable(widget->objectName()),
                  e.what());
    }
}

void RedrawInParent(QWidget *widget)
{
    if (QWidget *parent = widget->parentWidget())
        parent->update(widget->geometry());
    else
        widget->update();
}
