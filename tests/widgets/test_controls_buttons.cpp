// The owner-drawn buttons: colour button, three-face button and strip button,
// looked at pixel by pixel.
#include "controls/bitmapbtn.h"
#include "controls/trifacebtn.h"
#include "core/debug.h"
#include "skintest.h"
#include "support/testutil.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Pixels in this colour are left out of an auto-shaped button's mask, as
// autoShapeAndFocusRectExclude checks at (0,0). A face made only of this colour cannot give a
// region.
const QRgb kFuchsia = qRgb(255, 0, 255);
// Highlight and shadow colours of the 3-D frame and of the embossed caption, set on every prepared
// button.
const QColor kHi(255, 0, 0);
const QColor kLo(0, 0, 255);
// Set as the palette's Shadow colour; the tests find it in the outer frame and in the corner
// marks.
const QColor kFrame(9, 9, 9);
// The caption colour, used for disabled text too, so finding none of it proves that a disabled
// caption is drawn in kHi and kLo.
const QColor kText(1, 2, 3);

// Crisp colours: no antialiased text, distinct frame and text colours.
template <typename Button> void prepare(Button &b, int w = 60, int h = 20)
{
    // Without antialiasing, every caption pixel is exactly kText, which boxOf needs.
    QFont font = b.font();
    font.setStyleStrategy(QFont::NoAntialias);
    font.setPixelSize(12);
    b.setFont(font);
    QPalette pal = b.palette();
    pal.setColor(QPalette::Shadow, kFrame);
    pal.setColor(QPalette::ButtonText, kText);
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, kText);
    b.setPalette(pal);
    b.SetColorHi(kHi);
    b.SetColorLo(kLo);
    b.resize(w, h);
}

// Paints onto a transparent ARGB image, so pixels the button leaves untouched keep alpha 0, which
// stripFaces relies on. It takes TColorBtn&, so the three-face and strip buttons are passed in
// through that type.
QImage draw(TColorBtn &b, TOwnerDrawState state)
{
    QImage image(b.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    b.DrawButton(p, state);
    return image;
}

// The bounding rectangle of the pixels in colour c, ignoring alpha; empty when there are none. For
// example, pixels at (2,3) and (5,4) give QRect(2,3,4,2).
QRect boxOf(const QImage &image, QColor c)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (c.rgb() & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The exact set of pixels matching c, including its opaque alpha, for shapes that a bounding box
// cannot tell apart.
QSet<QPair<int, int>> pixelsOf(const QImage &image, QColor c)
{
    QSet<QPair<int, int>> set;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == c.rgb())
                set.insert({x, y});
    return set;
}

// Collects each logged text in lines, so a test can check the message.
class CSilentDebug : public CDebug {
public:
    CSilentDebug() : CDebug(std::string("/nonexistent/silent")) {}
    void Log(const char *text) override { lines << QString::fromUtf8(text); }
    QStringList lines;
};

} // namespace

