// The wireless profile chain without a device: each sub-page's loading by
// mode, the option lists, the SSID, WEP key and passphrase rules with their
// messages, the reset of the no-security choice and the Back chain.
#include "devpagehost.h"
#include "wlpages_support.h"

#include "controls/trifacebtn.h"
#include "core/globalvar.h"
#include "pages/framewlprofconfirm.h"
#include "pages/framewlprofile.h"
#include "pages/framewlprofpsk.h"
#include "pages/framewlprofsecurity.h"
#include "pages/framewlprofssid.h"
#include "pages/framewlprofwep.h"
#include "pages/framewlprofwlmode.h"
#include "platform_ui/dialogs.h"
#include "support/testutil.h"
#include "ui/widgetutility.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace {

// Plays the host: Next and Back requests step the container.
class Host : public CNavCatcher {
public:
    // The container under test, set by init before each test so navigation reaches the current
    // instance.
    TFrameWlProfile *container = nullptr;
    bool left = false; // the container let the host leave
    // Lets the base class record the message first, then turns each Next or Back request into one
    // StepSubPage call, forward for Next. The result overwrites left on every step, so left only
    // reflects the latest step: true when the container let the host leave, as on Back from the
    // SSID sub-page, and false while it moved between sub-pages or refused.
    void WndProc(TMessage &m) override
    {
        CNavCatcher::WndProc(m);
        if (m.Msg == UM_NAVIGATE && (m.WParam == NAV_NEXT || m.WParam == NAV_BACK))
            left = container->StepSubPage(m.WParam == NAV_NEXT);
    }
};

// Profile sections the pages read: the SSID default for access-point mode, the caption of the
// third wireless-mode item, and the WEP messages. It has no ER_WEP128Hex entry.
const QByteArray kProfile = "[Product]\nMsgTitle=Profile Test\n"
                            "[Setting]\nSSID=from-profile\n"
                            "[String]\nWirlessMode_N=N only\n"
                            "[Message]\nER_WEPKey=Generic WEP\nER_WEP64=Five or ten\n"
                            "ER_WEP64Hex=Ten hex\n";

// Lists each item as "text=data", so a check covers both the shown text and the stored value,
// which is not the index (the mode list holds 9, 0, 6).
QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i) + "=" + box->itemData(i).toString();
    return out;
}

} // namespace

class TestWlPagesProfile : public QObject {
    Q_OBJECT
    CProgramDir dir;
    Host host;
    std::unique_ptr<TFrameWlProfile> c;
    std::unique_ptr<CScopedAnswerer> answers;

    // The message texts shown since the last call.
    QStringList boxes()
    {
        const QStringList out = BoxTexts(answers->recorder);
        // Clearing the recorder makes each call report only the messages raised since the previous
        // call, so a refused step checked after an accepted one sees just its own box.
        answers->recorder.boxes.clear();
        return out;
    }
    // Enters the container forward, as the host does.
    void enter()
    {
        // The three calls run in the host's order; the sub-page loading that the tests check
        // follows from this forward entry.
        c->EnterPage(nullptr, DIR_FORWARD, 0);
        c->show();
        c->AfterEnterPage(nullptr, DIR_FORWARD, 0);
    }
    void next()
    {
        // The click posts a navigation request to the host, and delivering the host's posted
        // events right away makes StepSubPage run before the caller checks at().
        c->CurrentSubPage->BtnNext->click();
        QCoreApplication::sendPostedEvents(&host);
    }
    void back()
    {
        c->CurrentSubPage->BtnBack->click();
        QCoreApplication::sendPostedEvents(&host);
    }
    // The sub-page now shown, compared by pointer against the container's members.
    TFrameBase *at() const { return c->CurrentSubPage; }
    // Walks forward to the security sub-page with `ssid`.
    void toSecurity(const QString &ssid = QStringLiteral("net"))
    {
        enter();
        c->FrameWlProfSSID1->EdtSSID->setText(ssid);
        // The first Next accepts the SSID and shows the wireless-mode sub-page; the second accepts
        // that page's preselected mode.
        next();
        next();
        QCOMPARE(at(), static_cast<TFrameBase *>(c->FrameWlProfSecurity1));
    }
    void chooseSecurity(int value)
    {
        // Selects by item data, not index, so value follows the Security list: 0 None, 1 WEP, 2
        // WPA-PSK.
        SelectComboByValue(c->FrameWlProfSecurity1->CmbSecurity, value);
        next();
    }

private slots:
    void initTestCase()
    {
        // Loaded once for the whole case, so every test reads the same profile texts.
        dir.loadProfile(kProfile);
        // The host becomes the main form so the pages' navigation requests reach its WndProc.
        SetMainForm(&host);
    }
    void init()
    {
        answers = std::make_unique<CScopedAnswerer>();
        // A new container for each test, so no sub-page keeps values from an earlier test.
        c = std::make_unique<TFrameWlProfile>();
        host.container = c.get();
        host.left = false;
        c->InitPage();
        // g_Var is shared by every test and the container reads it on entry, so each test starts
        // in access-point mode with an empty survey choice and a zeroed profile record, and
        // changes these only after init.
        g_Var.DeviceMode = DEVICE_AP;
        g_Var.WlMethod = 1;
        g_Var.SurveyChoice = SurveyEntry{};
        g_Var.NewProfile = _tag_AP_ROFIILE{};
    }
    void cleanup()
    {
        // The container goes before the answerer, and then no top-level window may remain open to
        // leak into the next test.
        c.reset();
        answers.reset();

        QVERIFY2(LeftoverWindows().isEmpty(), qPrintable(LeftoverWindows()));
    }

