// The launcher's image button: state pictures from slots or an image list,
// mouse-over, press and tab-group behaviour, and disabling.
#include "controls/kximage.h"
#include "skintest.h"
#include "support/testutil.h"
#include "ui/formres.h"

#include <QtTest>

namespace {

// Reads the top-left pixel of the current picture, or gives an invalid QColor when no picture is
// set. Every picture used here is a solid fill, so this one pixel is enough to tell which state
// picture is showing.
QColor shown(const TKxImage &k)
{
    return k.Picture().isNull() ? QColor() : QColor(k.Picture().pixel(0, 0));
}

// A window holding slot pictures 0, 1 and 3 (slot 2 empty) and one image.
struct Fixture {
    // Builds three 8x8 solid pictures and links picture i to slot slotOf[i]. Slot 0 gets red, slot
    // 1 green and slot 3 blue, and slot 2 stays empty. The button and the pictures are children of
    // the window member, so they are destroyed with the fixture.
    Fixture()
    {
        window.setObjectName("Window");
        const QColor colors[] = {Qt::red, Qt::green, Qt::blue};
        const int slotOf[] = {0, 1, 3};
        for (int i = 0; i < 3; ++i) {
            pictures[i] = new TImage(&window);
            pictures[i]->setObjectName(QStringLiteral("Pic%1").arg(i));
            pictures[i]->SetPicture(SolidImage(8, 8, colors[i]));
        }
        image = new TKxImage(&window);
        image->setObjectName("BtnImage");
        image->resize(8, 8);
        // Slot pictures, not an image list, are the picture source for this button.
        image->SetImageSource(ksrcImage);
        for (int i = 0; i < 3; ++i)
            image->SetImage(slotOf[i], pictures[i]);
        // Called once every slot is filled. The tests then expect slot 0 (red) to be showing at
        // once.
        image->Loaded();
    }
    QWidget window;
    TImage *pictures[3];
    TKxImage *image;
};

} // namespace

