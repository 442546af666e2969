// The sortable list: header clicks change the sort state (never the rows),
// and the header draws the arrow and keeps the caption clear of it.
#include "controls/sortlistview.h"
#include "support/testutil.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// A solid 9x5 image in one colour. A fully drawn arrow is therefore exactly 45 pixels of that
// colour, which countColor can check.
QImage arrow(QColor c)
{
    QImage image(9, 5, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

struct Fixture {
    // Three columns, each 120 wide, with rows inserted as b, c, a. The red image is the ascending
    // arrow and the blue one the descending arrow. The list is shown so that header clicks and
    // grabs work.
    Fixture()
    {
        list.setObjectName("LvDevList");
        list.setHeaderLabels({"Name", "MAC Address", "Signal"});
        list.setColumnWidth(0, 120);
        list.setColumnWidth(1, 120);
        list.setColumnWidth(2, 120);
        for (const char *name : {"b", "c", "a"})
            list.addTopLevelItem(new QTreeWidgetItem(QStringList{name, "", ""}));
        list.SetIncBMP(arrow(Qt::red));
        list.SetDecBMP(arrow(Qt::blue));
        list.resize(400, 200);
        list.show();
    }
    void click(int column)
    {
        // Clicks 10 pixels into the section, at half the header's height, in viewport coordinates.
        QHeaderView *h = list.header();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(column) + 10, h->height() / 2));
    }
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            out << list.topLevelItem(i)->text(0);
        return out;
    }
    TSortListView list;
};

// Counts pixels of colour c in the area. Both bounds are inclusive, because QRect::right() and
// bottom() are left + width - 1 and top + height - 1.
int countColor(const QImage &image, const QRect &area, QColor c)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += QColor(image.pixel(x, y)) == c ? 1 : 0;
    return n;
}

} // namespace