    void optionListsCarryTheirValues()
    {
        // The first two texts are built in; the third is the WirlessMode_N text from kProfile.
        QCOMPARE(items(c->FrameWlProfWlMode1->CmbMode),
                 QStringList({"2.4GHz 802.11 b/g/n mixed mode=9", "2.4GHz 802.11 b/g mixed mode=0",
                              "N only=6"}));
        QCOMPARE(items(c->FrameWlProfSecurity1->CmbSecurity),
                 QStringList({"None=0", "WEP=1", "WPA-PSK=2"}));
        QCOMPARE(items(c->FrameWlProfWEP1->CmbWEP), QStringList({"64 bit=0", "128 bit=1"}));
        QCOMPARE(items(c->FrameWlProfPSK1->CmbWPAMode),
                 QStringList({"WPA Only=0", "WPA2 Only=1", "WPA or WPA2=2"}));
        QCOMPARE(c->FrameWlProfSSID1->EdtSSID->maxLength(), 32);
        QCOMPARE(c->FrameWlProfPSK1->EdtPassphrase->maxLength(), 64);
        QCOMPARE(c->FrameWlProfSSID1->GBoxSSID->title(), QString(" Wireless Network "));
    }

    void ssidRulesAndSources()
    {
        // The record's SSID and channels are set so the test can see what entry and a refused or
        // accepted Next do to them.
        std::strcpy(g_Var.NewProfile.WL_SSID, "record");
        g_Var.NewProfile.WL_STD_CH = 6;
        g_Var.NewProfile.WL_EXT_CH = 2;
        enter();
        // In access-point mode the edit shows the profile's SSID, not the record's.
        QCOMPARE(c->FrameWlProfSSID1->EdtSSID->text(), QString("from-profile"));
        c->FrameWlProfSSID1->EdtSSID->clear();
        next();
        // An empty SSID raises one message, keeps the SSID sub-page and leaves the record
        // untouched.
        QCOMPARE(boxes(), QStringList({"No SSID"}));
        QCOMPARE(at(), static_cast<TFrameBase *>(c->FrameWlProfSSID1));
        QCOMPARE(QString(g_Var.NewProfile.WL_SSID), QString("record"));
        // a multi-byte text is cut at a character boundary in the record
        c->FrameWlProfSSID1->EdtSSID->setText(QString(31, 'a') + QString::fromUtf8("é"));
        next();
        QCOMPARE(QByteArray(g_Var.NewProfile.WL_SSID), QByteArray(31, 'a'));
        // Accepting an SSID also zeroes both channel fields, so 6 and 2 become 0.
        QCOMPARE(int(g_Var.NewProfile.WL_STD_CH), 0);
        QCOMPARE(int(g_Var.NewProfile.WL_EXT_CH), 0);
        QCOMPARE(at(), static_cast<TFrameBase *>(c->FrameWlProfWlMode1));
        // in bridge mode the surveyed network's name is offered
        g_Var.DeviceMode = DEVICE_WBRIDGE;
        std::strcpy(g_Var.SurveyChoice.SSID, "Cafe & Bar");
        // The same container is entered again, and it reloads the SSID edit according to the new
        // mode.
        enter();
        QCOMPARE(c->FrameWlProfSSID1->EdtSSID->text(), QString("Cafe & Bar"));
    }