class TestControlsKxImage : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test and fails with the names of any windows still open. Each test must
    // therefore destroy every widget it creates.
    void cleanup() { QVERIFY2(LeftoverWindows().isEmpty(), qPrintable(LeftoverWindows())); }

    void slotsAndMouseOver()
    {
        Fixture f;
        TKxImage &k = *f.image;
        QCOMPARE(shown(k), QColor(Qt::red));
        k.SetImageIndex(2); // empty slot: nothing changes
        QCOMPARE(k.ImageIndex(), 0);
        QCOMPARE(shown(k), QColor(Qt::red));

        QList<TKxImage *> entered, left;
        k.OnMouseEnter = [&](TKxImage *s) { entered << s; };
        k.OnMouseLeave = [&](TKxImage *s) { left << s; };
        // The enter and leave callbacks fire here even though the mouse-over effect is off. That
        // is why each list ends with two entries, one from this pair and one from the pair after
        // SetMouseOverEffect.
        SendHover(k, true);
        QCOMPARE(shown(k), QColor(Qt::red)); // no mouse-over effect yet
        SendHover(k, false);
        k.SetMouseOverEffect(true);
        SendHover(k, true);
        QCOMPARE(k.ImageIndex(), 1);
        QCOMPARE(shown(k), QColor(Qt::green));
        SendHover(k, false);
        QCOMPARE(shown(k), QColor(Qt::red));
        QCOMPARE(entered, (QList<TKxImage *>{&k, &k}));
        QCOMPARE(left, (QList<TKxImage *>{&k, &k}));
    }

    void picturesAreCopiedWhenShown()
    {
        Fixture f;
        // The slot's picture is replaced after the button has already shown it. The button keeps
        // showing red until SetImageIndex(0) reads the slot again, so it holds its own copy of the
        // picture.
        f.pictures[0]->SetPicture(SolidImage(8, 8, Qt::yellow));
        QCOMPARE(shown(*f.image), QColor(Qt::red));
        f.image->SetImageIndex(0);
        QCOMPARE(shown(*f.image), QColor(Qt::yellow));
    }

    void disabling()
    {
        Fixture f;
        TKxImage &k = *f.image;
        k.SetMouseOverEffect(true);
        // With the effect on, disabling the button switches it to slot 3 (blue).
        k.setEnabled(false);
        QCOMPARE(k.ImageIndex(), 3);
        QCOMPARE(shown(k), QColor(Qt::blue));

        // Entering while disabled only records the pointer.
        int callbacks = 0;
        k.OnMouseEnter = [&](TKxImage *) { ++callbacks; };
        SendHover(k, true);
        QVERIFY(k.MouseInside());
        QCOMPARE(callbacks, 0);
        QCOMPARE(shown(k), QColor(Qt::blue));
        // Re-enabling while the pointer is recorded inside selects slot 1 (green), not slot 0.
        // After the leave at the next step, the disable and enable pair goes blue and then back to
        // red.
        k.setEnabled(true);
        QCOMPARE(k.ImageIndex(), 1);
        QCOMPARE(shown(k), QColor(Qt::green));
        SendHover(k, false);
        k.setEnabled(false);
        QCOMPARE(shown(k), QColor(Qt::blue));
        k.setEnabled(true);
        QCOMPARE(shown(k), QColor(Qt::red));
    }

    void disabledWithoutSlot3KeepsItsPicture()
    {
        Fixture f;
        // Slot 3 is cleared and the button is disabled while hovered. The green mouse-over picture
        // stays instead of being blanked.
        f.image->SetImage(3, nullptr);
        f.image->SetMouseOverEffect(true);
        SendHover(*f.image, true);
        f.image->setEnabled(false);
        QCOMPARE(shown(*f.image), QColor(Qt::green));
    }

    void pushButton()
    {
        Fixture f;
        // Shown so that QTest's press and release events reach the button.
        f.window.show();
        TKxImage &k = *f.image;
        // In push-button style, a press shows slot 1 and a release returns to slot 0. The release
        // emits TImage::clicked exactly once.
        k.SetImageStyle(ksPushButton);
        QSignalSpy clicks(&k, &TImage::clicked);
        QTest::mousePress(&k, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(shown(k), QColor(Qt::green));
        QTest::mouseRelease(&k, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(shown(k), QColor(Qt::red));
        QCOMPARE(clicks.count(), 1);
    }

    // Tabs 0 and 1 sit under one panel and tabs 2 and 3 under the other, and both panels are
    // children of one window. Clicking tab 2 resets tabs 0 and 1 to index 0 although they have
    // another parent. Tab 3 carries tag 2, so it is left at 1: the group is the tabs with the same
    // tag under a shared grandparent.
    void tabGroupUnderOneGrandparent()
    {
        QWidget window;
        window.setObjectName("Window");
        auto *left = new QWidget(&window);
        left->setObjectName("PlLeft");
        auto *right = new QWidget(&window);
        right->setObjectName("PlRight");
        TImageList list(8, 8);
        list.Add(SolidImage(8, 8, Qt::white));
        list.Add(SolidImage(8, 8, Qt::black));
        TKxImage *tabs[4];
        for (int i = 0; i < 4; ++i) {
            tabs[i] = new TKxImage(i < 2 ? left : right);
            tabs[i]->setObjectName(QStringLiteral("Tab%1").arg(i));
            tabs[i]->resize(8, 8);
            tabs[i]->SetImageStyle(ksTabButton);
            tabs[i]->SetTag(i == 3 ? 2 : 1); // the last one is another group
            tabs[i]->SetImageList(&list);
            tabs[i]->SetImageIndex(1);
        }
        window.show();
        QTest::mousePress(tabs[2], Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseRelease(tabs[2], Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(tabs[0]->ImageIndex(), 0);
        QCOMPARE(tabs[1]->ImageIndex(), 0);
        QCOMPARE(tabs[2]->ImageIndex(), 1);
        QCOMPARE(shown(*tabs[2]), QColor(Qt::black));
        QCOMPARE(tabs[3]->ImageIndex(), 1);
    }

    void imageListMode()
    {
        // A button with no image list and no slot pictures.
        TKxImage k;
        k.SetImageIndex(2); // no list: nothing changes
        QCOMPARE(k.ImageIndex(), 0);
        QVERIFY(k.Picture().isNull());
        TImageList list(8, 8);
        list.Add(SolidImage(8, 8, Qt::red));
        list.Add(SolidImage(8, 8, Qt::green));
        // This index is set before any list is attached and is not kept. Attaching the list leaves
        // the index at 0 and shows the list's first image, red.
        k.SetImageIndex(1);
        k.SetImageList(&list);
        QCOMPARE(k.ImageIndex(), 0);
        QCOMPARE(shown(k), QColor(Qt::red));
        k.SetImageIndex(1);
        QCOMPARE(shown(k), QColor(Qt::green));
    }
};

QTEST_MAIN(TestControlsKxImage)
#include "test_controls_kximage.moc"
