// The profile confirmation page without a device: the summary laid out by
// mode, the saved file's exact bytes, a save that cannot replace the file,
// and the printout read back from a PDF.
#include "wlpages_support.h"

#include "controls/ellipsislabel.h"
#include "controls/trifacebtn.h"
#include "core/globalvar.h"
#include "pages/framewlprofconfirm.h"
#include "platform_ui/dialogs.h"
#include "support/testutil.h"

#include <QLabel>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <memory>

namespace {

// When the file cannot be opened, this returns a visible marker rather than an empty array. A byte
// comparison against the expected file then fails with a readable value.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// A fresh page and answerer are made for every test. The profile loaded once supplies the message
// title and the LbKey caption override. Saved files and the PDF go to a temporary directory that
// is removed with the test object.
class TestWlPagesConfirm : public QObject {
    Q_OBJECT
    CProgramDir dir;
    CNavCatcher nav;
    std::unique_ptr<TFrameWlProfConfirm> page;
    // init creates the answerer before the page, and cleanup destroys them in reverse order. The
    // page is therefore gone before the answerer that served its dialogs.
    std::unique_ptr<CScopedAnswerer> answers;
    QTemporaryDir out;

    // The shared profile is set for the given mode, wireless method and security before the page
    // enters forward. Entering is when the page fills its labels from that profile.
    void enter(int mode, int wlMethod, int security)
    {
        SetTestProfile(mode, wlMethod, security);
        QVERIFY(page->EnterPage(nullptr, DIR_FORWARD, 0));
    }

private slots:
    void initTestCase()
    {
        // The overriding caption "Passphrase:" is what layoutByMode later expects in LbInfo3,
        // proving that page texts are read from the profile.
        dir.loadProfile("[Product]\nMsgTitle=Confirm Test\n"
                        "[TFrameWlProfConfirm]\nLbKey=Passphrase:\n");
        SetMainForm(&nav);
    }
    void init()
    {
        answers = std::make_unique<CScopedAnswerer>();
        page = std::make_unique<TFrameWlProfConfirm>();
        page->InitPage();
        page->show();
    }
    void cleanup()
    {
        page.reset();
        answers.reset();

        QVERIFY2(LeftoverWindows().isEmpty(), qPrintable(LeftoverWindows()));
    }

