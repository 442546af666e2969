// The progress window: one step 200 ms after showing, the tick limit, and
// no way for the user to close it.
#include "core/globalvar.h"
#include "pages/formprogress.h"
#include "platform/system.h"
#include "support/testutil.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QtTest>

// Each test runs the window modally through ShowCentered and installs a step callback, which the
// window calls once while it is shown. The test ends the modal loop itself with SetModalResult, or
// lets the tick limit end it with MR_CANCEL.
class TestProgress : public QObject {
    Q_OBJECT
private slots:
    // Tests that speed up the ticks change a shared time scale, so it is reset here. The leftover
    // check fails any test that leaves a window open.
    void cleanup()
    {
        SetTestTimeScale(1.0);
        QVERIFY2(LeftoverWindows().isEmpty(), qPrintable(LeftoverWindows()));
    }

    void stepRunsOnceAfter200ms()
    {
        TFormProgress progress;
        int steps = 0;
        qint64 at = -1;
        QElapsedTimer clock;
        progress.SetStepCallback([&] {
            ++steps;
            at = clock.elapsed();
            // ends a little later, from the window's own loop
            QTimer::singleShot(500, &progress, [&] { progress.SetModalResult(MR_OK); });
        });
        // The clock starts just before showing, so `at` is the delay from showing to the step. The
        // 190 ms floor leaves 10 ms of timer slack below 200 ms.
        clock.start();
        QCOMPARE(progress.ShowCentered(nullptr), MR_OK);
        QCOMPARE(steps, 1);
        QVERIFY2(at >= 190 && at < 600, qPrintable(QString::number(at)));
        QVERIFY(progress.Ticks() >= 2); // the window went on ticking after the step
        QCOMPARE(progress.windowTitle(), g_Var.AppTitle);
        QCOMPARE(progress.size(), QSize(190, 50));
    }

    void givesUpAfter1500Ticks()
    {
        // At this scale a tick is 2 ms, so it is 200 ms at scale 1.0. The 1500-tick limit then
        // takes about 3 s instead of 300 s.
        SetTestTimeScale(0.01); // 2 ms a tick
        TFormProgress progress;
        int steps = 0;
        progress.SetStepCallback([&] { ++steps; });
        QCOMPARE(progress.ShowCentered(nullptr), MR_CANCEL);
        QCOMPARE(steps, 1);
        // No callback ends the loop here, so the counter runs to 1501 and ShowCentered returns
        // MR_CANCEL.
        QCOMPARE(progress.Ticks(), 1501);
    }

    void userCannotCloseIt()
    {
        TFormProgress progress;
        bool stillOpen = false;
        progress.SetStepCallback([&] {
            // The close attempts run inside the callback because only then is the modal window up.
            // processEvents delivers the queued close events before the visibility check. The
            // final SetModalResult is what lets ShowCentered return.
            QTest::keyClick(&progress, Qt::Key_F4, Qt::AltModifier);
            QTest::keyClick(&progress, Qt::Key_Escape);
            progress.close();
            QCoreApplication::processEvents();
            stillOpen = progress.isVisible();
            progress.SetModalResult(MR_CANCEL);
        });
        QCOMPARE(progress.ShowCentered(nullptr), MR_CANCEL);
        QVERIFY(stillOpen);
    }

    void hintGrowsTheWindowBelowTheBar()
    {
        TFormProgress progress;
        progress.SetHint("Now press the WPS button of your wireless adapter (within two minutes).");
        const QRect bar = progress.ProgressBar1->geometry();
        const QRect hint = progress.LbHint->geometry();
        QVERIFY(!progress.LbHint->isHidden());
        QCOMPARE(progress.width(), 190);
        // The hint is laid out below the bar and fully inside the window with 1 px to spare. It is
        // given at least the height its wrapped lines need at its width, while the width stays
        // 190.
        QVERIFY(hint.top() > bar.bottom());
        QVERIFY(progress.rect().contains(hint.adjusted(-1, -1, 1, 1)));
        QVERIFY(hint.height() >= progress.LbHint->heightForWidth(hint.width()));
        // the outline goes round the grown part too
        const QImage img = progress.grab().toImage();
        QVERIFY(QColor(img.pixel(0, img.height() - 5)) != QColor(Qt::white));
        QVERIFY(QColor(img.pixel(img.width() - 1, img.height() - 5)) != QColor(Qt::white));
        // Clearing the hint hides it and shrinks the window back to its bare size.
        progress.SetHint(QString());
        QCOMPARE(progress.size(), QSize(190, 50));
        QVERIFY(progress.LbHint->isHidden());
    }

    void barStartsOverWhenFull()
    {
        SetTestTimeScale(0.01);
        TFormProgress progress;
        int seen = 0;
        progress.SetStepCallback([&] {
            // The timer is parented to the window, so it goes away with it. It samples the bar
            // every 1 ms, and the test stops after 150 ticks, about 300 ms at 2 ms a tick.
            QTimer *t = new QTimer(&progress);
            QObject::connect(t, &QTimer::timeout, &progress, [&] {
                seen = std::max(seen, progress.ProgressBar1->value());
                if (progress.Ticks() > 150)
                    progress.SetModalResult(MR_OK);
            });
            t->start(1);
        });
        QCOMPARE(progress.ShowCentered(nullptr), MR_OK);
        // A maximum of at least 90 shows the bar nearly filled. A final value under 60 shows it
        // started over.
        QVERIFY(seen >= 90);
        QVERIFY(progress.ProgressBar1->value() < 60); // started over after 100
    }
};

QTEST_MAIN(TestProgress)
#include "test_progress.moc"
