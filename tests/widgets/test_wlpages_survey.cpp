// The site survey list and page without a device: column texts and icons,
// the row compare in every column and direction, header clicks, the drawn
// rows and bands, and the page's choice buttons.
#include "wlpages_support.h"

#include "controls/panel.h"
#include "controls/trifacebtn.h"
#include "core/globalvar.h"
#include "pages/formwpssurvey.h"
#include "pages/framesitesurvey.h"
#include "platform_ui/dialogs.h"
#include "support/testutil.h"
#include "ui/formres.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// One row's texts across all SurveyColumnCount columns.
QStringList rowTexts(const TSurveyListView *list, int row)
{
    QStringList out;
    for (int c = 0; c < SurveyColumnCount; ++c)
        out << list->Row(row)->text(c);
    return out;
}

// One column's texts from top to bottom, which is the current sort order.
QStringList column(const TSurveyListView *list, int c)
{
    QStringList out;
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        out << list->Row(r)->text(c);
    return out;
}

// Clicks the middle of a header section, so the list's own header handling decides the sort.
void clickHeader(TSurveyListView *list, int section)
{
    QHeaderView *h = list->header();
    QTest::mouseClick(
        h->viewport(), Qt::LeftButton, {},
        QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2));
}

// How many pixels of `area` pass `test`.
int count(const QImage &image, const QRect &area, const std::function<bool(QColor)> &test)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += test(QColor(image.pixel(x, y))) ? 1 : 0;
    return n;
}

bool isWhite(QColor c)
{
    return c == QColor(Qt::white);
}

bool isBlue(QColor c)
{
    // Accepts any strong blue with weak red and green, so the edge pixels of text still count.
    return c.blue() > 200 && c.red() < 120 && c.green() < 120;
}

} // namespace

class TestWlPagesSurvey : public QObject {
    Q_OBJECT
    CProgramDir dir;
    std::unique_ptr<TFormRes> res;
    std::unique_ptr<CNavCatcher> nav;
    std::unique_ptr<TFrameSiteSurvey> page;
    std::unique_ptr<CScopedAnswerer> answers;

    TSurveyListView *list() { return page->SurveyList; }
    void fill(const std::vector<SurveyEntry> &entries)
    {
        // Clears first so each fill replaces the rows rather than adding to them.
        list()->ClearSurvey();
        list()->FillSurveyList(entries);
    }

private slots:
    void initTestCase()
    {
        // Only a title is set; the survey texts tested here come from the code.
        dir.loadProfile("[Product]\nMsgTitle=Title\n");
        res = std::make_unique<TFormRes>();
        nav = std::make_unique<CNavCatcher>();
        // The catcher receives the page's navigation requests, which the tests read back with
        // take().
        SetMainForm(nav.get());
    }
    void init()
    {
        // Shared flag reset here, because the demonstration test sets it.
        g_Var.NonWorking = false;
        answers = std::make_unique<CScopedAnswerer>();
        page = std::make_unique<TFrameSiteSurvey>();
        page->InitPage();
        page->show();
        // Waits until the page is shown, so later grabs and header clicks act on laid-out widgets.
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        // Drops any navigation posted during setup, so each test sees only its own requests.
        nav->take();
    }
    void cleanup()
    {
        page.reset();
        answers.reset();

        QVERIFY2(LeftoverWindows().isEmpty(), qPrintable(LeftoverWindows()));
    }

