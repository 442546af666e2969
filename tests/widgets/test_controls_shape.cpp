// Window shapes from pictures: which pixels are transparent, the run
// rectangles, batching, and what a failed shaping leaves behind.
#include "controls/shape.h"
#include "support/testutil.h"

#include <QBitmap>
#include <QRandomGenerator>
#include <QWidget>
#include <QtTest>

namespace {

const QRgb kFuchsia = qRgb(255, 0, 255);

// A 6 x 3 grey face whose top-left corner pixel has `corner` colour.
QImage faceWithCorner(QRgb corner)
{
    QImage face(6, 3, QImage::Format_RGB32);
    face.fill(qRgb(128, 128, 128));
    face.setPixel(0, 0, corner);
    return face;
}

// The reference: Qt's own mask route (its bitmap's set bits are the pixels
// that do not match the colour).
QRegion qtRegion(const QImage &image, QRgb trans)
{
    const QImage mask = image.createMaskFromColor(trans);
    return QRegion(QBitmap::fromImage(mask));
}

bool sameArea(const QRegion &a, const QRegion &b)
{
    return a.xored(b).isEmpty();
}

} // namespace

class TestControlsShape : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(LeftoverWindows().isEmpty(), qPrintable(LeftoverWindows())); }

    void transparency_data()
    {
        QTest::addColumn<QRgb>("corner");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<bool>("cut");
        QTest::newRow("exact fuchsia") << kFuchsia << 0 << true;
        QTest::newRow("254 stays") << qRgb(254, 0, 255) << 0 << false;
        QTest::newRow("254 with tolerance 1") << qRgb(254, 0, 255) << 1 << true;
        QTest::newRow("distance 4.12 within 5") << qRgb(251, 1, 255) << 5 << true;
        QTest::newRow("distance 5.10 beyond 5") << qRgb(250, 1, 255) << 5 << false;
        QTest::newRow("negative tolerance") << kFuchsia << -1 << false;
    }
    void transparency()
    {
        QFETCH(QRgb, corner);
        QFETCH(int, tolerance);
        QFETCH(bool, cut);
        const QRegion region = RegionFromImage(faceWithCorner(corner), kFuchsia, tolerance);
        QCOMPARE(region.contains(QPoint(0, 0)), !cut);
        QVERIFY(region.contains(QPoint(1, 0)));
        QCOMPARE(region.boundingRect(), QRect(0, 0, 6, 3));
    }

    void oneRectanglePerRun()
    {
        // Row 0: opaque, fuchsia, opaque x2, fuchsia x2 -> two runs.
        QImage face(6, 2, QImage::Format_RGB32);
        face.fill(Qt::white);
        face.setPixel(1, 0, kFuchsia);
        face.setPixel(4, 0, kFuchsia);
        face.setPixel(5, 0, kFuchsia);
        const QRegion region = RegionFromImage(face, kFuchsia, 0);
        QCOMPARE(region.rectCount(), 3);
        QVERIFY(sameArea(region, QRegion(0, 0, 1, 1) + QRegion(2, 0, 2, 1) + QRegion(0, 1, 6, 1)));
    }

    void matchesQtsMaskAcrossManyBatches_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("oneIn"); // one pixel in so many is transparent
        // About 7000 runs, batch ends inside rows; widths off the 4-pixel step.
        QTest::newRow("dither 203x90") << QSize(203, 90) << 3;
        // One run per row: every batch ends at a row end.
        QTest::newRow("tall 5x2500") << QSize(5, 2500) << 1000000;
        QTest::newRow("sparse 37x40") << QSize(37, 40) << 17;
    }
    void matchesQtsMaskAcrossManyBatches()
    {
        QFETCH(QSize, size);
        QFETCH(int, oneIn);
        QImage image(size, QImage::Format_RGB32);
        QRandomGenerator random(7);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, random.bounded(oneIn) == 0 ? kFuchsia : qRgb(20, 40, 60));
        const QRegion region = RegionFromImage(image, kFuchsia, 0);
        QVERIFY(sameArea(region, qtRegion(image, kFuchsia)));
    }

    void allTransparentGivesNoRegion()
    {
        QImage face(5, 5, QImage::Format_RGB888);
        face.fill(QColor(kFuchsia));
        QVERIFY(RegionFromImage(face, kFuchsia, 0).isEmpty());

        QWidget w;
        w.resize(5, 5);
        const QRegion before(0, 0, 3, 3);
        w.setMask(before);
        try {
            ShapeWidget(&w, face, QColor(kFuchsia), 0);
            QFAIL("no error for an all-transparent face");
        } catch (const EGraphicError &e) {
            QCOMPARE(QString(e.what()), QStringLiteral("Failed to create region."));
        }
        QCOMPARE(w.mask(), before);
    }

    void dibSectionOfAnEmptyFaceFails()
    {
        QVERIFY_THROWS_EXCEPTION(EGraphicError, CreateDIBSection(QImage(), QRect(0, 0, 5, 5)));
        const QImage strip(30, 10, QImage::Format_RGB32);
        QCOMPARE(CreateDIBSection(strip, QRect(0, 0, 10, 10)).size(), QSize(10, 10));
        QCOMPARE(CreateDIBSection(strip, QRect(0, 0, 10, 10)).format(), QImage::Format_RGB32);
    }
};

QTEST_MAIN(TestControlsShape)
#include "test_controls_shape.moc"
