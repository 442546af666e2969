// The thin controls: panels, the ellipsis label and the centred edit.
#include "controls/centeredit.h"
#include "controls/ellipsislabel.h"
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
        const CIniFile ini = CIniFile::FromBytes("[Page]\nPlSearch=Looking...\n");
        LoadTexts(&page, "Page", &ini);
        QCOMPARE(panel->text(), QStringLiteral("Looking..."));
    }

    void panelPaintsItsColourAndCaption()
    {
        TPanel panel;
        panel.resize(80, 20);
        panel.SetColor(Qt::white);
        panel.SetBevelOuter(bvNone);
        panel.setText("ABC");
        const QImage image = panel.grab().toImage();
        QCOMPARE(QColor(image.pixel(1, 1)), QColor(Qt::white));
        bool ink = false;
        for (int x = 30; x < 50 && !ink; ++x)
            ink = QColor(image.pixel(x, 10)).lightness() < 128;
        QVERIFY(ink);
    }

    void paintPanelHandsItsCanvasToOnPaint()
    {
        TPaintPanel panel;
        panel.resize(20, 10);
        TPaintPanel *sender = nullptr;
        panel.OnPaint = [&](TPaintPanel *p) {
            sender = p;
            p->Canvas()->fillRect(0, 0, 20, 10, Qt::green);
        };
        const QImage image = panel.grab().toImage();
        QCOMPARE(sender, &panel);
        QVERIFY(panel.Canvas() == nullptr);
        QCOMPARE(QColor(image.pixel(10, 5)), QColor(Qt::green));
    }

    void ellipsisLabel()
    {
        TEllipsisLabel label;
        const QString path = QStringLiteral("/home/user/Documents/manuals/UserGuide.pdf");
        label.setText(path);
        const int narrow = QFontMetrics(label.font()).horizontalAdvance(path) / 2;
        QCOMPARE(label.ShownText(narrow), path); // no flag: as it is

        label.SetEllipsisEnd(true);
        const QString end = label.ShownText(narrow);
        QVERIFY(end.endsWith(QChar(0x2026)) || end.endsWith("..."));
        QVERIFY(end.startsWith("/home"));

        label.SetEllipsisEnd(false);
        label.SetEllipsisPath(true);
        const QString middle = label.ShownText(narrow);
        QVERIFY2(middle.endsWith("/UserGuide.pdf") && middle.contains("..."), qPrintable(middle));

        label.SetEllipsisPath(false);
        label.SetEllipsisWord(true);
        label.setText("Your wireless access point is now configured");
        const QString words =
            label.ShownText(QFontMetrics(label.font()).horizontalAdvance("Your wireless acc..."));
        QCOMPARE(words, QStringLiteral("Your wireless..."));
        QCOMPARE(label.ShownText(1000), label.text());
    }

    void centerEdit()
    {
        TCenterEdit edit;
        QVERIFY(edit.alignment() & Qt::AlignHCenter);
    }
};

QTEST_MAIN(TestControlsSmall)
#include "test_controls_small.moc"