    void columnsTextsAndIcons()
    {
        QCOMPARE(list()->columnCount(), 7);
        const QStringList captions = {"",           "SSID",           "Channel", "Signal",
                                      "Encryption", "Authentication", "BSSID"};
        // Expected section widths in pixels, column 0 first.
        const int widths[] = {30, 115, 50, 60, 70, 80, 110};
        for (int c = 0; c < 7; ++c) {
            QCOMPARE(list()->headerItem()->text(c), captions[c]);
            QCOMPARE(list()->header()->sectionSize(c), widths[c]);
        }
        // Default sort is column 3 (signal), descending, and column 0 is the one header clicks
        // skip.
        QCOMPARE(list()->SortColunm(), 3);
        QVERIFY(!list()->Increase());
        QCOMPARE(list()->SkipSort1(), 0);

        // Signal 100, channel 11, cipher 4, authentication 4, BSSID ending AB, icon flag 1. The
        // SSID's first byte is then set to zero with text after it, and its cell is expected
        // empty.
        SurveyEntry hidden = Entry("", 100, 11, 4, 4, 0xAB, true, 1);
        hidden.SSID[0] = '\0';
        std::strcpy(hidden.SSID + 1, "after-zero");
        fill({Entry("Open", 19, 1, 0, 0, 1), Entry("Flagged", 20, 6, 0, 0, 2, false, 1),
              Entry("Wep", 79, 13, 1, 1, 3), Entry("Weird", -30, 3, 9, 8, 4), hidden});
        // strongest first
        QCOMPARE(rowTexts(list(), 0), QStringList({"", "", "11", "100%", "TKIP/AES",
                                                   "WPA-PSK/WPA2-PSK", "00:11:22:33:44:AB"}));
        QCOMPARE(rowTexts(list(), 1),
                 QStringList({"", "Wep", "13", "79%", "WEP", "", "00:11:22:33:44:03"}));
        QCOMPARE(rowTexts(list(), 4),
                 QStringList({"", "Weird", "3", "-30%", "", "", "00:11:22:33:44:04"}));
        // Encryption text by cipher code: 4 gives TKIP/AES, 1 WEP, 0 Not Use, and the unknown 9 an
        // empty cell.
        QCOMPARE(column(list(), 4), QStringList({"TKIP/AES", "WEP", "Not Use", "Not Use", ""}));
        // type icon: flag + 2 when secured; signal icon 4 + strength / 20
        const int type[] = {3, 2, 1, 0, 2};
        // Signal icons for the sorted rows: 100 gives 4 + 5 = 9, capped at 8; 79 gives 7; 20 gives
        // 5; 19 gives 4; -30 gives 3, raised to 4. Type icons: flag 1 secured gives 3, flag 0 WEP
        // 2, flag 1 open 1, flag 0 open 0.
        const int signal[] = {8, 7, 5, 4, 4};
        for (int r = 0; r < 5; ++r) {
            QCOMPARE(list()->Row(r)->ImageIndex(ColType), type[r]);
            QCOMPARE(list()->Row(r)->ImageIndex(ColSignal), signal[r]);
            QCOMPARE(list()->Row(r)->ImageIndex(ColSSID), -1);
        }
        // 39 gives 4 + 1 = 5, and 80 gives 4 + 4 = 8.
        QCOMPARE(SurveySignalImage(39), 5);
        QCOMPARE(SurveySignalImage(80), 8);
    }

    void authenticationTextsDifferInTheDialog()
    {
        // Page texts for authentication codes 0 to 8. The WPS dialog gives the same texts for 0 to
        // 4 and empty ones from 5 on.
        const QStringList page = {"OPEN", "",     "WPA-PSK",  "WPA2-PSK", "WPA-PSK/WPA2-PSK",
                                  "WPA",  "WPA2", "WPA/WPA2", ""};
        for (int a = 0; a < 9; ++a) {
            QCOMPARE(SurveyAuthText(a, SurveyTexts::Page), page[a]);
            QCOMPARE(SurveyAuthText(a, SurveyTexts::WPSDialog), a < 5 ? page[a] : QString());
        }
    }