    void accessPointModePreselects()
    {
        // Record values that the forward entry is expected to override.
        g_Var.NewProfile.WL_MODE = 6;
        g_Var.NewProfile.WL_SECURITY_MODE = 2;
        toSecurity();
        // The mode list's first item is preselected, so passing the mode page writes 9 over the
        // record's 6, and security shows None although the record held 2.
        QCOMPARE(g_Var.NewProfile.WL_MODE, 9u);
        QCOMPARE(c->FrameWlProfSecurity1->CmbSecurity->currentData().toInt(), 0);
        // Back and forward again: a forward entry always preselects
        SelectComboByValue(c->FrameWlProfSecurity1->CmbSecurity, 2);
        // Back from security shows the mode page. Choosing 6 and going forward stores 6 and again
        // preselects None over the WPA-PSK chosen before.
        back();
        SelectComboByValue(c->FrameWlProfWlMode1->CmbMode, 6);
        next();
        QCOMPARE(g_Var.NewProfile.WL_MODE, 6u);
        QCOMPARE(c->FrameWlProfSecurity1->CmbSecurity->currentData().toInt(), 0);
    }

    void bridgeSecurityFollowsTheSurvey_data()
    {
        QTest::addColumn<int>("cipher");
        QTest::addColumn<int>("auth");
        QTest::addColumn<int>("security");
        QTest::newRow("open") << 0 << 2 << 0;
        // Each row gives the survey entry's cipher and authentication codes and the Security value
        // expected. Open (0,2) gives None, a WEP cipher gives WEP, TKIP, AES or mixed with a PSK
        // code gives WPA-PSK, and AES with code 6 gives None.
        QTest::newRow("wep") << 1 << 0 << 1;
        QTest::newRow("tkip wpa-psk") << 2 << 2 << 2;
        QTest::newRow("aes wpa2-psk") << 3 << 3 << 2;
        QTest::newRow("mixed") << 4 << 4 << 2;
        QTest::newRow("enterprise") << 3 << 6 << 0;
    }
    void bridgeSecurityFollowsTheSurvey()
    {
        QFETCH(int, cipher);
        QFETCH(int, auth);
        QFETCH(int, security);
        g_Var.DeviceMode = DEVICE_WBRIDGE;
        // Arguments: name, signal, channel, then the cipher and authentication codes from the data
        // row.
        g_Var.SurveyChoice = Entry("x", 50, 1, cipher, auth);
        toSecurity();
        QCOMPARE(c->FrameWlProfSecurity1->CmbSecurity->currentData().toInt(), security);
    }

