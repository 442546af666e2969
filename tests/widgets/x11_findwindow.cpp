// The window lookup on a real X server (Xvfb): Qt's own connection, libxcb
// loaded at run time, a top-level window found by its exact title.
#include "platform_ui/findwindow.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtTest>

class TestX11FindWindow : public QObject {
    Q_OBJECT
private slots:
    void findsATopLevelWindowByItsTitle()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(CanFindWindows());
        const QString title =
            QStringLiteral("Reader Setup \u2013 %1").arg(QCoreApplication::applicationPid());
        QVERIFY(!FindTopLevelWindow(title));
        {
            QWidget window;
            window.setWindowTitle(title);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTRY_VERIFY(FindTopLevelWindow(title));
            QVERIFY(!FindTopLevelWindow(title.left(title.size() - 1)));
        }
        QTRY_VERIFY(!FindTopLevelWindow(title)); // closed: gone
    }
};

QTEST_MAIN(TestX11FindWindow)
#include "x11_findwindow.moc"
