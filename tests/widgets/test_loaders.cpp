// The profile-driven loaders on real widgets: which controls take a caption,
// in which section, what the group box padding does, where positions and
// visibility come from, and that embedded pages are left to themselves.
#include "controls/ellipsislabel.h"
#include "controls/image.h"
#include "controls/panel.h"
#include "controls/trifacebtn.h"
#include "core/threadini.h"
#include "support/testutil.h"
#include "ui/widgetutility.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Creates a child of type T under parent with the given object name and a designed caption. A
// group box gets the text as its title. Any other type gets it only if it has a setText that takes
// a QString, which the requires expression checks at compile time. Types with neither are left
// without a caption.
template <class T>
T *make(QWidget *parent, const char *name, const QString &text = QStringLiteral("designed"))
{
    auto *w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    if constexpr (std::is_base_of_v<QGroupBox, T>)
        w->setTitle(text);
    else if constexpr (requires { w->setText(text); })
        w->setText(text);
    return w;
}

// A window with one control of every kind, a group box holding two of them,
// and an embedded page that owns its own controls.
struct Form {
    // window is a value member, so every control parented to it is destroyed with the Form. The
    // pointers below do not own anything.
    QWidget window;
    QLabel *label;
    TEllipsisLabel *ellipsis;
    QCheckBox *check;
    TPanel *panel;
    TTrifaceBtn *button;
    QRadioButton *radio;
    QGroupBox *box;
    QLabel *inBox;
    QLineEdit *edit;
    QComboBox *combo;
    TImage *image;
    QAction *menuItem;
    // The page is marked with SetOwnsComponents, and its label reuses the name LbInfo. A loader
    // that walks the window by name therefore finds a second LbInfo here, and the tests check that
    // the window's pass leaves it alone.
    QWidget *page;
    QLabel *pageLabel;

    Form()
    {
        window.setObjectName("FormTest");
        window.setWindowTitle("designed title");
        label = make<QLabel>(&window, "LbInfo");
        ellipsis = make<TEllipsisLabel>(&window, "LblSSID");
        check = make<QCheckBox>(&window, "ChkAccept");
        panel = make<TPanel>(&window, "PlSearch");
        button = make<TTrifaceBtn>(&window, "BtnNext");
        radio = make<QRadioButton>(&window, "RBtnSetIP");
        box = make<QGroupBox>(&window, "GBoxLicense", "License Agreement");
        inBox = make<QLabel>(box, "LbInBox");
        edit = make<QLineEdit>(&window, "EdtSSID");
        combo = make<QComboBox>(&window, "CmbMode");
        image = make<TImage>(&window, "ImgBG");
        menuItem = new QAction("designed", &window);
        menuItem->setObjectName("MnuHelp");
        page = new QWidget(&window);
        page->setObjectName("FrameLicense1");
        SetOwnsComponents(page);
        pageLabel = make<QLabel>(page, "LbInfo");
        // The page rectangle is the one the wizard uses for its pages. The layout test moves it to
        // 0,100 and expects the 600x324 size to stay.
        page->setGeometry(0, 105, 600, 324);
        pageLabel->setGeometry(5, 5, 50, 20);
        // A known 3x4 size lets the layout test see that a two-number position changes only left
        // and top.
        button->setGeometry(1, 2, 3, 4);
    }
};

} // namespace

class TestLoaders : public QObject {
    Q_OBJECT
private slots:
    // LeftoverWindows returns text naming any top-level windows still open, and that text becomes
    // the failure message. An empty result means every window from the test is gone.
    void cleanup() { QVERIFY2(LeftoverWindows().isEmpty(), qPrintable(LeftoverWindows())); }

    // TEllipsisLabel counts as a Label, while edits and images fall to Other. The ownership checks
    // show that a group box's child still counts as the window's own.
    void kindsInOrder()
    {
        Form f;
        QCOMPARE(KindOf(f.label), ControlKind::Label);
        QCOMPARE(KindOf(f.ellipsis), ControlKind::Label);
        QCOMPARE(KindOf(f.check), ControlKind::CheckBox);
        QCOMPARE(KindOf(f.panel), ControlKind::Panel);
        QCOMPARE(KindOf(f.button), ControlKind::PushButton);
        QCOMPARE(KindOf(f.radio), ControlKind::RadioButton);
        QCOMPARE(KindOf(f.box), ControlKind::GroupBox);
        QCOMPARE(KindOf(f.menuItem), ControlKind::MenuItem);
        QCOMPARE(KindOf(f.edit), ControlKind::Other);
        QCOMPARE(KindOf(f.image), ControlKind::Other);
        // the group box does not own what it holds; the page does
        const QList<QObject *> owned = OwnedComponents(&f.window);
        QVERIFY(owned.contains(f.inBox));
        QVERIFY(owned.contains(f.page));
        QVERIFY(!owned.contains(f.pageLabel));
    }

    // The section is named by the argument, and the form's own key sets the window title. Keys in
    // another section, such as BtnNext=wrong, are ignored, and so are values for Other kinds such
    // as the edit and combo. The group box title comes back padded with one space on each side.
    void textsReplaceCaptionsOfTheLabelledKindsOnly()
    {
        Form f;
        const CIniFile ini = CIniFile::FromBytes(
            "[FormTest]\nFormTest=New title\nLbInfo=L\nLblSSID=E\nChkAccept=C\nPlSearch=P\n"
            "BtnNext=B\nRBtnSetIP=R\nGBoxLicense=G\nLbInBox=I\nEdtSSID=no\nCmbMode=no\n"
            "MnuHelp=M\n[OtherSection]\nBtnNext=wrong\n");
        LoadTexts(&f.window, "FormTest", &ini);
        QCOMPARE(f.window.windowTitle(), QString("New title"));
        QCOMPARE(f.label->text(), QString("L"));
        QCOMPARE(f.ellipsis->text(), QString("E"));
        QCOMPARE(f.check->text(), QString("C"));
        QCOMPARE(f.panel->text(), QString("P"));
        QCOMPARE(f.button->text(), QString("B"));
        QCOMPARE(f.radio->text(), QString("R"));
        QCOMPARE(f.box->title(), QString(" G "));
        QCOMPARE(f.inBox->text(), QString("I"));
        QCOMPARE(f.menuItem->text(), QString("M"));
        QCOMPARE(f.edit->text(), QString("designed"));
        QCOMPARE(f.pageLabel->text(), QString("designed")); // the page loads its own
    }

