// The launcher window: the user-guide sub-menu, the three outcomes of the
// user guide, the installer watch, registration, the guide folder, exit and
// the relay of messages to the wizard.
#include "autorun/formautorun.h"
#include "controls/kximage.h"
#include "controls/trifacebtn.h"
#include "core/globalvar.h"
#include "pages/framebase.h"
#include "platform/shell.h"
#include "platform/system.h"
#include "platform/ttimer.h"
#include "platform_ui/dialogs.h"
#include "platform_ui/findwindow.h"
#include "support/testutil.h"
#include "wizard/formmain.h"

#include <QFontDatabase>
#include <QMessageBox>
#include <QtTest>
#include <memory>

// Shell queries and launches go through hooks that read and write this fixture's fields, so a test
// sets what the shell answers and reads back what was handed to it.
class TestLauncher : public QObject {
    Q_OBJECT
    std::unique_ptr<CProgramDir> dir;
    std::unique_ptr<CScopedAnswerer> answers;
    // Each entry is the verb and the target joined by a space, for example "open <dir>guide.pdf".
    QStringList shell; // what was handed to the shell
    // Returned by the first hook for every query, whatever path it is given.
    int association = SHELL_OK;
    // Returned by the execute hook for every launch that reaches it.
    int executeResult = SHELL_OK;
    // The hooks in place before this test case, put back by cleanupTestCase.
    ShellHooks previousHooks;

    void load(const QByteArray &profile) { dir->loadProfile(profile); }

private slots:
    void initTestCase()
    {
        // The lambdas read the fields at call time, so a test can change an outcome by assigning
        // association or executeResult even after the form exists.
        previousHooks =
            SetShellHooks(ShellHooks{[this](const QString &) { return association; },
                                     [this](const QString &verb, const QString &target) {
                                         shell << verb + QLatin1Char(' ') + target;
                                         return executeResult;
                                     }});
    }
    void cleanupTestCase() { SetShellHooks(previousHooks); }
    void init()
    {
        shell.clear();
        association = SHELL_OK;
        executeResult = SHELL_OK;
        // The answerer records every message box shown (text, caption, flags) and answers them
        // from recorder.boxAnswers.
        answers = std::make_unique<CScopedAnswerer>();
        dir = std::make_unique<CProgramDir>();
        // Each test starts from an empty profile, so the defaults apply unless it loads its own.
        load("");
    }
    void cleanup()
    {
        answers.reset();
        // The find-window hook and the time scale are put back here, so a failed test does not
        // leave them changed for the next one.
        SetFindWindowHook({});
        SetTestTimeScale(1.0);

        QVERIFY2(LeftoverWindows().isEmpty(), qPrintable(LeftoverWindows()));
    }

