// The WPS page without a device: texts and layout by mode, when Connect is
// offered, the input messages, and the device's PIN arriving.
#include "wlpages_support.h"

#include "controls/image.h"
#include "controls/trifacebtn.h"
#include "core/globalvar.h"
#include "pages/framewpsmethod.h"
#include "platform/ttimer.h"
#include "platform_ui/dialogs.h"
#include "protocol/formudp.h"
#include "support/testutil.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>
#include <memory>

class TestWlPagesWps : public QObject {
    Q_OBJECT
    CProgramDir dir;
    CNavCatcher nav;
    std::unique_ptr<TFrameWPSMethod> page;
    std::unique_ptr<CScopedAnswerer> answers;

    // The device mode is set before the forward entry, which lays out the page by it; the entry
    // must return true.
    void enter(int mode)
    {
        g_Var.DeviceMode = mode;
        QVERIFY(page->EnterPage(nullptr, DIR_FORWARD, 0));
    }

private slots:
    void initTestCase()
    {
        // The PBC message and bridge SSID label are overridden, and ER_SSID supplies the
        // empty-SSID message. The PIN info has no key here.
        dir.loadProfile("[Product]\nMsgTitle=WPS Test\n"
                        "[String]\nWPSMethod_AP_MODE_PBC_MSG=Press it.\n"
                        "WPSMethod_BRIDGE_MODE_SSID=Join:\n"
                        "[Message]\nER_SSID=Name the access point.\n");
        SetMainForm(&nav);
    }
    void init()
    {
        answers = std::make_unique<CScopedAnswerer>();
        page = std::make_unique<TFrameWPSMethod>();
        page->InitPage();
        page->show();
        // Set after InitPage; a bridge entry copies this SSID into the SSID box.
        g_Var.SurveyChoice = Entry("Picked AP", 60, 6);
    }
    void cleanup()
    {
        page.reset();
        answers.reset();

        QVERIFY2(LeftoverWindows().isEmpty(), qPrintable(LeftoverWindows()));
    }

    void accessPointLayoutAndTexts()
    {
        enter(DEVICE_AP);
        // A forward entry checks Push Button by default.
        QVERIFY(page->RBtnPBC->isChecked());
        QCOMPARE(page->LbPBCInfo->text(), QString("Press it."));
        QCOMPARE(page->LbPINInfo->text(), QString()); // no key: empty
        QCOMPARE(page->LbWPSMethodMsg->text(), QString());
        QCOMPARE(page->LbSSID->text(), QString("Wireless Device SSID:"));
        QCOMPARE(page->LbDevPIN->text(), QString("Wireless Device PIN:"));
        QCOMPARE(page->EdtSSID->text(), QString());
        // Rows sit 23 pixels apart below the PIN radio: the PIN edit and label one row down, the
        // info two rows down.
        const int t = page->RBtnPIN->y();
        QCOMPARE(page->EdtPIN->y(), t + 23);
        QCOMPARE(page->LbDevPIN->y(), t + 23);
        QCOMPARE(page->LbPINInfo->y(), t + 46);
        QVERIFY(page->EdtPIN->isVisible());
        QVERIFY(!page->LbDevPINCode->isVisible());
        QVERIFY(!page->EdtSSID->isVisible());
        QVERIFY(!page->BtnSelect->isVisible());
        // 180000 ms is three minutes; the timer stays off until an attempt starts.
        QCOMPARE(page->TimerTimerout->Interval(), 180000);
        QVERIFY(!page->TimerTimerout->Enabled());
    }

    void bridgeLayoutAndTexts()
    {
        enter(DEVICE_WBRIDGE);
        QCOMPARE(page->LbSSID->text(), QString("Join:"));
        QCOMPARE(page->LbDevPIN->text(), QString("Device PIN:"));
        QCOMPARE(page->EdtSSID->text(), QString("Picked AP"));
        const int t = page->RBtnPIN->y();
        // The SSID row takes the first row, which pushes the PIN row to t + 46 and the info to t +
        // 69.
        QCOMPARE(page->EdtSSID->y(), t + 23);
        // Select sits level with the SSID box and covers no other control
        const QRect select = page->BtnSelect->geometry();
        const QRect ssid(page->EdtSSID->mapTo(page.get(), QPoint()), page->EdtSSID->size());
        QCOMPARE(select.center().y(), ssid.center().y());
        QVERIFY(select.left() > ssid.right());
        // No visible widget may overlap the Select button, except the button itself, its
        // ancestors, the background image and the group box.
        for (QWidget *w : page->findChildren<QWidget *>()) {
            if (w == page->BtnSelect || !w->isVisibleTo(page.get()) ||
                w->isAncestorOf(page->BtnSelect) || w == static_cast<QWidget *>(page->ImgBG) ||
                w == static_cast<QWidget *>(page->GBoxWPSMethod))
                continue;
            const QRect other(w->mapTo(page.get(), QPoint()), w->size());
            QVERIFY2(!select.intersects(other), qPrintable(w->objectName()));
        }
        QCOMPARE(page->EdtPIN->y(), t + 46);
        QCOMPARE(page->LbPINInfo->y(), t + 69);
        // The device PIN label takes the PIN edit's place and shows 16 dots until the device
        // reports its PIN.
        QCOMPARE(page->LbDevPINCode->pos(), page->EdtPIN->pos());
        QVERIFY(page->LbDevPINCode->isVisible());
        QCOMPARE(page->LbDevPINCode->text(), QString("................"));
        QVERIFY(!page->EdtPIN->isVisible());
        QVERIFY(page->EdtSSID->isVisible());
        QVERIFY(page->BtnSelect->isVisible());
        // the device's PIN arrives and fills both
        std::strcpy(g_Var.APClientPIN, "35167498");
        // A reply for WAIT_STATION_GET_CONFIG with LParam 1 copies g_Var.APClientPIN into both the
        // label and the edit.
        SendMessage(page.get(), UM_UDP_REPLY, WAIT_STATION_GET_CONFIG, 1);
        QCOMPARE(page->LbDevPINCode->text(), QString("35167498"));
        QCOMPARE(page->EdtPIN->text(), QString("35167498"));
        // other messages outside an attempt change nothing
        SendMessage(page.get(), UM_UDP_TIMEOUT, WAIT_STATION_GET_CONFIG, 0);
        SendMessage(page.get(), UM_UDP_EVENT, WPS_STATUS_EVENT, 34);
        QCOMPARE(page->EdtPIN->text(), QString("35167498"));
    }

