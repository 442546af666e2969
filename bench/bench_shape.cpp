// Shape of a button face or window picture from its transparent colour: our
// run-rectangle route against Qt's own (colour mask, bitmap, region), on the
// same pictures.
#include "controls/shape.h"
#include "ui/formres.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

const QRgb kFuchsia = qRgb(255, 0, 255);

struct Pictures {
    QImage face;   // page button face, 85 x 21
    QImage window; // launcher picture with rounded window corners, 600 x 450
    QImage dither; // 600 x 450, a third of the pixels transparent at random
};

const Pictures &pictures()
{
    static const Pictures p = [] {
        Pictures out;
        TFormRes res;
        out.face = res.Picture("ImgBtnN");
        out.window = res.Picture("ImgBGAutorun").convertToFormat(QImage::Format_RGB32);
        {
            QImage shape(out.window.size(), QImage::Format_RGB32);
            shape.fill(kFuchsia);
            QPainter p(&shape);
            p.setBrush(QBrush(out.window));
            p.setPen(Qt::NoPen);
            p.drawRoundedRect(shape.rect(), 14, 14);
            out.window = shape;
        }
        out.dither = QImage(600, 450, QImage::Format_RGB32);
        QRandomGenerator random(1);
        for (int y = 0; y < 450; ++y)
            for (int x = 0; x < 600; ++x)
                out.dither.setPixel(x, y, random.bounded(3) == 0 ? kFuchsia : qRgb(40, 90, 140));
        return out;
    }();
    return p;
}

const QImage &picture(int which)
{
    const Pictures &p = pictures();
    return which == 0 ? p.face : which == 1 ? p.window : p.dither;
}

void label(benchmark::State &state)
{
    static const char *names[] = {"face 85x21", "window 600x450", "dither 600x450"};
    state.SetLabel(names[state.range(0)]);
}

void BM_ShapeRuns(benchmark::State &state)
{
    const QImage &image = picture(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(RegionFromImage(image, kFuchsia, 0));
    label(state);
}

void BM_ShapeQtMask(benchmark::State &state)
{
    const QImage &image = picture(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(QRegion(QBitmap::fromImage(image.createMaskFromColor(kFuchsia))));
    label(state);
}

BENCHMARK(BM_ShapeRuns)->DenseRange(0, 2);
BENCHMARK(BM_ShapeQtMask)->DenseRange(0, 2);

} // namespace

int main(int argc, char **argv)
{
    // QBitmap needs a GUI application; no window is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Same area from both routes, or the comparison means nothing.
    for (int i = 0; i < 3; ++i) {
        const QImage &image = picture(i);
        const QRegion ours = RegionFromImage(image, kFuchsia, 0);
        const QRegion qt(QBitmap::fromImage(image.createMaskFromColor(kFuchsia)));
        if (!ours.xored(qt).isEmpty())
            return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
