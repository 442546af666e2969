// The thin controls: panels, the group box, the ellipsis label and the
// centred edit.
#include "controls/centeredit.h"
#include "controls/ellipsislabel.h"
#include "controls/groupbox.h"
#include "controls/image.h"
#include "controls/panel.h"
#include "core/threadini.h"
#include "support/testutil.h"
#include "ui/widgetutility.h"

#include <QPainter>
#include <QtTest>

class TestControlsSmall : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(LeftoverWindows().isEmpty(), qPrintable(LeftoverWindows())); }

    // KindOf classifies a TPanel as a panel and a TImage as something else. LoadTexts then
    // replaces the panel's caption with the value stored under its object name, in the section
    // passed as the second argument.
    void panelCaptionFromTheProfile()
    {
        QWidget page;
        page.setObjectName("Page");
        auto *panel = new TPanel(&page);
        panel->setObjectName("PlSearch");
        panel->setText("Searching...");
        auto *image = new TImage(&page);
        image->setObjectName("ImgBG");
        QCOMPARE(KindOf(panel), ControlKind::Panel);
        QCOMPARE(KindOf(image), ControlKind::Other);
        // The section name matches the "Page" string given to LoadTexts, and the key matches the
        // panel's object name.
        const CIniFile ini = CIniFile::FromBytes("[Page]\nPlSearch=Looking...\n");
        LoadTexts(&page, "Page", &ini);
        QCOMPARE(panel->text(), QStringLiteral("Looking..."));
    }

    void panelPaintsItsColourAndCaption()
    {
        TPanel panel;
        panel.resize(80, 20);
        panel.SetColor(Qt::white);
        // With no bevel, pixel (1,1) is the fill colour rather than a bevel edge.
        panel.SetBevelOuter(bvNone);
        panel.setText("ABC");
        const QImage image = panel.grab().toImage();
        QCOMPARE(QColor(image.pixel(1, 1)), QColor(Qt::white));
        bool ink = false;
        // Scans row 10 from x 30 to 49, around the middle of the 80-pixel panel, and stops at the
        // first pixel with lightness below 128. That dark pixel is taken as the caption's ink.
        for (int x = 30; x < 50 && !ink; ++x)
            ink = QColor(image.pixel(x, 10)).lightness() < 128;
        QVERIFY(ink);
    }

    void paintPanelHandsItsCanvasToOnPaint()
    {
        TPaintPanel panel;
        panel.resize(20, 10);
        TPaintPanel *sender = nullptr;
        // The handler receives the panel and paints through its Canvas while the grab is painting.
        panel.OnPaint = [&](TPaintPanel *p) {
            sender = p;
            p->Canvas()->fillRect(0, 0, 20, 10, Qt::green);
        };
        const QImage image = panel.grab().toImage();
        QCOMPARE(sender, &panel);
        // Once painting has finished, Canvas is null again. It can only be used inside OnPaint.
        QVERIFY(panel.Canvas() == nullptr);
        QCOMPARE(QColor(image.pixel(10, 5)), QColor(Qt::green));
    }

    void groupBoxCaptionSitsOnTheFrameLine()
    {
        // On a grey page, so the box's own white shows where it paints.
        QWidget page;
        page.resize(320, 120);
        page.setAutoFillBackground(true);
        QPalette pal = page.palette();
        pal.setColor(QPalette::Window, QColor(128, 128, 128));
        page.setPalette(pal);
        // The caption has a leading and a trailing space. The page is grey and the box is white,
        // so grey pixels in the grab mean places the box did not paint.
        auto *box = new TGroupBox(" Wireless Security ", &page);
        box->setGeometry(10, 10, 300, 100);
        QPalette white = box->palette();
        white.setColor(QPalette::Window, Qt::white);
        white.setColor(QPalette::WindowText, Qt::black);
        box->setPalette(white);
        const QImage img = page.grab(box->geometry()).toImage();
        const auto grey = [&](int x, int y) {
            return QColor(img.pixel(x, y)) == QColor(128, 128, 128);
        };
        const auto ink = [&](int x, int y) { return QColor(img.pixel(x, y)).lightness() < 100; };
        // the frame's top line, far right of the caption; the page above it
        int line = 0;
        // Walks down column 250, far right of the caption, until the first non-grey row. That row
        // is taken as the frame's top line, and it must lie between rows 3 and 11.
        while (line < img.height() && grey(250, line))
            ++line;
        QVERIFY(line > 2 && line < 12);
        // Two rows below the line lies inside the box, so the box's white fill must show there.
        QVERIFY(QColor(img.pixel(250, line + 2)) == QColor(Qt::white));
        // the caption's ink straddles the line, inset from the frame's left end
        int top = img.height(), bottom = -1, left = img.width();
        // Finds the bounding box of dark pixels in the top-left 200x20 area, which is the
        // caption's ink. The ink must start above the line, end below it, and start at least 8
        // pixels from the box's left edge.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 200; ++x)
                if (ink(x, y)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    left = std::min(left, x);
                }
        QVERIFY2(top < line && bottom > line,
                 qPrintable(QString("%1 %2 %3").arg(top).arg(line).arg(bottom)));
        QVERIFY(left >= 8);
        // the line breaks around the caption: no frame just left of the text
        QVERIFY(grey(left - 2, line));
        // Twenty rows below the top line at x = 2 is not grey, so the frame's left edge is drawn
        // there.
        QVERIFY(!grey(2, line + 20)); // the frame's left edge
        // without a caption the frame starts at the top edge
        box->setTitle(QString());
        const QImage plain = page.grab(box->geometry()).toImage();
        // With an empty title, the top row at x = 250 is no longer grey, so the frame starts at y
        // = 0.
        QVERIFY(QColor(plain.pixel(250, 0)) != QColor(128, 128, 128));
    }

    void ellipsisLabel()
    {
        TEllipsisLabel label;
        const QString path = QStringLiteral("/home/user/Documents/manuals/UserGuide.pdf");
        label.setText(path);
        // Half the full text width, so every ellipsis mode has to shorten the path.
        const int narrow = QFontMetrics(label.font()).horizontalAdvance(path) / 2;
        // ShownText computes the text for a given width without resizing the label.
        QCOMPARE(label.ShownText(narrow), path); // no flag: as it is

        label.SetEllipsisEnd(true);
        const QString end = label.ShownText(narrow);
        QVERIFY(end.endsWith(QChar(0x2026)) || end.endsWith("..."));
        QVERIFY(end.startsWith("/home"));

        label.SetEllipsisEnd(false);
        label.SetEllipsisPath(true);
        const QString middle = label.ShownText(narrow);
        // Path mode keeps the file name at the end and puts "..." somewhere before it.
        QVERIFY2(middle.endsWith("/UserGuide.pdf") && middle.contains("..."), qPrintable(middle));

        label.SetEllipsisPath(false);
        label.SetEllipsisWord(true);
        label.setText("Your wireless access point is now configured");
        const QString words =
            label.ShownText(QFontMetrics(label.font()).horizontalAdvance("Your wireless acc..."));
        // The width fits "Your wireless acc...", but word mode cuts at the space and gives "Your
        // wireless...". It does not cut in the middle of a word.
        QCOMPARE(words, QStringLiteral("Your wireless..."));
        // When the width fits the whole text, it comes back unchanged.
        QCOMPARE(label.ShownText(1000), label.text());
    }

    void centerEdit()
    {
        TCenterEdit edit;
        // A TCenterEdit is centred horizontally as soon as it is built.
        QVERIFY(edit.alignment() & Qt::AlignHCenter);
    }
};

QTEST_MAIN(TestControlsSmall)
#include "test_controls_small.moc"
