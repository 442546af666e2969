// The dotted-address edit: how the caret moves between the four boxes as the
// user types, what a box accepts, and the rewrite when the focus leaves.
#include "controls/centeredit.h"
#include "controls/image.h"
#include "pages/frameipeditrect.h"
#include "support/testutil.h"

#include <QLineEdit>
#include <QtTest>

namespace {

// Keys of a row: digits and "." are typed; B Backspace, L Left, R Right,
// S Shift+Left.
void Press(const QString &keys)
{
    // The focus widget is looked up again before every key, because a key can move the focus to
    // another box and the next key must go wherever the edit put it.
    for (QChar k : keys) {
        QWidget *w = QApplication::focusWidget();
        QVERIFY(w);
        // B, L, R and S are never typed as text, so a row cannot enter those letters; any other
        // character is sent as typed text.
        if (k == 'B')
            QTest::keyClick(w, Qt::Key_Backspace);
        else if (k == 'L')
            QTest::keyClick(w, Qt::Key_Left);
        else if (k == 'R')
            QTest::keyClick(w, Qt::Key_Right);
        else if (k == 'S')
            QTest::keyClick(w, Qt::Key_Left, Qt::ShiftModifier);
        else
            QTest::keyClicks(w, QString(k));
    }
}

} // namespace

// Each test gets a fresh window holding the address edit and a plain line edit; the plain edit
// exists only as a place to move the focus, so the address edit sees the focus leave.
class TestIPEdit : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    // Both widgets are children of window, so cleanup deletes them; the raw pointers are stale
    // until the next init sets them again.
    TFrameIPEditRect *edit = nullptr;
    QLineEdit *other = nullptr;

    // Reads boxes 1 to 4 in order, so the result compares directly with the four-string columns of
    // the rows.
    QStringList boxes() const
    {
        QStringList out;
        for (int i = 1; i <= 4; ++i)
            out << edit->BoxText(i);
        return out;
    }
    // Returns the 1-based number of the focused box, or 0 when the focus is outside all four, for
    // example on other.
    int focusedBox() const
    {
        for (int i = 1; i <= 4; ++i)
            if (edit->Box(i)->hasFocus())
                return i;
        return 0;
    }