    // The only key here is an empty LbInfo. Absent keys keep the designed captions and title. The
    // group box is padded even with no key of its own, so the padding is applied to every group
    // box.
    void textsKeepDesignedCaptionsAndPadGroupBoxes()
    {
        Form f;
        const CIniFile ini = CIniFile::FromBytes("[FormTest]\nLbInfo=\n");
        LoadTexts(&f.window, "FormTest", &ini);
        QCOMPARE(f.label->text(), QString()); // an empty value is a value
        QCOMPARE(f.check->text(), QString("designed"));
        QCOMPARE(f.box->title(), QString(" License Agreement "));
        QCOMPARE(f.window.windowTitle(), QString("designed title"));
    }

    // Positions are read from <form>_CtrlPos and visibility from <form>_Visible. Pages get
    // <form>_<page>_CtrlPos and <form>_<page>_Visible. The expected values trace as follows. "10,
    // word, 30" sets left 10 and top 30 and keeps the size. "1,2,3,4,5" uses the first four
    // numbers. "$10" is hexadecimal, so left becomes 16. "words only" changes nothing. "0,100"
    // moves the page and keeps its size.
    void layoutPositionsAndVisibilityUnderTheirSections()
    {
        Form f;
        const CIniFile ini = CIniFile::FromBytes(
            "[FormTest_CtrlPos]\nBtnNext=10, word, 30\nLbInfo=1,2,3,4,5\nChkAccept=$10\n"
            "EdtSSID=words only\nFrameLicense1=0,100\n"
            "[FormTest_Visible]\nPlSearch=0\nMnuHelp=0\nRBtnSetIP=junk\n"
            "[FormTest_FrameLicense1_CtrlPos]\nLbInfo=7,8,90,21\n"
            "[FormTest_FrameLicense1_Visible]\nLbInfo=0\n");
        // The edit and check box have no designed geometry, so their expected rectangles are taken
        // from what they had before the load.
        const QRect editBefore = f.edit->geometry();
        const QRect checkBefore = f.check->geometry();
        LoadLayout(&f.window, "FormTest", &ini);
        QCOMPARE(f.button->geometry(), QRect(10, 30, 3, 4));
        QCOMPARE(f.label->geometry(), QRect(1, 2, 3, 4));
        QCOMPARE(f.check->geometry(),
                 QRect(16, checkBefore.top(), checkBefore.width(), checkBefore.height()));
        QCOMPARE(f.edit->geometry(), editBefore);
        QCOMPARE(f.page->geometry(), QRect(0, 100, 600, 324));
        QVERIFY(f.panel->isHidden());
        // A QAction has no isHidden; a 0 in the Visible section must turn its visibility off.
        QVERIFY(!f.menuItem->isVisible());
        QVERIFY(!f.radio->isHidden()); // not an integer: the current visibility stays
        QCOMPARE(f.pageLabel->geometry(), QRect(7, 8, 90, 21));
        QVERIFY(f.pageLabel->isHidden());
    }

    // A 1 in the Visible section shows a hidden control. The form name "S" differs from the
    // window's object name "FormTest", so the section prefix comes from the argument.
    void hiddenControlCanBeShownByTheProfile()
    {
        Form f;
        f.radio->hide();
        const CIniFile ini = CIniFile::FromBytes("[S_Visible]\nRBtnSetIP=1\n");
        LoadLayout(&f.window, "S", &ini);
        QVERIFY(!f.radio->isHidden());
    }

    // SelectComboByValue matches on item data, not text. When two items share a value, the first
    // one wins. With no match it returns false and leaves the index as it was. A value of 0
    // matches like any other.
    void selectComboByValue()
    {
        QComboBox box;
        box.addItem("b/g/n", 9);
        box.addItem("b/g", 0);
        box.addItem("n", 6);
        box.addItem("n again", 6);
        box.setCurrentIndex(0);
        QVERIFY(SelectComboByValue(&box, 6));
        QCOMPARE(box.currentIndex(), 2); // the first with that value
        QVERIFY(!SelectComboByValue(&box, 4));
        QCOMPARE(box.currentIndex(), 2); // unchanged
        QVERIFY(SelectComboByValue(&box, 0));
        QCOMPARE(box.currentText(), QString("b/g"));
    }

    void listHeaderHeightAndFocusEdit()
    {
        QTreeWidget list;
        list.setHeaderLabels({"Name", "MAC Address"});
        // The list is shown and exposed before measuring, so the header has a laid-out height to
        // compare against.
        list.resize(300, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(ListHeaderHeight(&list), list.header()->height());
        QVERIFY(ListHeaderHeight(&list) > 0);

        QWidget window;
        auto *edit = new QLineEdit(&window);
        FocusEdit(edit); // window not shown: nothing, no failure
        QVERIFY(!edit->hasFocus());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        FocusEdit(edit);
        QVERIFY(edit->hasFocus());
        // A null edit must be accepted; the test passes only if this call returns.
        FocusEdit(nullptr);
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp.
QTEST_MAIN(TestLoaders)
#include "test_loaders.moc"