    void connectIsOfferedWhenComplete_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("pin");
        QTest::addColumn<QString>("pinText");
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<bool>("enabled");
        // Push Button enables Connect in every mode, 3 included. PIN needs exactly 8 digits in
        // access-point mode, 8 digits plus an SSID in bridge mode, and never suffices in mode 3.
        QTest::newRow("push button") << DEVICE_AP << false << ""
                                     << "" << true;
        QTest::newRow("ap, 8 digits") << DEVICE_AP << true << "00001234"
                                      << "" << true;
        QTest::newRow("ap, 7 digits") << DEVICE_AP << true << "1234567"
                                      << "" << false;
        QTest::newRow("bridge, pin and ssid") << DEVICE_WBRIDGE << true << "35167498"
                                              << "AP" << true;
        QTest::newRow("bridge, no ssid") << DEVICE_WBRIDGE << true << "35167498"
                                         << "" << false;
        QTest::newRow("bridge, short pin") << DEVICE_WBRIDGE << true << "1234"
                                           << "AP" << false;
        QTest::newRow("other mode, pin") << 3 << true << "35167498"
                                         << "AP" << false;
        QTest::newRow("other mode, button") << 3 << false << ""
                                            << "" << true;
    }
    void connectIsOfferedWhenComplete()
    {
        QFETCH(int, mode);
        QFETCH(bool, pin);
        QFETCH(QString, pinText);
        QFETCH(QString, ssid);
        QFETCH(bool, enabled);
        enter(mode);
        (pin ? page->RBtnPIN : page->RBtnPBC)->click();
        page->EdtPIN->setText(pinText);
        page->EdtSSID->setText(ssid);
        QCOMPARE(page->BtnNext->isEnabled(), enabled);
        // The PIN edit, SSID box and Select button are enabled only while PIN is checked.
        QCOMPARE(page->EdtPIN->isEnabled(), pin);
        QCOMPARE(page->EdtSSID->isEnabled(), pin);
        QCOMPARE(page->BtnSelect->isEnabled(), pin);
    }

    void pinEditTakesEightDigitsOnly()
    {
        enter(DEVICE_AP);
        page->RBtnPIN->click();
        page->EdtPIN->clear();
        // Letters, the dash and spaces are dropped, and typing stops after 8 digits.
        QTest::keyClicks(page->EdtPIN, "12a34-5678 90");
        QCOMPARE(page->EdtPIN->text(), QString("12345678"));
    }

    void inputErrorsStartNothing()
    {
        enter(DEVICE_WBRIDGE);
        page->RBtnPIN->click();
        page->EdtPIN->clear();
        // Connect is forced on, so each click reaches the input checks that the disabled button
        // would otherwise block.
        page->BtnNext->setEnabled(true);
        page->BtnNext->click();
        page->EdtPIN->setText("35167498");
        page->EdtSSID->clear();
        page->BtnNext->setEnabled(true);
        page->BtnNext->click();
        // An empty PIN gives the PIN message, and an empty SSID gives the ER_SSID text with
        // MsgTitle as caption. Neither starts an attempt or navigates.
        QCOMPARE(answers->recorder.boxes.size(), 2);
        QCOMPARE(answers->recorder.boxes[0].text, QString("Invaild PIN Code"));
        QCOMPARE(answers->recorder.boxes[1].text, QString("Name the access point."));
        QCOMPARE(answers->recorder.boxes[1].caption, QString("WPS Test"));
        QCOMPARE(answers->recorder.boxes[1].flags, unsigned(MB_OK | MB_ICONINFORMATION));
        QVERIFY(!page->AttemptRunning());
        QCOMPARE(nav.take(), QList<WPARAM>());
    }

    void backwardEntryKeepsThePage()
    {
        enter(DEVICE_AP);
        page->RBtnPIN->click();
        page->EdtPIN->setText("12345670");
        // Backward entry returns true and keeps the PIN choice, while a new forward entry resets
        // to Push Button and disables the PIN edit.
        QVERIFY(page->EnterPage(nullptr, DIR_BACKWARD, 0));
        QVERIFY(page->RBtnPIN->isChecked());
        enter(DEVICE_AP);
        QVERIFY(page->RBtnPBC->isChecked());
        QVERIFY(!page->EdtPIN->isEnabled());
    }
};

QTEST_MAIN(TestWlPagesWps)
#include "test_wlpages_wps.moc"