    void layoutByMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("wlMethod");
        QTest::addColumn<bool>("network");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("heading");
        // The access point and the manual client show the network block; the surveyed client hides
        // it. The next-button caption and the heading depend only on the mode.
        QTest::newRow("access point") << DEVICE_AP << 1 << true << "Configure"
                                      << "Wireless Settings";
        QTest::newRow("client, surveyed") << DEVICE_WBRIDGE << 1 << false << "Connect"
                                          << "Wireless Profile";
        QTest::newRow("client, manual") << DEVICE_WBRIDGE << 2 << true << "Connect"
                                        << "Wireless Profile";
    }
    void layoutByMode()
    {
        QFETCH(int, mode);
        QFETCH(int, wlMethod);
        QFETCH(bool, network);
        QFETCH(QString, next);
        QFETCH(QString, heading);
        // Security 2 is the WPA-PSK case, so the first info row reads "WPA2 Only".
        enter(mode, wlMethod, 2);
        for (QWidget *w :
             {static_cast<QWidget *>(page->LbNetworkInfo), static_cast<QWidget *>(page->LblIP),
              static_cast<QWidget *>(page->LbGateway)})
            QCOMPARE(w->isVisible(), network);
        QCOMPARE(page->BtnNext->text(), next);
        QCOMPARE(page->LbWirelessInfo->text(), heading);
        // With the network block shown, the wireless heading sits 73 px below LbNetworkInfo;
        // otherwise it takes that label's place. The value rows follow every 18 px. For example,
        // top 100 gives SSID at 118 and Info3 at 208. The security caption at top + 54 lines up
        // with the third row, the security value.
        const int top = page->LbNetworkInfo->y() + (network ? 73 : 0);
        QCOMPARE(page->LbWirelessInfo->y(), top);
        const QList<QLabel *> rows = {page->LblSSID,  page->LblWirelessMode, page->LblSecurity,
                                      page->LblInfo1, page->LblInfo2,        page->LblInfo3};
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rows[i]->y(), top + 18 * (i + 1));
        QCOMPARE(page->LbSecurity->y(), top + 54);
        QCOMPARE(page->LblGateway->text(), QString("0.0.0.0"));
        QCOMPARE(page->LblInfo1->text(), QString("WPA2 Only"));
        QCOMPARE(page->LbInfo3->text(), QString("Passphrase:")); // from the profile
        // a backward entry leaves the page as it was
        g_Var.NewProfile.WL_SECURITY_MODE = 0;
        page->EnterPage(nullptr, DIR_BACKWARD, 0);
        QCOMPARE(page->LblInfo1->text(), QString("WPA2 Only"));
    }

    void ssidShowsAmpersandAndEllipsis()
    {
        enter(DEVICE_AP, 1, 0);
        TEllipsisLabel *l = page->LblSSID;
        // The SSID keeps its literal ampersand rather than turning it into a mnemonic. With 1000
        // px it is shown whole.
        QCOMPARE(l->text(), QString("Home & Garden"));
        QCOMPARE(l->ShownText(1000), QString("Home & Garden"));
        // The width of "Home & G" is too narrow for the full name. The shown text then keeps its
        // start and ends in U+2026, and EllipsisEnd reports the cut.
        const QString cut = l->ShownText(l->fontMetrics().horizontalAdvance("Home & G"));
        QVERIFY2(cut.startsWith("Home") && cut.endsWith(QChar(0x2026)), qPrintable(cut));
        QVERIFY(l->EllipsisEnd());
    }

    void longKeyContinuesOnSecondLine()
    {
        // Dark pixels in the label's second line (below the first row).
        const auto inkBelowFirstRow = [this] {
            const QImage img = page->LblInfo3->grab().toImage();
            for (int y = 18; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (qGray(img.pixel(x, y)) < 100)
                        return true;
            return false;
        };
        enter(DEVICE_AP, 1, 2);
        // The default passphrase of the test profile fits on one line, so nothing is drawn below
        // the first row.
        QVERIFY(!inkBelowFirstRow());
        // The buffer is zeroed before the 64 'F' are written, so nothing from the old passphrase
        // follows them.
        std::memset(g_Var.NewProfile.WL_WPA_PSK, 0, sizeof g_Var.NewProfile.WL_WPA_PSK);
        std::memset(g_Var.NewProfile.WL_WPA_PSK, 'F', 64);
        QVERIFY(page->EnterPage(nullptr, DIR_FORWARD, 0));
        QCOMPARE(page->LblInfo3->text(), QString(64, 'F'));
        QVERIFY(inkBelowFirstRow());
        // the whole key fits: the page's message stays below it
        const QRect need = page->LblInfo3->fontMetrics().boundingRect(
            QRect(0, 0, page->LblInfo3->width(), 1000), Qt::TextWrapAnywhere, QString(64, 'F'));
        QVERIFY(need.height() <= page->LblInfo3->height());
        QVERIFY(page->LblInfo3->geometry().bottom() <= page->LbComfirmMsg->y());
    }

    // Lines end in CRLF and values are indented by a tab. The network block appears in exactly the
    // rows where layoutByMode shows it. The WEP row lists key length and authentication instead of
    // WPA mode and cipher. The SSID line has no colon.
    void savedFile_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("wlMethod");
        QTest::addColumn<int>("security");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("access point, WPA-PSK")
            << DEVICE_AP << 1 << 2
            << QByteArray("Network Settings\r\n"
                          "\tIP Address: 192.168.1.2\r\n"
                          "\tSubnet: 255.255.255.0\r\n"
                          "\tGateway: 0.0.0.0\r\n"
                          "Wireless Settings\r\n"
                          "\tSSID Home & Garden\r\n"
                          "\tWireless Mode: 2.4GHz 802.11 b/g/n mixed mode\r\n"
                          "\tSecurity Mode: WPA-PSK\r\n"
                          "\tWPA Mode: WPA2 Only\r\n"
                          "\tCipher Type: AES\r\n"
                          "\tPassphrase: office fifty\r\n");
        QTest::newRow("client, surveyed, WEP")
            << DEVICE_WBRIDGE << 1 << 1
            << QByteArray("Wireless Profile\r\n"
                          "\tSSID Home & Garden\r\n"
                          "\tWireless Mode: 2.4GHz 802.11 b/g/n mixed mode\r\n"
                          "\tSecurity Mode: WEP\r\n"
                          "\tWEP Key Length: 128 bit\r\n"
                          "\tAuthentication: Auto\r\n"
                          "\tPassphrase: ABCDEF0123456789ABCDEF0123\r\n");
        QTest::newRow("client, manual, none")
            << DEVICE_WBRIDGE << 2 << 0
            << QByteArray("Network Settings\r\n"
                          "\tIP Address: 192.168.1.2\r\n"
                          "\tSubnet: 255.255.255.0\r\n"
                          "\tGateway: 0.0.0.0\r\n"
                          "Wireless Profile\r\n"
                          "\tSSID Home & Garden\r\n"
                          "\tWireless Mode: 2.4GHz 802.11 b/g/n mixed mode\r\n"
                          "\tSecurity Mode: None\r\n");
    }
    void savedFile()
    {
        QFETCH(int, mode);
        QFETCH(int, wlMethod);
        QFETCH(int, security);
        QFETCH(QByteArray, bytes);
        enter(mode, wlMethod, security);
        // The file is named after the data tag, so the rows do not overwrite each other's results.
        const QString path = out.filePath(QString("saved-%1.txt").arg(QTest::currentDataTag()));
        // an existing, longer file is replaced whole
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4096, 'x'));
        old.close();
        // The answerer hands this path to the next save dialog and counts each request. The empty
        // box list checks that a good save shows no message box.
        answers->recorder.saveAnswers = {path};
        page->BtnSave->click();
        QCOMPARE(answers->recorder.saveRequests, 1);
        QCOMPARE(readFile(path), bytes);
        QVERIFY(answers->recorder.boxes.isEmpty());
    }

    void saveCancelledOrImpossibleWritesNothing()
    {
        enter(DEVICE_AP, 1, 2);
        // No answer is queued, so this first request counts as a cancelled dialog.
        page->BtnSave->click(); // cancelled
        QCOMPARE(answers->recorder.saveRequests, 1);
        // The parent folder does not exist, so the save cannot create the file.
        const QString missing = out.filePath("no-such-folder/settings.txt");
        answers->recorder.saveAnswers = {missing};
        page->BtnSave->click();
        QVERIFY(!QFile::exists(missing));
        // a folder in the way: the save fails and nothing is left behind
        const QString folder = out.filePath("a-folder.txt");
        QDir().mkpath(folder);
        answers->recorder.saveAnswers = {folder};
        page->BtnSave->click();
        QVERIFY(QFileInfo(folder).isDir());
        // A leftover written beside the target under its name plus a suffix would match this
        // pattern. None may remain, and no message box may appear for any of the three saves.
        QCOMPARE(QDir(out.path()).entryList({"*.txt.*"}, QDir::Files), QStringList());
        QVERIFY(answers->recorder.boxes.isEmpty());
    }

    void printsTheSummary()
    {
        enter(DEVICE_AP, 1, 2);
        // The print answer false cancels the print dialog. With true, the answerer sends the
        // printout to the PDF path.
        answers->recorder.printAnswers = {false};
        page->BtnPrint->click(); // cancelled: nothing printed
        const QString pdf = out.filePath("summary.pdf");
        QVERIFY(!QFile::exists(pdf));
        answers->recorder.printAnswers = {true};
        answers->recorder.printToPdf = pdf;
        page->BtnPrint->click();
        QVERIFY(QFile::exists(pdf));
        QProcess text;
        // The -bbox option makes pdftotext emit an HTML list of words, each with its box in points
        // and in reading order.
        text.start("pdftotext", {"-bbox", pdf, "-"});
        QVERIFY(text.waitForFinished(10000));
        const QString html = QString::fromUtf8(text.readAllStandardOutput());
        // words with their boxes, in reading order
        QRegularExpression word(
            "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">"
            "([^<]*)</word>");
        struct Word {
            double x, top, bottom;
            QString text;
        };
        QList<Word> words;
        for (auto m = word.globalMatch(html); m.hasNext();) {
            const auto w = m.next();
            words << Word{w.captured(1).toDouble(), w.captured(2).toDouble(),
                          w.captured(3).toDouble(), w.captured(4)};
        }
        QStringList lines;
        QList<double> lineX;
        QList<double> lineTop;
        double lastTop = -1;
        // A word starts a new line when its top differs from the previous line's top by more than
        // 2 points. A line's x and top are those of its first word.
        for (const Word &w : words) {
            if (std::abs(w.top - lastTop) > 2) {
                lines << w.text;
                lineX << w.x;
                lineTop << w.top;
                lastTop = w.top;
            } else {
                lines.last() += " " + w.text;
            }
        }
        // The ampersand arrives as "&amp;" because pdftotext escapes its HTML output.
        QCOMPARE(
            lines,
            QStringList({"Network Settings", "IP Address: 192.168.1.2", "Subnet: 255.255.255.0",
                         "Gateway: 0.0.0.0", "Wireless Settings", "SSID Home &amp; Garden",
                         "Wireless Mode: 2.4GHz 802.11 b/g/n mixed mode", "Security Mode: WPA-PSK",
                         "WPA Mode: WPA2 Only", "Cipher Type: AES", "Passphrase: office fifty"}));
        // 1200 printer units an inch: 100 units are 6 points
        const double unit = 72.0 / 1200.0;
        // One unit is 72 / 1200 = 0.06 pt, so 100 units is a 6 pt indent. This indent separates
        // the SSID row from the Wireless Settings heading, and Subnet from Network Settings.
        QVERIFY(std::abs(lineX[5] - lineX[4] - 100 * unit) < 0.5);
        QVERIFY(std::abs(lineX[2] - lineX[0] - 100 * unit) < 0.5);
        QCOMPARE(lineX[1], lineX[2]); // every row starts at the same place, no stray tab
        // inside the page, clear of its edges by the margin
        QProcess info;
        info.start("pdfinfo", {pdf});
        QVERIFY(info.waitForFinished(10000));
        const auto size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)")
                              .match(QString::fromUtf8(info.readAllStandardOutput()));
        QVERIFY(size.hasMatch());
        // 20 mm is 20 / 25.4 * 72 ≈ 56.7 pt. The second number of the page size is its height,
        // which bounds the bottom of every word.
        const double margin = 20 / 25.4 * 72; // 20 mm in points
        for (const Word &w : words) {
            QVERIFY2(w.x >= margin - 0.5 && w.top >= margin - 0.5, qPrintable(w.text));
            QVERIFY2(w.bottom <= size.captured(2).toDouble() - margin, qPrintable(w.text));
        }
        // a line advance of one 10-point line; a block starts 100 units lower
        const double step = lineTop[3] - lineTop[2];
        QVERIFY2(step > 10 && step < 13, qPrintable(QString::number(step)));
        QVERIFY(std::abs(lineTop[6] - lineTop[5] - step) < 0.2);
        QVERIFY(std::abs(lineTop[4] - lineTop[3] - step - 100 * unit) < 0.5);
        QVERIFY(std::abs(words[0].bottom - words[0].top - 10) < 3); // 10-point glyph boxes
    }
};

QTEST_MAIN(TestWlPagesConfirm)
#include "test_wlpages_confirm.moc"