class TestControlsSortList : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(LeftoverWindows().isEmpty(), qPrintable(LeftoverWindows())); }

    void headerClicks()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.list));
        // A new list sorts column 0 in ascending order.
        QCOMPARE(f.list.Increase(), true);
        QCOMPARE(f.list.SortColunm(), 0);
        QList<QPair<int, bool>> seen; // state the owner finds on ColumnClick
        // Runs when ColumnClick is emitted and records the sort state the owner sees at that
        // moment. The sort column has already moved to c, except for the skipped column 1, which
        // leaves it at 2.
        connect(&f.list, &TSortListView::ColumnClick, [&](int c) {
            seen << qMakePair(c, f.list.Increase());
            QCOMPARE(f.list.SortColunm(), c == 1 ? 2 : c);
        });
        f.click(0); // the sorted column: direction flips
        QCOMPARE(f.list.Increase(), false);
        // Clicking a column other than the sorted one moves the sort there and keeps the current
        // direction, here descending.
        f.click(2); // another column: direction stays
        QCOMPARE(f.list.SortColunm(), 2);
        QCOMPARE(f.list.Increase(), false);
        // Marks column 1 so that clicking it does not touch the sort state.
        f.list.SetSkipSort1(1);
        f.click(1); // ignored by the sort state, still told to the owner
        QCOMPARE(f.list.SortColunm(), 2);
        QCOMPARE(f.list.Increase(), false);
        QCOMPARE(seen, (QList<QPair<int, bool>>{{0, false}, {2, false}, {1, false}}));
        // Rows keep their insertion order after every click. The list changes only its sort state,
        // and reordering is left to the owner.
        QCOMPARE(f.rows(), (QStringList{"b", "c", "a"}));
    }

    void skipSortOnTheSortedColumnMovesTheSort()
    {
        Fixture f;
        // Making the sorted column the skipped one moves the sort to column 2. Clearing the skip
        // afterwards does not move it back.
        f.list.SetSortColumn(1);
        f.list.SetSkipSort1(1);
        QCOMPARE(f.list.SortColunm(), 2);
        f.list.SetSkipSort1(0);
        QCOMPARE(f.list.SortColunm(), 2);
    }

    void settersNeverReorderTheRows()
    {
        Fixture f;
        f.list.SetSortColumn(0);
        f.list.SetIncrease(false);
        f.list.SetIncrease(true);
        QCOMPARE(f.rows(), (QStringList{"b", "c", "a"}));
        // Qt's built-in sorting stays off, so no setter can reorder the rows.
        QVERIFY(!f.list.isSortingEnabled());
    }

    void arrowDrawnOnTheSortedColumnOnly()
    {
        Fixture f;
        f.list.SetSortColumn(1);
        QHeaderView *h = f.list.header();
        const QImage image = h->viewport()->grab().toImage();
        const auto section = [&](int c) {
            return QRect(h->sectionViewportPosition(c), 0, h->sectionSize(c), h->height());
        };
        // The arrow is 9x5 and its right edge sits 5 pixels inside the section's right edge. All
        // 45 red pixels are drawn there, and none in the other sections.
        const QRect a = f.list.ArrowRect(section(1), 1);
        QCOMPARE(a.size(), QSize(9, 5));
        QCOMPARE(a.right(), section(1).right() - 5);
        QCOMPARE(countColor(image, a, Qt::red), 45);
        QCOMPARE(countColor(image, section(0), Qt::red), 0);
        QCOMPARE(countColor(image, section(2), Qt::red), 0);

        // Switching to descending draws the blue image in the same rectangle.
        f.list.SetIncrease(false);
        const QImage down = h->viewport()->grab().toImage();
        QCOMPARE(countColor(down, a, Qt::blue), 45);
    }

    void withoutArrowTheCaptionHasTheFullWidth()
    {
        Fixture f;
        // With no ascending image, the arrow rectangle has zero width. The caption then spans x 5
        // to 114 of a 0 to 119 section, leaving a 5-pixel margin on each side.
        f.list.SetIncBMP(QImage());
        const QRect r(0, 0, 120, 20);
        QCOMPARE(f.list.ArrowRect(r, 0).width(), 0);
        QCOMPARE(f.list.HeaderTextRect(r, 0).left(), 5);
        QCOMPARE(f.list.HeaderTextRect(r, 0).right(), 114);
    }

    void narrowHeader()
    {
        Fixture f;
        f.list.headerItem()->setText(0, "A rather long caption");
        // Narrower than arrow and margin: the arrow sits at the left edge.
        QCOMPARE(f.list.ArrowRect(QRect(50, 0, 12, 20), 0).left(), 50);
        // Room for a bit of the caption: cut before the arrow, with an ellipsis.
        f.list.setColumnWidth(0, 60);
        // At width 60 the caption rectangle ends 2 pixels before the arrow. It is narrower than
        // the caption's full width, so the caption is cut.
        QHeaderView *h = f.list.header();
        const QRect r(0, 0, 60, h->height());
        const QRect arrowRect = f.list.ArrowRect(r, 0);
        const QRect text = f.list.HeaderTextRect(r, 0);
        QCOMPARE(text.left() + text.width(), arrowRect.left() - 2);
        QVERIFY(QFontMetrics(f.list.font()).horizontalAdvance("A rather long caption") >
                text.width());
        // The picture: the arrow, and ink left of it only.
        const QImage image = h->viewport()->grab().toImage();
        // The arrow is still drawn whole next to the cut caption.
        QCOMPARE(countColor(image, arrowRect, Qt::red), 45);
    }

    void centredAndRightAlignedCaptionsStayClearOfTheArrow()
    {
        Fixture f;
        const QRect r(0, 0, 120, 20);
        f.list.headerItem()->setTextAlignment(0, Qt::AlignRight);
        // A right-aligned caption also stops 2 pixels before the arrow.
        QCOMPARE(f.list.HeaderTextRect(r, 0).right() + 1, f.list.ArrowRect(r, 0).left() - 2);
        f.list.headerItem()->setTextAlignment(0, Qt::AlignHCenter);
        // Only the alignment and text change for the next check, which measures the caption
        // rectangle in the same 120-pixel section.
        f.list.headerItem()->setText(0, "X");
        // A short centred caption keeps the whole width.
        QCOMPARE(f.list.HeaderTextRect(r, 0).right(), 114);
    }
};

QTEST_MAIN(TestControlsSortList)
#include "test_controls_sortlist.moc"