    void rowCompare_data()
    {
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<int>("expected"); // first against second, ascending
        // first: "alpha", signal 40, channel 6, WEP, WPA-PSK, ..:05
        // second: "Beta", signal -10, channel -1 (huge unsigned), AES, OPEN, ..:04
        QTest::newRow("icon column") << 0 << 0;
        // Case is folded, so "alpha" sorts before "Beta" although 'B' comes before 'a' by code.
        QTest::newRow("ssid folds case") << 1 << -1;
        // -1 read as unsigned is the largest channel, so 6 comes first.
        QTest::newRow("channel unsigned") << 2 << -1;
        // Compared signed, 40 is above -10.
        QTest::newRow("signal signed") << 3 << 1;
        QTest::newRow("encryption text") << 4 << 1;
        QTest::newRow("authentication text") << 5 << 1;
        // Compares the BSSID bytes, last byte 05 against 04.
        QTest::newRow("bssid bytes") << 6 << 1;
    }
    void rowCompare()
    {
        QFETCH(int, sortColumn);
        QFETCH(int, expected);
        // Rows are found by SSID because the fill sorts them by signal.
        fill({Entry("alpha", 40, 6, 1, 2, 5), Entry("Beta", -10, -1, 3, 0, 4)});
        TSurveyItem *a = nullptr;
        TSurveyItem *b = nullptr;
        for (int r = 0; r < 2; ++r)
            (list()->Row(r)->text(ColSSID) == "alpha" ? a : b) = list()->Row(r);
        list()->SetSortColumn(sortColumn);
        list()->SetIncrease(true);
        // The ascending result is expected. Swapping the arguments negates it, an item against
        // itself gives 0, and descending order negates it again.
        QCOMPARE(list()->SurveyListCompare(a, b), expected);
        QCOMPARE(list()->SurveyListCompare(b, a), -expected);
        QCOMPARE(list()->SurveyListCompare(a, a), 0);
        list()->SetIncrease(false);
        QCOMPARE(list()->SurveyListCompare(a, b), -expected);
    }

    void headerClicksResort()
    {
        // The fill sorts by signal, descending, the default.
        fill({Entry("b", 50, 11), Entry("C", 90, 1), Entry("a", 10, 6)});
        QCOMPARE(column(list(), ColSignal), QStringList({"90%", "50%", "10%"}));
        clickHeader(list(), ColSignal); // same column: direction flips
        QCOMPARE(column(list(), ColSignal), QStringList({"10%", "50%", "90%"}));
        clickHeader(list(), ColChannel); // other column: direction kept
        QCOMPARE(column(list(), ColChannel), QStringList({"1", "6", "11"}));
        clickHeader(list(), ColSSID);
        QCOMPARE(column(list(), ColSSID), QStringList({"a", "b", "C"}));
        clickHeader(list(), ColType); // skipped: no change, no re-sort
        QCOMPARE(list()->SortColunm(), int(ColSSID));
        QVERIFY(list()->Increase());
        QCOMPARE(column(list(), ColSSID), QStringList({"a", "b", "C"}));
        // the selection survives a re-sort
        list()->Row(0)->setSelected(true);
        clickHeader(list(), ColSSID);
        QCOMPARE(QString(list()->SelectedEntry()->SSID), QString("a"));
        QCOMPARE(column(list(), ColSSID), QStringList({"C", "b", "a"}));
    }