    void noSecurityResetsTheKeysAndSkipsToTheSummary()
    {
        // Every key field is set to a non-default value so that the reset shows.
        _tag_AP_ROFIILE &p = g_Var.NewProfile;
        p.WL_AUTH_MODE = 1;
        p.WL_WEPKEY_LEN = 1;
        p.WL_WEPKEY_INDEX = 3;
        std::strcpy(p.WL_WEPKEY, "secret");
        p.WL_WPA_MODE = 0;
        p.WL_WPA_CIPHER = 0;
        std::strcpy(p.WL_WPA_PSK, "passphrase");
        toSecurity();
        // None skips the WEP and PSK sub-pages and goes straight to the summary.
        chooseSecurity(0);
        QCOMPARE(at(), static_cast<TFrameBase *>(c->FrameWlProfConfirm1));
        QCOMPARE(p.WL_SECURITY_MODE, 0u);
        QCOMPARE(p.WL_AUTH_MODE, 0u);
        QCOMPARE(p.WL_WEPKEY_LEN, 0u);
        // Values after the reset: authentication 0, WEP length 0, WEP index 1, WPA mode 2, WPA
        // cipher 2, and both 128-byte key buffers all zero.
        QCOMPARE(p.WL_WEPKEY_INDEX, 1u);
        QCOMPARE(p.WL_WPA_MODE, 2u);
        QCOMPARE(p.WL_WPA_CIPHER, 2u);
        QVERIFY(std::all_of(p.WL_WEPKEY, p.WL_WEPKEY + 128, [](char ch) { return ch == 0; }));
        QVERIFY(std::all_of(p.WL_WPA_PSK, p.WL_WPA_PSK + 128, [](char ch) { return ch == 0; }));
        // Back retraces: summary -> security -> mode -> SSID -> out
        back();
        QCOMPARE(at(), static_cast<TFrameBase *>(c->FrameWlProfSecurity1));
        back();
        QCOMPARE(at(), static_cast<TFrameBase *>(c->FrameWlProfWlMode1));
        back();
        QCOMPARE(at(), static_cast<TFrameBase *>(c->FrameWlProfSSID1));
        // Between sub-pages StepSubPage returns false and the host stays; only Back from the first
        // sub-page returns true.
        QVERIFY(!host.left);
        back();
        QVERIFY(host.left);
    }

    void wepKeyRules_data()
    {
        // length is the CmbWEP value: 0 for 64 bit, 1 for 128 bit.
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::addColumn<QString>("message");
        // 64 bit takes 5 characters of any kind, including & and space, or 10 hex digits stored
        // uppercased. A non-hex character in 10 gets the ER_WEP64Hex text, and any other length
        // gets ER_WEP64.
        QTest::newRow("5 characters") << 0 << "a&B c"
                                      << "a&B c"
                                      << "";
        QTest::newRow("10 hex digits") << 0 << "0a1b2c3d4e"
                                       << "0A1B2C3D4E"
                                       << "";
        QTest::newRow("10 with a g") << 0 << "0a1b2c3d4g"
                                     << ""
                                     << "Ten hex";
        QTest::newRow("7 characters") << 0 << "abcdefg"
                                      << ""
                                      << "Five or ten";
        // 128 bit takes 13 characters or 26 hex digits; 10 hex digits are refused there.
        QTest::newRow("13 characters") << 1 << "thirteen-char"
                                       << "thirteen-char"
                                       << "";
        QTest::newRow("26 hex digits") << 1 << "abcdef0123456789abcdef0123"
                                       << "ABCDEF0123456789ABCDEF0123"
                                       << "";
        // no ER_WEP128Hex in the profile: the ER_WEPKey text stands in
        QTest::newRow("26 with an x") << 1 << "abcdef0123456789abcdef012x"
                                      << ""
                                      << "Generic WEP";
        QTest::newRow("10 for 128 bit") << 1 << "0a1b2c3d4e"
                                        << ""
                                        << "Generic WEP";
        // An empty key gets the same message as a wrong 64-bit length.
        QTest::newRow("empty") << 0 << ""
                               << ""
                               << "Five or ten";
    }
    void wepKeyRules()
    {
        QFETCH(int, length);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        toSecurity();
        chooseSecurity(1);
        TFrameWlProfWEP *wep = c->FrameWlProfWEP1;
        QCOMPARE(at(), static_cast<TFrameBase *>(wep));
        QCOMPARE(items(wep->CmbAuthen), QStringList({"Open=0", "Shared=1", "Auto=2"}));
        SelectComboByValue(wep->CmbWEP, length);
        // The key edit's limit follows the chosen length: 26 for 128 bit, 10 for 64 bit.
        QCOMPARE(wep->EdtKey1->maxLength(), length == 1 ? 26 : 10);
        // Shared authentication, checked below as WL_AUTH_MODE 1.
        SelectComboByValue(wep->CmbAuthen, 1);
        wep->EdtKey1->setText(key);
        next();
        // A refused key keeps the WEP sub-page and writes nothing, so WL_WEPKEY stays as init
        // zeroed it.
        if (stored.isEmpty()) {
            QCOMPARE(boxes(), QStringList({message}));
            QCOMPARE(at(), static_cast<TFrameBase *>(wep));
            QCOMPARE(g_Var.NewProfile.WL_WEPKEY[0], '\0');
            return;
        }
        QVERIFY(boxes().isEmpty());
        QCOMPARE(at(), static_cast<TFrameBase *>(c->FrameWlProfConfirm1));
        // An accepted key reaches the summary with the key, length, authentication and security
        // mode all stored.
        QCOMPARE(QString(g_Var.NewProfile.WL_WEPKEY), stored);
        QCOMPARE(g_Var.NewProfile.WL_WEPKEY_LEN, uint32_t(length));
        QCOMPARE(g_Var.NewProfile.WL_AUTH_MODE, 1u);
        QCOMPARE(g_Var.NewProfile.WL_SECURITY_MODE, 1u);
    }