// Cleanup fails any test that leaves a window open.
class TestControlsButtons : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(LeftoverWindows().isEmpty(), qPrintable(LeftoverWindows())); }

    // ---- TColorBtn ----

    void colourButtonDisabledCaptionIsEmbossed()
    {
        TColorBtn b;
        prepare(b);
        b.setText("Wait");
        b.setEnabled(false);
        // Inside the 3-D frame, which has both colours too.
        const QImage caption = draw(b, b.DrawState()).copy(3, 3, 54, 14);
        const QRect hi = boxOf(caption, kHi);
        const QRect lo = boxOf(caption, kLo);
        QVERIFY(!lo.isEmpty());
        // Embossing: the highlight copy sits one pixel right of and below the shadow copy, so its
        // box ends one pixel further down and to the right.
        QCOMPARE(hi.bottomRight(), lo.bottomRight() + QPoint(1, 1));
        // No pixel of the plain caption colour remains.
        QVERIFY(boxOf(caption, kText).isEmpty());
    }

    void colourButtonPressedIsFlatAndShifted()
    {
        TColorBtn b;
        prepare(b);
        b.setText("Go");
        const QImage normal = draw(b, {});
        const QImage pressed = draw(b, odsPressed);
        // Pressed, the frame is flat, with kLo at both corners. In the normal state the top-left
        // is kHi and the bottom-right (59,19) is the Shadow colour.
        QCOMPARE(QColor(pressed.pixel(0, 0)), kLo);
        QCOMPARE(QColor(pressed.pixel(59, 19)), kLo);
        QCOMPARE(QColor(normal.pixel(0, 0)), kHi);
        QCOMPARE(QColor(normal.pixel(59, 19)), kFrame);
        // The pressed caption is the normal one moved right and down by one pixel.
        QCOMPARE(boxOf(pressed, kText), boxOf(normal, kText).translated(1, 1));
    }

    void colourButtonFocusAddsAFrame()
    {
        TColorBtn b;
        prepare(b);
        const QImage focused = draw(b, odsFocused);
        // Focus adds a line in the Shadow colour outside the usual kHi edge.
        QCOMPARE(QColor(focused.pixel(0, 0)), kFrame);
        QCOMPARE(QColor(focused.pixel(1, 1)), kHi);
    }

    void doubleClickGivesTwoClicks()
    {
        TColorBtn b;
        b.resize(60, 20);
        QSignalSpy clicks(&b, &QAbstractButton::clicked);
        const QPointF at(10, 10);
        // The events go straight to the button, so no shown window is needed.
        auto send = [&](QEvent::Type type) {
            QMouseEvent e(type, at, b.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
            QCoreApplication::sendEvent(&b, &e);
        };
        send(QEvent::MouseButtonPress);
        send(QEvent::MouseButtonRelease);
        // The double-click event counts as a press, so its release gives the second click.
        send(QEvent::MouseButtonDblClick);
        send(QEvent::MouseButtonRelease);
        QCOMPARE(clicks.count(), 2);
    }

    // ---- TTrifaceBtn ----

    void faceChoice_data()
    {
        QTest::addColumn<QString>("faces"); // which of O(ver), D(own), X (disable) are set
        QTest::addColumn<QString>("state");
        QTest::addColumn<QColor>("expected");
        // Each face is a solid colour, so one pixel shows which face was drawn.
        const QColor face(200, 0, 0), over(0, 200, 0), down(0, 0, 200), disable(90, 90, 90);
        // The rows show the fallback: a missing hover or pressed face gives the plain face, and
        // disabled wins over pressed.
        QTest::newRow("normal") << "ODX"
                                << "normal" << face;
        QTest::newRow("hover") << "ODX"
                               << "hover" << over;
        QTest::newRow("hover, no FaceOver") << "DX"
                                            << "hover" << face;
        QTest::newRow("pressed") << "ODX"
                                 << "pressed" << down;
        QTest::newRow("pressed while hovered") << "ODX"
                                               << "pressed+hover" << down;
        QTest::newRow("pressed, no FaceDown") << "OX"
                                              << "pressed" << face;
        QTest::newRow("disabled") << "ODX"
                                  << "disabled" << disable;
        QTest::newRow("disabled and pressed") << "ODX"
                                              << "disabled+pressed" << disable;
        QTest::newRow("disabled, no FaceDisable") << "OD"
                                                  << "disabled" << face;
    }
    void faceChoice()
    {
        QFETCH(QString, faces);
        QFETCH(QString, state);
        QFETCH(QColor, expected);
        TTrifaceBtn b;
        b.resize(30, 12);
        b.SetFace(SolidImage(30, 12, QColor(200, 0, 0)));
        if (faces.contains('O'))
            b.SetFaceOver(SolidImage(30, 12, QColor(0, 200, 0)));
        if (faces.contains('D'))
            b.SetFaceDown(SolidImage(30, 12, QColor(0, 0, 200)));
        if (faces.contains('X'))
            b.SetFaceDisable(SolidImage(30, 12, QColor(90, 90, 90)));
        if (state.contains("hover"))
            SendHover(b, true);
        if (state.contains("disabled"))
            b.setEnabled(false);
        // Pressed is added by hand, since no mouse press happens.
        TOwnerDrawState s = b.DrawState();
        if (state.contains("pressed"))
            s |= odsPressed;
        // (15,6) is the centre of the 30 x 12 button.
        QCOMPARE(QColor(draw(b, s).pixel(15, 6)), expected);
    }

    void withoutFacesItIsAColourButton()
    {
        TTrifaceBtn b;
        prepare(b);
        b.SetColor(QColor(10, 120, 10));
        const QImage image = draw(b, {});
        // Without any face, the button fills with its colour and keeps the kHi frame edge at
        // (0,0).
        QCOMPARE(QColor(image.pixel(30, 10)), QColor(10, 120, 10));
        QCOMPARE(QColor(image.pixel(0, 0)), kHi);
    }

    void disabledSkinnedButtonKeepsFaceAndEmbossesCaption()
    {
        TTrifaceBtn b;
        prepare(b);
        b.setText("Next");
        b.SetFace(SolidImage(60, 20, Qt::white));
        b.setEnabled(false);
        const QImage image = draw(b, b.DrawState());
        // The white face stays as it is and is not greyed.
        QCOMPARE(QColor(image.pixel(1, 1)), QColor(Qt::white));
        const QRect hi = boxOf(image, kHi), lo = boxOf(image, kLo);
        QVERIFY(!lo.isEmpty());
        QCOMPARE(hi.bottomRight(), lo.bottomRight() + QPoint(1, 1));
    }

    void cornerMarks()
    {
        TTrifaceBtn b;
        prepare(b, 30, 20);
        b.SetFace(SolidImage(30, 20, Qt::white));
        // With r = 30 and bt = 20, the top-left mark is (0,1)–(0,6) plus (0,0)–(5,0), and the
        // bottom-right mark is (23,19)–(28,19) plus (29,14)–(29,19): six pixels per arm.
        const int r = 30, bt = 20;
        // Each L runs between the corner's two end points, the last point
        // of the line left out.
        QSet<QPair<int, int>> expected;
        for (int i = 0; i < 6; ++i) {
            expected << qMakePair(0, 6 - i) << qMakePair(i, 0);           // top-left
            expected << qMakePair(r - 7 + i, 0) << qMakePair(r - 1, i);   // top-right
            expected << qMakePair(0, bt - 7 + i) << qMakePair(i, bt - 1); // bottom-left
            expected << qMakePair(r - 7 + i, bt - 1) << qMakePair(r - 1, bt - 1 - i);
        }
        // Focus and default both draw the marks in the Shadow colour. A plain state draws none,
        // and turning the focus rectangle off removes them.
        QCOMPARE(pixelsOf(draw(b, odsFocused), kFrame), expected);
        QCOMPARE(pixelsOf(draw(b, odsDefault), kFrame), expected);
        QVERIFY(pixelsOf(draw(b, {}), kFrame).isEmpty());
        b.SetFocusRect(false);
        QVERIFY(pixelsOf(draw(b, odsFocused), kFrame).isEmpty());
    }

    void autoShapeAndFocusRectExclude()
    {
        QWidget parent;
        TTrifaceBtn b(&parent);
        QImage face = SolidImage(20, 10, Qt::white);
        face.setPixel(0, 0, kFuchsia);
        b.SetFace(face);
        b.resize(50, 50);
        // The focus rectangle is on by default.
        QVERIFY(b.FocusRect());

        // Turning auto shape on turns the focus rectangle off and sizes the button to its 20 x 10
        // face despite the 50 x 50 resize; the fuchsia pixel is cut out.
        b.SetAutoShape(true);
        QVERIFY(b.AutoShape());
        QVERIFY(!b.FocusRect());
        QCOMPARE(b.size(), QSize(20, 10));
        QVERIFY(!b.mask().contains(QPoint(0, 0)));
        QVERIFY(b.mask().contains(QPoint(1, 0)));

        // The reverse holds too: turning the focus rectangle on drops the shape and clears the
        // mask.
        b.SetFocusRect(true);
        QVERIFY(b.FocusRect());
        QVERIFY(!b.AutoShape());
        QVERIFY(b.mask().isEmpty());

        // An empty face switches the shape off; without a face it stays off.
        b.SetAutoShape(true);
        b.SetFace(QImage());
        QVERIFY(!b.AutoShape());
        QVERIFY(b.mask().isEmpty());
        b.SetAutoShape(true);
        QVERIFY(!b.AutoShape());
    }

    void shapedButtonKeepsItsFaceSize()
    {
        QWidget parent;
        TTrifaceBtn b(&parent);
        b.SetFace(SolidImage(20, 10, Qt::white));
        b.SetAutoShape(true);
        parent.show();
        b.resize(80, 30);
        // A shaped button ignores resize and stays 20 x 10.
        QCOMPARE(b.size(), QSize(20, 10));
        b.SetBounds(5, 6, 100, 100);
        // SetBounds moves it to (5,6) but keeps the face size; an unshaped button takes the full
        // bounds.
        QCOMPARE(b.geometry(), QRect(5, 6, 20, 10));
        b.SetAutoShape(false);
        b.SetBounds(5, 6, 100, 40);
        QCOMPARE(b.geometry(), QRect(5, 6, 100, 40));
    }

    void unusableFaceKeepsThePreviousShape()
    {
        // Debug output goes to the collector until the target is reset to nullptr, which happens
        // before the checks.
        CSilentDebug log;
        SetDebugTarget(&log);
        QWidget parent;
        TTrifaceBtn b(&parent);
        QImage face = SolidImage(20, 10, Qt::white);
        face.setPixel(0, 0, kFuchsia);
        b.SetFace(face);
        b.SetAutoShape(true);
        const QRegion before = b.mask();
        // A face that is all fuchsia leaves no region, so the mask stays as it was and the failure
        // is logged.
        b.SetFace(SolidImage(20, 10, QColor(kFuchsia)));
        SetDebugTarget(nullptr);
        QCOMPARE(b.mask(), before);
        QVERIFY(!log.lines.isEmpty());
        QVERIFY(log.lines.last().contains("Failed to create region."));
    }

    void shiftOnOver_data()
    {
        QTest::addColumn<bool>("withOver");
        QTest::addColumn<bool>("autoShape");
        QTest::newRow("Face shifted") << false << false;
        QTest::newRow("FaceOver shifted") << true << false;
        QTest::newRow("shifted inside the shape") << false << true;
    }
    void shiftOnOver()
    {
        QFETCH(bool, withOver);
        QFETCH(bool, autoShape);
        QWidget parent;
        TTrifaceBtn b(&parent);
        // The column the test looks for: black from Face, or green from FaceOver when that is set.
        const QColor ink = withOver ? QColor(0, 120, 0) : QColor(Qt::black);
        QImage face = SolidImage(20, 10, Qt::white);
        // A black column at x = 10 and a fuchsia hole at (5,5) show where the image moved.
        for (int y = 0; y < 10; ++y)
            face.setPixel(10, y, qRgb(0, 0, 0));
        face.setPixel(5, 5, kFuchsia);
        b.resize(20, 10);
        b.SetFace(face);
        if (withOver) {
            QImage over = face;
            for (int y = 0; y < 10; ++y)
                over.setPixel(10, y, ink.rgb());
            b.SetFaceOver(over);
        }
        b.SetAutoShape(autoShape);
        b.SetShiftOnOver(true);
        SendHover(b, true);
        const QImage image = draw(b, {});
        // Hovered with shift on, the image moves up and left by one pixel: the column appears at x
        // = 9, and x = 10 takes the white of column 11.
        QCOMPARE(QColor(image.pixel(9, 3)), ink);
        QCOMPARE(QColor(image.pixel(10, 3)), QColor(Qt::white));
        // The last row keeps its old pixels.
        QCOMPARE(QColor(image.pixel(10, 9)), ink);
        // Without a shape the hole moves like everything else; with one, the
        // pixel that would take it keeps its own.
        QCOMPARE(image.pixel(4, 4), autoShape ? qRgb(255, 255, 255) : kFuchsia);
    }

    void shiftOnOverMovesTheCaption()
    {
        TTrifaceBtn b;
        prepare(b);
        b.setText("Next");
        b.SetFace(SolidImage(60, 20, Qt::white));
        const QRect normal = boxOf(draw(b, {}), kText);
        b.SetShiftOnOver(true);
        SendHover(b, true);
        QVERIFY(b.MouseInside());
        // Hover moves the caption up and left by one pixel; leaving puts it back.
        QCOMPARE(boxOf(draw(b, {}), kText), normal.translated(-1, -1));
        SendHover(b, false);
        QVERIFY(!b.MouseInside());
        QCOMPARE(boxOf(draw(b, {}), kText), normal);
    }

    // ---- TBitmapBtn ----

    void stripFaces_data()
    {
        QTest::addColumn<int>("numFaces");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("face"); // index of the face shown, -1 none
        for (const char *state : {"normal", "pressed", "disabled"}) {
            const QString s = QString::fromLatin1(state);
            // The face index per state: with two faces, pressed shows the second and everything
            // else the first; three faces add disabled as the third; four faces show normal only
            // and draw nothing otherwise.
            const int two = s == "pressed" ? 1 : 0;
            const int three = s == "pressed" ? 1 : s == "disabled" ? 2 : 0;
            const int four = s == "normal" ? 0 : -1;
            QTest::addRow("1 face, %s", state) << 1 << s << 0;
            QTest::addRow("2 faces, %s", state) << 2 << s << two;
            QTest::addRow("3 faces, %s", state) << 3 << s << three;
            QTest::addRow("4 faces, %s", state) << 4 << s << four;
        }
    }
    void stripFaces()
    {
        QFETCH(int, numFaces);
        QFETCH(QString, state);
        QFETCH(int, face);
        const QColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
        // The faces sit side by side, 10 pixels wide each, in the order of colors.
        QImage strip(10 * numFaces, 8, QImage::Format_RGB32);
        for (int i = 0; i < numFaces; ++i)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 10; ++x)
                    strip.setPixel(10 * i + x, y, colors[i].rgb());
        TBitmapBtn b;
        b.resize(10, 8);
        b.SetNumFace(numFaces);
        b.SetFaces(strip);
        if (state == "disabled")
            b.setEnabled(false);
        const QImage image = draw(b, state == "pressed" ? odsPressed : TOwnerDrawState());
        const QRgb centre = image.pixel(5, 4);
        // A face of -1 means nothing was drawn, so the centre keeps the image's transparent fill.
        if (face < 0)
            QCOMPARE(qAlpha(centre), 0);
        else
            QCOMPARE(QColor(centre), colors[face]);
    }

    void stripShapeComesFromTheFirstFace()
    {
        QWidget parent;
        TBitmapBtn b(&parent);
        QImage strip = SolidImage(30, 8, Qt::white);
        strip.setPixel(0, 0, kFuchsia);
        // Three faces in a strip 30 pixels wide make each face 10 x 8, the size the shaped button
        // takes.
        b.SetNumFace(3);
        b.SetFaces(strip);
        b.SetAutoShape(true);
        QVERIFY(b.FocusRect()); // independent here
        QCOMPARE(b.size(), QSize(10, 8));
        // Only the first face's fuchsia pixel shapes the mask.
        QVERIFY(!b.mask().contains(QPoint(0, 0)));
        QVERIFY(b.mask().contains(QPoint(9, 7)));
        // Having no faces clears the mask.
        b.SetNumFace(0);
        QVERIFY(b.mask().isEmpty());
    }
};

QTEST_MAIN(TestControlsButtons)
#include "test_controls_buttons.moc"