    void rowsAreDrawnOnBands()
    {
        // Highlighted changes the text colour, checked below, not the band.
        SurveyEntry blue = Entry("Blue", 60, 2, 0, 0, 2);
        blue.Highlighted = true;
        fill({Entry("Top", 90, 1, 3, 3, 1, true, 1), blue, Entry("Third", 30, 3)});
        // Row 2 is selected so its fill and frame can be checked.
        list()->Row(2)->setSelected(true);
        QApplication::processEvents();
        const QImage img = list()->viewport()->grab().toImage();
        // Each band is one row high, 17 pixels, starting at the viewport's top.
        const int h = list()->RowHeight();
        QCOMPARE(h, 17);
        const QRect first = list()->visualItemRect(list()->Row(0));
        QCOMPARE(first.top(), 0);
        QCOMPARE(first.height(), h);
        // SSID cell of each row (x inside column 1, clear of the text)
        const int x = 30 + 110;
        QCOMPARE(QColor(img.pixel(x, 5)), QColor(Qt::white));             // row 0
        // Bands alternate white and (255,255,225) by row index, not by highlight. The selected row
        // has its own fill and a (152,181,226) frame whose top edge is at y 34 for x 142.
        QCOMPARE(QColor(img.pixel(x, h + 5)), QColor(255, 255, 225));     // row 1
        QCOMPARE(QColor(img.pixel(x, 2 * h + 5)), QColor(229, 236, 248)); // selected
        QCOMPARE(QColor(img.pixel(142, 2 * h)), QColor(152, 181, 226));   // its frame
        // Rows below the last item keep alternating.
        QCOMPARE(QColor(img.pixel(x, 3 * h + 5)), QColor(255, 255, 225)); // empty row 3
        QCOMPARE(QColor(img.pixel(x, 4 * h + 5)), QColor(Qt::white));     // empty row 4
        // the bands end with the last column
        const int beyond = list()->header()->length() + 3;
        QVERIFY(beyond < img.width());
        QCOMPARE(QColor(img.pixel(beyond, h + 5)), QColor(Qt::white));
        QCOMPARE(QColor(img.pixel(beyond, 3 * h + 5)), QColor(Qt::white));
        // the highlighted row's text is blue, the others' black
        const QRect ssid1(31 + 5, h, 100, h - 1);
        QVERIFY(count(img, ssid1, isBlue) > 5);
        QCOMPARE(count(img, QRect(36, 0, 100, h - 1), isBlue), 0);
        // the type icon covers part of row 0's first cell
        const QRect icon(2, 0, 16, h - 1);
        // Fewer white pixels than the 16 × 16 area holds means the icon drew something there.
        QVERIFY(count(img, icon, isWhite) < 16 * (h - 1));
        // nothing of the texts runs into the next cell's first pixels
        fill({Entry("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 90, 1)});
        QApplication::processEvents();
        const QImage img2 = list()->viewport()->grab().toImage();
        const QRect edge(30 + 115 - 5, 0, 4, h - 1);
        QCOMPARE(count(img2, edge, isWhite), edge.width() * edge.height());
    }

    void emptyListBandsStartBelowTheHeader()
    {
        list()->ClearSurvey();
        QApplication::processEvents();
        const QImage img = list()->viewport()->grab().toImage();
        // With no rows, y 5 is white and y 24 (2 + 17 + 5) is tinted, so the bands are offset 2
        // pixels from the viewport top.
        QCOMPARE(QColor(img.pixel(60, 5)), QColor(Qt::white));
        QCOMPARE(QColor(img.pixel(60, 2 + 17 + 5)), QColor(255, 255, 225));
    }

    void enterClearsAndRefreshDisables()
    {
        // A stale choice and a selected row that the backward entry is expected to clear.
        g_Var.SurveyChoice = Entry("old", 1, 1);
        fill({Entry("x", 50, 1)});
        list()->Row(0)->setSelected(true);
        QVERIFY(page->BtnNext->isEnabled());
        // Backward entry returns true, empties the choice and the list, and turns off Connect and
        // WPS.
        QVERIFY(page->EnterPage(nullptr, DIR_BACKWARD, 0));
        QCOMPARE(g_Var.SurveyChoice.SSID[0], '\0');
        QCOMPARE(list()->topLevelItemCount(), 0);
        QVERIFY(!page->BtnNext->isEnabled());
        QVERIFY(!page->BtnWPS->isEnabled());
        // a time-out shows what the engine holds (here: nothing) and
        // offers WPS; Connect waits for a selection
        SendMessage(page.get(), UM_UDP_TIMEOUT, 2, 0);
        QVERIFY(page->BtnWPS->isEnabled());
        QVERIFY(!page->BtnNext->isEnabled());
        QVERIFY(page->BtnRefresh->isEnabled());
        QVERIFY(page->PlSearch->isHidden());
    }

    void choiceButtons()
    {
        g_Var.SurveyChoice = SurveyEntry{};
        fill({Entry("Cafe", 70, 6, 3, 3, 9, true, 1), Entry("Other", 20, 1)});
        // Connect without a selection does nothing
        g_Var.WlMethod = 5;
        page->BtnNext->setEnabled(true);
        page->BtnNext->click();
        QCOMPARE(nav->take(), QList<WPARAM>());
        QCOMPARE(g_Var.WlMethod, 1);
        // WPS without a selection still moves on
        page->BtnWPS->setEnabled(true);
        // WPS sets WlMethod to 0 and posts Next while the choice is still empty.
        page->BtnWPS->click();
        QCOMPARE(nav->take(), QList<WPARAM>({NAV_NEXT}));
        QCOMPARE(g_Var.WlMethod, 0);
        QCOMPARE(g_Var.SurveyChoice.SSID[0], '\0');
        // a selection enables Connect and is copied whole
        list()->Row(0)->setSelected(true);
        QVERIFY(page->BtnNext->isEnabled());
        // With a row selected, Connect copies the whole entry into SurveyChoice and posts Next.
        page->BtnNext->click();
        QCOMPARE(nav->take(), QList<WPARAM>({NAV_NEXT}));
        QCOMPARE(QString(g_Var.SurveyChoice.SSID), QString("Cafe"));
        QCOMPARE(int(g_Var.SurveyChoice.Auth), 3);
        QCOMPARE(g_Var.SurveyChoice.BSSID[5], uint8_t(9));
        // Manual sets WlMethod to 2 and posts Next; Back and Exit post their own requests in click
        // order.
        page->BtnManual->click();
        QCOMPARE(nav->take(), QList<WPARAM>({NAV_NEXT}));
        QCOMPARE(g_Var.WlMethod, 2);
        page->BtnBack->click();
        page->BtnExit->click();
        QCOMPARE(nav->take(), QList<WPARAM>({NAV_BACK, NAV_EXIT}));
    }

    void demonstrationModeOffersTheTestNetwork()
    {
        // In demonstration mode the time-out yields one fixed test network, which Connect copies.
        g_Var.NonWorking = true;
        page->EnterPage(nullptr, DIR_FORWARD, 0);
        QVERIFY(!page->BtnNext->isEnabled());
        SendMessage(page.get(), UM_UDP_TIMEOUT, 2, 0); // no device: the login timed out
        QVERIFY(page->BtnNext->isEnabled());
        QVERIFY(page->BtnWPS->isEnabled());
        page->BtnNext->click();
        QCOMPARE(nav->take(), QList<WPARAM>({NAV_NEXT}));
        const SurveyEntry &c = g_Var.SurveyChoice;
        QCOMPARE(QString(c.SSID), QString("NonWorkingTestMode"));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(c.BSSID), 6), QByteArray("123456"));
        QCOMPARE(c.Signal, 80);
        QCOMPARE(c.Channel, 1);
        QCOMPARE(int(c.IconFlag), 1);
        QVERIFY(c.WPS);
        QVERIFY(!c.Highlighted);
    }

    void dialogReturnsTheSelectedSSID()
    {
        TFormWPSSurvey dialog;
        QCOMPARE(dialog.windowTitle(), QString("WPS AP site survey"));
        TFrameWPSSiteSurvey *frame = dialog.FrameWPSSiteSurvey1;
        // ShowCentered runs the dialog modally, so the fill and selection are queued to run inside
        // its loop.
        QTimer::singleShot(0, &dialog, [&] {
            frame->SurveyList->FillSurveyList({Entry("First & Co", 50, 1, 3, 6, 1, true)});
            QCOMPARE(frame->SelectedSSID(), QString());
            // Authentication 6 has no WPS-dialog text.
            QCOMPARE(frame->SurveyList->Row(0)->text(ColAuthentication), QString());
            frame->SurveyList->Row(0)->setSelected(true);
            dialog.BtnSelect->click();
        });
        // Select ends the dialog with 1, and closing the window gives 2.
        QCOMPARE(dialog.ShowCentered(nullptr), 1);
        QCOMPARE(frame->SelectedSSID(), QString("First & Co"));
        QCOMPARE(frame->GroupBox1->title(), QString(" WPS AP List "));
        TFormWPSSurvey closed;
        QTimer::singleShot(0, &closed, [&] { closed.close(); });
        QCOMPARE(closed.ShowCentered(nullptr), 2);
    }
};

QTEST_MAIN(TestWlPagesSurvey)
#include "test_wlpages_survey.moc"