    void wepPageLoadsAndEmptiesOnLengthChange()
    {
        _tag_AP_ROFIILE &p = g_Var.NewProfile;
        // A stored 128-bit key that the WEP page is expected to load on entry.
        p.WL_WEPKEY_LEN = 1;
        std::strcpy(p.WL_WEPKEY, "ABCDEF0123456789ABCDEF0123");
        p.WL_AUTH_MODE = 7; // not in the list: Auto in access-point mode
        toSecurity();
        chooseSecurity(1);
        TFrameWlProfWEP *wep = c->FrameWlProfWEP1;
        QCOMPARE(wep->CmbWEP->currentData().toInt(), 1);
        QCOMPARE(wep->EdtKey1->text(), QString(p.WL_WEPKEY));
        // Authentication 7 has no item, so access-point mode falls back to Auto, value 2.
        QCOMPARE(wep->CmbAuthen->currentData().toInt(), 2);
        // Changing the length empties the key and lowers the limit to 10.
        wep->CmbWEP->setCurrentIndex(0);
        QCOMPARE(wep->EdtKey1->text(), QString());
        QCOMPARE(wep->EdtKey1->maxLength(), 10);
        // a client has no Auto: Open is the fallback
        back();
        g_Var.DeviceMode = DEVICE_WBRIDGE;
        g_Var.SurveyChoice = Entry("x", 50, 1, 1, 0);
        p.WL_AUTH_MODE = 2;
        // Length 5 is no item value, so 64 bit is chosen, and the 11-character key loads cut to
        // the 10-character limit.
        p.WL_WEPKEY_LEN = 5;
        std::strcpy(p.WL_WEPKEY, "12345678901");
        // Going forward from security again reloads the WEP page for bridge mode.
        SelectComboByValue(c->FrameWlProfSecurity1->CmbSecurity, 1);
        next();
        // In bridge mode the authentication list has no Auto, so the stored 2 falls back to Open.
        QCOMPARE(items(wep->CmbAuthen), QStringList({"Open=0", "Shared=1"}));
        QCOMPARE(wep->CmbAuthen->currentData().toInt(), 0);
        QCOMPARE(wep->CmbWEP->currentData().toInt(), 0);
        QCOMPARE(wep->EdtKey1->text(), QString("1234567890")); // cut to the limit
    }

