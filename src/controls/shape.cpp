#include "shape.h"

#include "app/debug.h"

#include <QWidget>
#include <vector>

namespace {

constexpr int kBatchSize = 1000;

// The test both passes share. Squared integer distance against the squared
// tolerance gives exactly the floating-point sqrt comparison for 8-bit
// channels, without a sqrt per pixel.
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

// Calls `run(x0, x1)` for every horizontal run of opaque pixels of `line`.
template <typename Run>
void forEachRun(const QRgb *line, int width, const TransparencyTest &transparent, Run run)
{
    int x = 0;
    while (x < width) {
        while (x < width && transparent(line[x]))
            ++x;
        if (x == width)
            break;
        const int x0 = x;
        while (x < width && !transparent(line[x]))
            ++x;
        run(x0, x - 1);
    }
}

// Unites batch regions pairwise, so each rectangle takes part in about
// log2(batches) unions instead of one per later batch.
QRegion uniteAll(std::vector<QRegion> &regions)
{
    while (regions.size() > 1) {
        std::vector<QRegion> next;
        next.reserve((regions.size() + 1) / 2);
        for (size_t i = 0; i + 1 < regions.size(); i += 2)
            next.push_back(regions[i].united(regions[i + 1]));
        if (regions.size() % 2 != 0)
            next.push_back(std::move(regions.back()));
        regions.swap(next);
    }
    return regions.empty() ? QRegion() : regions.front();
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
    const TransparencyTest transparent(trans, tolerance);
    const int width = image.width();
    const int height = image.height();

    size_t count = 0;
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        forEachRun(line, width, transparent, [&count](int, int) { ++count; });
    }
    if (count == 0)
        return QRegion();

    std::vector<QRect> rects;
    rects.reserve(count);
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        forEachRun(line, width, transparent,
                   [&rects, y](int x0, int x1) { rects.emplace_back(x0, y, x1 - x0 + 1, 1); });
    }

    // Runs are Y-X sorted, disjoint and never abut, as setRects requires.
    std::vector<QRegion> batches;
    batches.reserve(rects.size() / kBatchSize + 1);
    for (size_t first = 0; first < rects.size(); first += kBatchSize) {
        const int n = int(std::min<size_t>(kBatchSize, rects.size() - first));
        QRegion batch;
        batch.setRects(rects.data() + first, n);
        if (batch.isEmpty())
            throw EGraphicError("!hBatchRgn");
        batches.push_back(std::move(batch));
    }
    return uniteAll(batches);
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