private slots:
    void init()
    {
        window = std::make_unique<QWidget>();
        edit = new TFrameIPEditRect(window.get());
        other = new QLineEdit(window.get());
        other->move(0, 40);
        window->show();
        // Key clicks go to the focus widget, and focus only takes effect in an active window, so
        // the tests must not start before it is active.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup()
    {
        window.reset();
        // A test that leaves a top-level window behind fails here, with the list of those windows
        // as the message.
        QVERIFY2(LeftoverWindows().isEmpty(), qPrintable(LeftoverWindows()));
    }

    void keys_data()
    {
        QTest::addColumn<QStringList>("start");
        QTest::addColumn<int>("box");   // focused at the start
        QTest::addColumn<int>("caret"); // -1: end of the text, -2: all selected
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("result");
        QTest::addColumn<int>("focus");
        QTest::addColumn<int>("caretAfter"); // -2: all selected
        const QStringList empty{"", "", "", ""};
        // "192" fills box 1 and moves to box 2, each "." moves on, and "10" ends in box 4 with the
        // caret at 2.
        QTest::newRow("a whole address")
            << empty << 1 << 0 << "192.168.1.10" << QStringList{"192", "168", "1", "10"} << 4 << 2;
        // The third digit completes "123" and moves to box 2, so "4" lands there with the caret at
        // 1.
        QTest::newRow("third digit advances")
            << empty << 1 << 0 << "1234" << QStringList{"123", "4", "", ""} << 2 << 1;
        // Box 1 is already full with the caret at its end: "4" is not typed anywhere, yet the
        // focus still moves to box 2 and selects its "9".
        QTest::newRow("fourth digit refused") << QStringList{"123", "9", "", ""} << 1 << -1 << "4"
                                              << QStringList{"123", "9", "", ""} << 2 << -2;
        QTest::newRow("no advance from the last box")
            << QStringList{"", "", "", "12"} << 4 << -1 << "3" << QStringList{"", "", "", "123"}
            << 4 << 3;
        // "5" inserted at caret 1 gives "152"; three digits do not move on because the caret is
        // not at the end.
        QTest::newRow("digit inside the text stays")
            << QStringList{"12", "", "", ""} << 1 << 1 << "5" << QStringList{"152", "", "", ""} << 1
            << 2;
        // "." moves to box 2 and selects "77", so "5" replaces it, leaving caret 1.
        QTest::newRow("dot moves on and selects")
            << QStringList{"1", "77", "", ""} << 1 << -1 << ".5" << QStringList{"1", "5", "", ""}
            << 2 << 1;
        QTest::newRow("dot at the start ignored") << empty << 1 << 0 << "." << empty << 1 << 0;
        QTest::newRow("dot over a selection ignored")
            << QStringList{"19", "", "", ""} << 1 << -2 << "." << QStringList{"19", "", "", ""} << 1
            << -2;
        QTest::newRow("dot in the last box ignored")
            << QStringList{"", "", "", "1"} << 4 << -1 << "." << QStringList{"", "", "", "1"} << 4
            << 1;
        // The first Backspace in empty box 2 only moves to the end of box 1; the second deletes
        // its "2".
        QTest::newRow("backspace in an empty box")
            << QStringList{"12", "", "", ""} << 2 << 0 << "BB" << QStringList{"1", "", "", ""} << 1
            << 1;
        QTest::newRow("backspace in the first box") << empty << 1 << 0 << "B" << empty << 1 << 0;
        // Left at caret 0 goes to the previous box with the caret at its end, 2 in "12".
        QTest::newRow("left at the start") << QStringList{"12", "3", "", ""} << 2 << 0 << "L"
                                           << QStringList{"12", "3", "", ""} << 1 << 2;
        QTest::newRow("shift+left stays") << QStringList{"12", "3", "", ""} << 2 << 0 << "S"
                                          << QStringList{"12", "3", "", ""} << 2 << 0;
        QTest::newRow("left inside the text") << QStringList{"12", "3", "", ""} << 2 << -1 << "L"
                                              << QStringList{"12", "3", "", ""} << 2 << 0;
        // Right at the end goes to the next box with the caret at 0.
        QTest::newRow("right at the end") << QStringList{"12", "3", "", ""} << 1 << -1 << "R"
                                          << QStringList{"12", "3", "", ""} << 2 << 0;
        QTest::newRow("right in the last box") << QStringList{"", "", "", "4"} << 4 << -1 << "R"
                                               << QStringList{"", "", "", "4"} << 4 << 1;
        // "300" is capped to "255" once its third digit arrives, and the focus moves to box 2.
        QTest::newRow("300 becomes 255")
            << empty << 1 << 0 << "300" << QStringList{"255", "", "", ""} << 2 << 0;
        QTest::newRow("letters refused")
            << empty << 1 << 0 << "1a-" << QStringList{"1", "", "", ""} << 1 << 1;
    }
    void keys()
    {
        QFETCH(QStringList, start);
        QFETCH(int, box);
        QFETCH(int, caret);
        QFETCH(QString, keys);
        QFETCH(QStringList, result);
        QFETCH(int, focus);
        QFETCH(int, caretAfter);
        for (int i = 1; i <= 4; ++i)
            edit->Box(i)->setText(start[i - 1]);
        QLineEdit *b = edit->Box(box);
        // Focus is set before the caret or selection, so the box's own focus handling does not
        // overwrite them.
        b->setFocus();
        if (caret == -2)
            b->selectAll();
        else
            b->setCursorPosition(caret == -1 ? int(b->text().size()) : caret);
        Press(keys);
        QCOMPARE(boxes(), result);
        QCOMPARE(focusedBox(), focus);
        QLineEdit *now = edit->Box(focus);
        if (caretAfter == -2) {
            // An all-selected empty box also passes here, since both strings are empty.
            QCOMPARE(now->selectedText(), now->text());
        } else {
            QVERIFY(!now->hasSelectedText());
            QCOMPARE(now->cursorPosition(), caretAfter);
        }
    }

    void textIsCutToItsLeadingDigitsAndCapped()
    {
        // "1a2" keeps its leading "1", "256" is capped to "255", "07x" keeps "07", and the
        // trailing "." leaves box 4 empty.
        edit->SetAddress("1a2.256.07x.");
        QCOMPARE(boxes(), QStringList({"1", "255", "07", ""}));
        // Address drops leading zeros ("07" gives 7) and writes an empty box as 0.
        QCOMPARE(edit->Address(), QString("1.255.7.0"));
        edit->SetAddress("10.1");
        QCOMPARE(boxes(), QStringList({"10", "1", "", ""}));
        // Box numbers outside 1 to 4 give an empty string.
        QCOMPARE(edit->BoxText(0), QString());
        QCOMPARE(edit->BoxText(5), QString());
        edit->SetAddress("");
        QCOMPARE(edit->Address(), QString());
    }

    void leavingRewritesEveryBoxWithItsValue()
    {
        edit->SetAddress("007..1.");
        edit->Box(1)->setFocus();
        other->setFocus();
        // Leaving the edit rewrites each box from its value: "007" becomes "7" and each empty box
        // becomes "0".
        QCOMPARE(boxes(), QStringList({"7", "0", "1", "0"}));
        // moving between the boxes is not leaving
        edit->SetAddress("007...");
        edit->Box(1)->setFocus();
        edit->Box(2)->setFocus();
        // Focus moving from box 1 to box 2 stays inside the edit, so "007" is kept as typed.
        QCOMPARE(edit->BoxText(1), QString("007"));
        // an empty edit stays empty
        edit->SetAddress("");
        other->setFocus();
        QCOMPARE(edit->Address(), QString());
        QCOMPARE(boxes(), QStringList({"", "", "", ""}));
    }

    void enteringFromOutsideIsReportedOnce()
    {
        other->setFocus();
        QSignalSpy entered(edit, &TFrameIPEditRect::Entered);
        edit->Box(3)->setFocus();
        edit->Box(1)->setFocus();
        // Moving from box 3 to box 1 stays inside the edit and emits nothing more.
        QCOMPARE(entered.count(), 1);
        other->setFocus();
        edit->Box(2)->setFocus();
        QCOMPARE(entered.count(), 2);
    }

    void disabledShowsTheSilverBackground()
    {
        // The edit has a fixed size of 116 by 21 pixels, the same size as the enabled background
        // picture.
        QCOMPARE(edit->size(), QSize(116, 21));
        QVERIFY(edit->ImgEnableBG->isVisible() && !edit->ImgDisableBG->isVisible());
        edit->SetEnabled(false);
        QVERIFY(!edit->isEnabled());
        QVERIFY(!edit->ImgEnableBG->isVisible() && edit->ImgDisableBG->isVisible());
        // When disabled, every box gets a silver base, matching the pixels of the disabled
        // background.
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(edit->Box(i)->palette().color(QPalette::Base), QColor(192, 192, 192));
        QCOMPARE(edit->ImgDisableBG->Picture().pixelColor(5, 10), QColor(192, 192, 192));
        edit->SetEnabled(true);
        QVERIFY(edit->ImgEnableBG->isVisible() && !edit->ImgDisableBG->isVisible());
        QCOMPARE(edit->Box(1)->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(edit->ImgEnableBG->Picture().size(), QSize(116, 21));
    }
};

QTEST_MAIN(TestIPEdit)
#include "test_ipedit.moc"