    void passphraseRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // empty: accepted
        // 8 to 63 characters of any kind are accepted, spaces included, and 64 must be all hex.
        // Seven characters, or a non-hex 64th character, are refused, each with its own message.
        QTest::newRow("7") << QString(7, 'x')
                           << "Passphrase should be between 8 to 63 "
                              "charachers in ASCII format.";
        QTest::newRow("8") << QString(8, 'x') << "";
        QTest::newRow("63 any") << QString(62, ' ') + "!"
                                << "";
        QTest::newRow("64 hex") << QString(64, 'F') << "";
        QTest::newRow("64 not hex") << QString(63, 'F') + "g"
                                    << "Passphrase should be 64 hex digits.";
    }
    void passphraseRules()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        toSecurity();
        chooseSecurity(2);
        TFrameWlProfPSK *psk = c->FrameWlProfPSK1;
        QCOMPARE(at(), static_cast<TFrameBase *>(psk));
        // WPA2 Only (value 1) shows AES and is stored as cipher 1.
        SelectComboByValue(psk->CmbWPAMode, 1);
        QCOMPARE(psk->LbCipherValue->text(), QString("AES"));
        psk->EdtPassphrase->setText(text);
        next();
        // A refused passphrase stays on the PSK sub-page.
        if (!message.isEmpty()) {
            QCOMPARE(boxes(), QStringList({message}));
            QCOMPARE(at(), static_cast<TFrameBase *>(psk));
            return;
        }
        QCOMPARE(at(), static_cast<TFrameBase *>(c->FrameWlProfConfirm1));
        // Accepted text is stored as typed, with the mode and cipher taken from the list.
        QCOMPARE(QString(g_Var.NewProfile.WL_WPA_PSK), text);
        QCOMPARE(g_Var.NewProfile.WL_WPA_MODE, 1u);
        QCOMPARE(g_Var.NewProfile.WL_WPA_CIPHER, 1u);
    }

    void pskModeAndCipherByDeviceMode()
    {
        _tag_AP_ROFIILE &p = g_Var.NewProfile;
        // Record values the PSK page loads in access-point mode.
        p.WL_WPA_MODE = 0;
        std::strcpy(p.WL_WPA_PSK, "kept-passphrase");
        toSecurity();
        chooseSecurity(2);
        TFrameWlProfPSK *psk = c->FrameWlProfPSK1;
        QCOMPARE(psk->CmbWPAMode->currentData().toInt(), 0);
        QCOMPARE(psk->LbCipherValue->text(), QString("TKIP"));
        QCOMPARE(psk->EdtPassphrase->text(), QString("kept-passphrase"));
        // Index 2 is WPA or WPA2, shown as TKIP and AES and stored as cipher 2.
        psk->CmbWPAMode->setCurrentIndex(2);
        QCOMPARE(psk->LbCipherValue->text(), QString("TKIP and AES"));
        next();
        QCOMPARE(p.WL_WPA_CIPHER, 2u);
        // a client follows the surveyed network's authentication
        const int modes[] = {2, 2, 0, 1, 2, 2};
        g_Var.DeviceMode = DEVICE_WBRIDGE;
        for (int auth = 0; auth < 6; ++auth) {
            // Cipher 3 with each authentication code in turn.
            g_Var.SurveyChoice = Entry("x", 50, 1, 3, auth);
            // Each pass starts on the summary, and two Backs reach security, so the PSK page is
            // entered forward and reloads from the new survey choice.
            back();
            back();
            QCOMPARE(at(), static_cast<TFrameBase *>(c->FrameWlProfSecurity1));
            SelectComboByValue(c->FrameWlProfSecurity1->CmbSecurity, 2);
            next();
            QCOMPARE(psk->CmbWPAMode->currentData().toInt(), modes[auth]);
            // The kept passphrase passes, so each pass ends on the summary again.
            next();
        }
    }

    void backChainThroughWep()
    {
        toSecurity();
        chooseSecurity(1);
        // Five characters make a valid key at the default 64-bit length.
        c->FrameWlProfWEP1->EdtKey1->setText("abcde");
        next();
        QCOMPARE(at(), static_cast<TFrameBase *>(c->FrameWlProfConfirm1));
        back();
        // Back from the summary returns to the WEP page, not to security, because WEP was chosen.
        QCOMPARE(at(), static_cast<TFrameBase *>(c->FrameWlProfWEP1));
        QCOMPARE(c->FrameWlProfWEP1->EdtKey1->text(), QString("abcde")); // as left
        back();
        QCOMPARE(at(), static_cast<TFrameBase *>(c->FrameWlProfSecurity1));
        // Leaving backward hides the WEP sub-page.
        QVERIFY(c->FrameWlProfWEP1->isHidden());
        // an unknown security value stops the forward step
        g_Var.NewProfile.WL_SECURITY_MODE = 5;
        // 5 is no Security value, so the forward step returns false and the shown sub-page stays.
        QVERIFY(!c->StepSubPage(true));
        QCOMPARE(at(), static_cast<TFrameBase *>(c->FrameWlProfSecurity1));
    }
};

QTEST_MAIN(TestWlPagesProfile)
#include "test_wlpages_profile.moc"