    void shippedProfilesLeaveNoHoleInTheMenu_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("default") << "setup-wizard.ini";
        QTest::newRow("registration hidden") << "kvl-3308mx.ini";
    }
    void shippedProfilesLeaveNoHoleInTheMenu()
    {
        // The shown menu items follow each other at the designed spacing,
        // with the sub-menu closed and open.
        QFETCH(QString, file);
        QFile profile(SOURCE_DIR "/resources/profiles/" + file);
        QVERIFY(profile.open(QIODevice::ReadOnly));
        load(profile.readAll());
        TFormAutorun form;
        // Pass 0 checks the menu with the sub-menu closed and pass 1 with it open; the click at
        // the end of each pass toggles it.
        for (int open = 0; open < 2; ++open) {
            QList<QWidget *> items;
            for (QWidget *w :
                 {static_cast<QWidget *>(form.BtnSetupWizard), static_cast<QWidget *>(form.BtnUG),
                  static_cast<QWidget *>(form.BtnUG_UG), static_cast<QWidget *>(form.BtnUG_QIG),
                  static_cast<QWidget *>(form.BtnProductReg), static_cast<QWidget *>(form.BtnExit)})
                if (w->isVisibleTo(&form))
                    items << w;
            // Sorting by y lets each item be compared with the one directly above it on screen.
            std::sort(items.begin(), items.end(),
                      [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
            for (int i = 1; i < items.size(); ++i) {
                // geometry().bottom() is y + height - 1, so an item at y 100 with height 30 ends
                // at 129, and a next item at y 130 gives a gap of 0.
                const int gap = items[i]->y() - items[i - 1]->geometry().bottom() - 1;
                QVERIFY2(gap >= 0 && gap <= 9, qPrintable(items[i]->objectName()));
            }
            form.BtnUG->click();
        }
    }

    void messageBoxIsWideEnoughForItsTitle()
    {
        const QString title = "KVL-3308MX Wireless N Access Point";
        const QFontMetrics fm(QFontDatabase::systemFont(QFontDatabase::TitleFont));
        // The width the title bar needs must exceed the plain text width of the title in the title
        // font.
        QVERIFY(TitleBarWidth(title) > fm.horizontalAdvance(title));
        const auto box = MakeMessageBox(nullptr, "No SSID", title, MB_OK | MB_ICONINFORMATION);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        // The box is first measured once it is exposed; its width must not cut the title off.
        QVERIFY2(box->width() >= TitleBarWidth(title), qPrintable(QString::number(box->width())));
    }

    void subMenuMovesTwoButtonsAndBack()
    {
        TFormAutorun form;
        const QPoint reg = form.BtnProductReg->pos(), exit = form.BtnExit->pos();
        QVERIFY(form.BtnUG_UG->isHidden() && form.BtnUG_QIG->isHidden());
        form.BtnUG->click();
        QVERIFY(form.SubMenuOpen());
        // Opening the sub-menu moves both buttons below it down by 48 pixels, the room the two
        // sub-items take.
        QCOMPARE(form.BtnProductReg->pos(), reg + QPoint(0, 48));
        QCOMPARE(form.BtnExit->pos(), exit + QPoint(0, 48));
        QVERIFY(!form.BtnUG_UG->isHidden() && !form.BtnUG_QIG->isHidden());
        // the sub-items sit between the user-guide button and the moved ones
        QVERIFY(form.BtnUG_UG->y() >= form.BtnUG->geometry().bottom());
        QVERIFY(form.BtnUG_QIG->geometry().bottom() < form.BtnProductReg->y());
        form.BtnUG->click();
        QCOMPARE(form.BtnProductReg->pos(), reg);
        QCOMPARE(form.BtnExit->pos(), exit);
        QVERIFY(form.BtnUG_UG->isHidden() && form.BtnUG_QIG->isHidden());
    }

    void userGuideOutcomes()
    {
        dir->write("guide.pdf", "%PDF-1.4");
        load("[Product]\nUserGuide=guide.pdf\n[Message]\nER_FILE_UG=No guide here\n");
        TFormAutorun form;
        // Success: the guide path is handed to the shell with "open", and no box is shown.
        form.BtnUG_UGClick(); // opened
        QCOMPARE(shell, QStringList({"open " + dir->path() + "guide.pdf"}));
        QVERIFY(answers->recorder.boxes.isEmpty());

        executeResult = SE_ERR_FNF; // the shell failed: result 2
        form.BtnUG_UGClick();
        QCOMPARE(answers->recorder.boxes.size(), 1);
        // The failure text comes from ER_FILE_UG in the profile's [Message] section, shown with
        // the program's message title.
        QCOMPARE(answers->recorder.boxes[0].text, QString("No guide here"));
        QCOMPARE(answers->recorder.boxes[0].caption, g_Var.MsgTitle);
        QCOMPARE(answers->recorder.boxes[0].flags, unsigned(MB_OK | MB_ICONINFORMATION));
    }

    void noReaderOffersTheInstaller()
    {
        dir->write("guide.pdf", "%PDF-1.4");
        dir->write("AR/setup.exe", "MZ");
        load("[Product]\nUserGuide=guide.pdf\nAcrobatReader=AR/setup.exe\n");
        // The association query reports that no program opens the guide, so the launcher offers
        // the installer instead.
        association = SE_ERR_NOASSOC;
        TFormAutorun form;

        // Answering No starts nothing and leaves the install watch off.
        answers->recorder.boxAnswers = {IDNO};
        form.BtnUG_UGClick();
        QCOMPARE(answers->recorder.boxes.last().text,
                 QString("Acrobat Reader is not installed. Would you like to install it now?"));
        QVERIFY(answers->recorder.boxes.last().flags & MB_YESNO);
        QVERIFY(shell.isEmpty());
        QVERIFY(!form.TimerInstAcrobat->Enabled());

        answers->recorder.boxAnswers = {IDYES};
        form.BtnUG_UGClick();
        QCOMPARE(shell, QStringList({"open " + dir->path() + "AR/setup.exe"}));
        // Answering Yes runs the installer and starts the watch with a 10-second first interval.
        QVERIFY(form.TimerInstAcrobat->Enabled());
        QCOMPARE(form.TimerInstAcrobat->Interval(), 10000);

        // while the watch runs the question is not asked again
        const int boxes = answers->recorder.boxes.size();
        form.BtnUG_UGClick();
        QCOMPARE(answers->recorder.boxes.size(), boxes);
    }

    void installerThatCannotStartSaysSo()
    {
        dir->write("guide.pdf", "%PDF-1.4");
        // The installer named in the profile does not exist, and the execute hook reports it
        // missing.
        load("[Product]\nUserGuide=guide.pdf\nAcrobatReader=missing.exe\n");
        association = SE_ERR_NOASSOC;
        executeResult = SE_ERR_FNF;
        TFormAutorun form;
        answers->recorder.boxAnswers = {IDYES};
        form.BtnUG_UGClick();
        QCOMPARE(answers->recorder.boxes.last().text,
                 QString("Unable to find Acrobat Reader setup file."));
        // A failed start shows the message and does not start the watch.
        QVERIFY(!form.TimerInstAcrobat->Enabled());
    }

    void installerWatchOpensTheGuideAboutFourTicksAfterItsWindowCloses()
    {
        dir->write("guide.pdf", "%PDF-1.4");
        load("[Product]\nUserGuide=guide.pdf\nAcrobatReaderTitle=Reader Setup\n");
        bool installerOpen = true;
        QStringList asked;
        // The hook answers whether a window with the given title is open; the test controls it
        // through installerOpen.
        SetFindWindowHook([&](const QString &title) {
            asked << title;
            return installerOpen;
        });
        TFormAutorun form;
        // The timer is switched on directly, so the ticks are driven by hand instead of by time.
        form.TimerInstAcrobat->SetEnabled(true);
        form.TimerInstAcrobatTimer();
        form.TimerInstAcrobatTimer();
        // After the two ticks the watch checks every second, and the count of ticks without the
        // window stays at 0 while the window is seen.
        QCOMPARE(form.TimerInstAcrobat->Interval(), 1000); // watching every second
        QCOMPARE(form.InstallerTicks(), 0);
        QCOMPARE(asked.first(), QString("Reader Setup"));
        QVERIFY(shell.isEmpty());
        installerOpen = false;
        for (int i = 0; i < 3; ++i)
            form.TimerInstAcrobatTimer();
        QVERIFY(shell.isEmpty());
        QVERIFY(form.TimerInstAcrobat->Enabled());
        form.TimerInstAcrobatTimer(); // the fourth tick without the window
        QCOMPARE(shell, QStringList({"open " + dir->path() + "guide.pdf"}));
        // The fourth tick without the window opens the guide, stops the watch and resets the
        // count.
        QVERIFY(!form.TimerInstAcrobat->Enabled());
        QCOMPARE(form.InstallerTicks(), 0);
    }

    // Offscreen, like on Wayland, no other program's window can be seen: the
    // watch waits for the installer's process instead.
    void installerWatchWaitsForTheProcessWhereWindowsCannotBeSeen()
    {
        // The test relies on window lookup being unavailable on the platform it runs on.
        QVERIFY(!CanFindWindows());
        dir->write("guide.pdf", "%PDF-1.4");
        // The script waits until a file named after itself plus ".done" exists, so the test
        // decides when the installer ends.
        const QString installer =
            dir->write("setup.sh", "#!/bin/sh\nwhile [ ! -e \"$0.done\" ]; do sleep 0.05; done\n");
        // The script must be executable for the real shell hook to start it as a process.
        QFile::setPermissions(installer, QFile::permissions(installer) | QFileDevice::ExeOwner);
        load("[Product]\nUserGuide=guide.pdf\nAcrobatReader=setup.sh\n");
        // Only the installer goes to the real shell hooks, so a real process starts; every other
        // launch is recorded.
        const ShellHooks recorder =
            SetShellHooks({[this](const QString &) { return association; },
                           [&](const QString &verb, const QString &target) {
                               if (target == installer)
                                   return DefaultShellHooks().execute(verb, target);
                               shell << verb + QLatin1Char(' ') + target;
                               return SHELL_OK;
                           }});
        // The guard puts back the fixture's hooks even if a check below fails.
        const auto restore = qScopeGuard([&] { SetShellHooks(recorder); });
        association = SE_ERR_NOASSOC;
        TFormAutorun form;
        answers->recorder.boxAnswers = {IDYES};
        form.BtnUG_UGClick();
        const qint64 process = LastStartedProcess();
        QVERIFY(process > 0);
        QVERIFY(form.TimerInstAcrobat->Enabled());
        form.TimerInstAcrobatTimer();
        QCOMPARE(form.TimerInstAcrobat->Interval(), 1000);
        // While the process runs, ticks count nothing towards opening the guide.
        QCOMPARE(form.InstallerTicks(), 0);
        dir->write("setup.sh.done", "");
        // Waits up to 5 seconds for the script to notice the file and exit.
        QTRY_VERIFY_WITH_TIMEOUT(!IsProcessRunning(process), 5000);
        association = SHELL_OK; // the reader is installed now
        // Four ticks after the process ends open the guide, as with the window watch.
        for (int i = 0; i < 4; ++i)
            form.TimerInstAcrobatTimer();
        QCOMPARE(shell, QStringList({"open " + dir->path() + "guide.pdf"}));
        QVERIFY(!form.TimerInstAcrobat->Enabled());
    }

    void registrationAndGuideFolder()
    {
        {
            // The inner scope destroys the first form before the checks, so its launches are the
            // only ones recorded.
            TFormAutorun form;
            form.BtnProductRegClick(); // no address: nothing
            form.BtnUG_QIGClick();     // default folder name, as written
        }
        // With no registration address nothing is launched; the guide folder defaults to "QIG" and
        // is opened with "explore".
        QCOMPARE(shell, QStringList({"explore QIG"}));
        shell.clear();
        load("[Product]\nProductReg=https://example.com/reg\nQIG=Manual/QIG\n");
        TFormAutorun form;
        form.BtnProductRegClick();
        form.BtnUG_QIGClick();
        // Both profile values are handed to the shell as written, without the program directory in
        // front.
        QCOMPARE(shell, QStringList({"open https://example.com/reg", "explore Manual/QIG"}));
    }

    void profileHidesTheRegistrationButton()
    {
        // Positions prefixed with "$" are hexadecimal: $10 is 16 and $20 is 32.
        load("[FormAutorun_Visible]\nBtnProductReg=0\n[FormAutorun_CtrlPos]\nBtnExit=$10,$20\n");
        TFormAutorun form;
        QVERIFY(form.BtnProductReg->isHidden());
        QCOMPARE(form.BtnExit->pos(), QPoint(16, 32));
        // The profile changes only what it names; the form keeps its size of 600 by 450.
        QCOMPARE(form.size(), QSize(600, 450));
    }

    void wizardBackShowsTheLauncherAgainAndExitClosesIt()
    {
        TFormAutorun form;
        // Registered as the main form, so the wizard sends its navigation messages to it.
        SetMainForm(&form);
        TFormMain wizard;
        form.show();
        // The wizard opens on the licence page (no licence: it passes on to
        // the tutorial); Back there closes it with "back".
        QTimer::singleShot(0, &wizard, [&] {
            QVERIFY(!form.isVisible());
            PostMessage(&form, UM_NAVIGATE, NAV_BACK, 0);
        });
        form.BtnSetupWizardClick();
        QVERIFY(form.isVisible());
        // After Back the launcher shows again, and the wizard has moved on from the licence page
        // to the first tutorial page.
        QCOMPARE(wizard.CurrentPage->objectName(), QString("FrameTutorial1"));

        // Yes answers the box that may be shown on the way out, so the exit goes ahead.
        answers->recorder.boxAnswers = {IDYES};
        QTimer::singleShot(0, &wizard, [&] { PostMessage(&form, UM_NAVIGATE, NAV_EXIT, 0); });
        form.BtnSetupWizardClick();
        QVERIFY(!form.isVisible()); // closed: the program ends
        // Unregistered before the form is destroyed at the end of the scope.
        SetMainForm(nullptr);
    }
};

QTEST_MAIN(TestLauncher)
#include "test_launcher.moc"
