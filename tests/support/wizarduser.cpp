/*
 * Drives the launcher and wizard the way a user would, with real mouse and keyboard events from
 * QTest. The constructor builds the resources, the launcher as main form and the engine; the
 * destructor takes them down in reverse. Controls are looked up by object name inside a scope: the
 * dialog that ClickOpening is handling, otherwise the innermost visible page. Each action warns
 * through Fail and returns false when it cannot complete, so a test can assert on its result.
 * Clicks that open a modal window only return once it closes, so OpenWizard and ClickOpening run
 * their scripts from timers that fire inside that modal loop.
 */
#include "wizarduser.h"

#include "autorun/formautorun.h"
#include "controls/centeredit.h"
#include "controls/trifacebtn.h"
#include "core/globalvar.h"
#include "pages/framebase.h"
#include "pages/frameipeditrect.h"
#include "protocol/formudp.h"
#include "ui/formres.h"
#include "waituntil.h"
#include "wizard/formmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Warns with the reason and returns false, so an action can report a failure and return in one
// expression.
bool Fail(const QString &why)
{
    qWarning("user: %s", qPrintable(why));
    return false;
}

// Where a button takes a click: radio buttons and check boxes on their
// indicator, others in the middle.
QPoint ClickPoint(QAbstractButton *b)
{
    const bool radio = qobject_cast<QRadioButton *>(b) != nullptr;
    if (!radio && qobject_cast<QCheckBox *>(b) == nullptr)
        return b->rect().center();
    // The indicator's rectangle comes from the button's own style, so the point follows whatever
    // style is in use.
    QStyleOptionButton option;
    option.initFrom(b);
    return b->style()
        ->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
                         &option, b)
        .center();
}

// The visible page inside `page` (the profile container's sub-page), if any.
TFrameBase *InnerPage(TFrameBase *page)
{
    // findChildren searches recursively, so the first child page visible relative to `page` may be
    // a grandchild; PageOnShow repeats the lookup to reach the deepest one.
    for (TFrameBase *inner : page->findChildren<TFrameBase *>())
        if (inner->isVisibleTo(page))
            return inner;
    return nullptr;
}

} // namespace

CWizardUser::CWizardUser()
{
    // As the program's entry does it, minus the single-instance lock.
    m_res = std::make_unique<TFormRes>();
    m_launcher = std::make_unique<TFormAutorun>();
    SetMainForm(m_launcher.get());
    m_engine = std::make_unique<TFormUDP>(m_launcher.get());
    // Interface errors from the engine appear as an OK message box over the wizard, titled with
    // the application title.
    m_engine->ShowInterfaceError = [](const QString &text) {
        ShowMessageBox(FormMain, text, g_Var.AppTitle, MB_OK);
    };
    m_launcher->show();
}

CWizardUser::~CWizardUser()
{
    // Reverse of construction: the main-form pointer is cleared first, then the engine goes before
    // the launcher it was given when created.
    SetMainForm(nullptr);
    m_engine.reset();
    m_launcher.reset();
}

TFormMain *CWizardUser::Wizard() const
{
    return FormMain;
}

QStringList CWizardUser::Boxes() const
{
    QStringList out;
    // The texts of the recorded message boxes, in the order they were recorded.
    for (const auto &box : m_answers.recorder.boxes)
        out << box.text;
    return out;
}

bool CWizardUser::OpenWizard(const std::function<void()> &script)
{
    // The click runs the wizard modally and returns only once it closes; the zero-delay timer
    // fires inside that loop, runs the script, and closes the wizard with MR_BACK if the script
    // left it open, so the click can return.
    bool ran = false;
    QTimer queued;
    queued.setSingleShot(true);
    QObject::connect(&queued, &QTimer::timeout, [&] {
        ran = true;
        script();
        if (FormMain && FormMain->isVisible())
            FormMain->done(MR_BACK);
    });
    queued.start(0);
    TTrifaceBtn *button = m_launcher->BtnSetupWizard;
    if (!button->isVisible())
        return Fail(QStringLiteral("the launcher's Setup Wizard button is not shown"));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    // If the timer never fired during the click, no wizard ran.
    return ran || Fail(QStringLiteral("Setup Wizard did not open the wizard"));
}

TFrameBase *CWizardUser::PageOnShow() const
{
    TFormMain *w = Wizard();
    TFrameBase *page = w ? w->CurrentPage : nullptr;
    // Descends through nested visible pages to the innermost one; null when no wizard or no
    // current page exists.
    while (TFrameBase *inner = page ? InnerPage(page) : nullptr)
        page = inner;
    return page;
}

QString CWizardUser::Page() const
{
    const TFrameBase *page = PageOnShow();
    return page ? page->objectName() : QString();
}

bool CWizardUser::WaitForPage(const QString &name, int timeoutMs) const
{
    if (WaitUntil([&] { return Page() == name; }, timeoutMs))
        return true;
    // On timeout the warning names the page actually on show.
    return Fail(QStringLiteral("%1 is on show, not %2").arg(Page(), name));
}

QWidget *CWizardUser::Scope() const
{
    // While a ClickOpening script runs, lookups go to its dialog instead of the page behind it.
    if (m_dialog)
        return m_dialog;
    return PageOnShow();
}

QWidget *CWizardUser::Find(const QString &name) const
{
    QWidget *scope = Scope();
    return scope ? scope->findChild<QWidget *>(name) : nullptr;
}

QWidget *CWizardUser::Control(const QString &name) const
{
    QWidget *found = Find(name);
    // Control warns when the name is not found; Find stays silent, for probing controls that may
    // be absent.
    if (found == nullptr)
        Fail(QStringLiteral("no control %1 on %2").arg(name, Page()));
    return found;
}

bool CWizardUser::Activate(QWidget *w) const
{
    // Keyboard events need the window to be active; this waits up to kWaitMs for that.
    w->activateWindow();
    return QTest::qWaitForWindowActive(w, kWaitMs) ||
           Fail(QStringLiteral("window %1 does not get the keyboard").arg(w->objectName()));
}

QString CWizardUser::Text(const QString &name) const
{
    const QWidget *w = Find(name);
    // Reads the generic "text" property, so labels, buttons and edits all work; a missing control
    // or one without that property gives an empty string.
    return w ? w->property("text").toString() : QString();
}

bool CWizardUser::Shows(const QString &name, const QString &text, int timeoutMs) const
{
    if (WaitUntil([&] { return Text(name) == text; }, timeoutMs))
        return true;
    return Fail(QStringLiteral("%1 shows \"%2\", not \"%3\"").arg(name, Text(name), text));
}

bool CWizardUser::Click(const QString &name)
{
    auto *b = Control<QAbstractButton>(name);
    if (b == nullptr)
        return false;
    // Waits for the button to become visible and enabled before clicking, and warns with its
    // caption when it does not.
    if (!WaitUntil([b] { return b->isVisible() && b->isEnabled(); }, kWaitMs))
        return Fail(QStringLiteral("%1 (%2) cannot be clicked").arg(name, b->text()));
    QTest::mouseClick(b, Qt::LeftButton, {}, ClickPoint(b));
    return true;
}

bool CWizardUser::Type(const QString &edit, const QString &text)
{
    auto *e = Control<QLineEdit>(edit);
    if (e == nullptr || !Activate(e->window()))
        return false;
    if (!e->isVisible() || !e->isEnabled())
        return Fail(QStringLiteral("%1 cannot take text").arg(edit));
    QTest::mouseClick(e, Qt::LeftButton, {}, e->rect().center());
    // Ctrl+A and Delete clear the old content before the new text is typed character by character.
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
    // Comparing afterwards catches characters the edit refused to take.
    return e->text() == text ||
           Fail(QStringLiteral("%1 reads \"%2\" after typing \"%3\"").arg(edit, e->text(), text));
}

bool CWizardUser::TypeAddress(const QString &edit, const QString &dotted)
{
    auto *address = Control<TFrameIPEditRect>(edit);
    if (address == nullptr || !Activate(address->window()))
        return false;
    // Typing starts in Box(1) with its content selected, so the first digit replaces it.
    QLineEdit *first = address->Box(1);
    QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
    QTest::keyClick(first, Qt::Key_A, Qt::ControlModifier);
    // The edit moves the focus from box to box as the user types.
    for (QChar c : dotted) {
        QWidget *focus = QApplication::focusWidget();
        if (focus == nullptr)
            return Fail(QStringLiteral("the focus left %1").arg(edit));
        QTest::keyClicks(focus, QString(c));
    }
    return address->Address() == dotted ||
           Fail(
               QStringLiteral("%1 reads %2 after typing %3").arg(edit, address->Address(), dotted));
}

bool CWizardUser::Choose(const QString &combo, const QString &text)
{
    auto *c = Control<QComboBox>(combo);
    if (c == nullptr)
        return false;
    const int target = c->findText(text);
    if (target < 0)
        return Fail(QStringLiteral("%1 offers no \"%2\"").arg(combo, text));
    // Home selects the first entry, then Down steps until the target is reached: for target 2 that
    // is Home, Down, Down. The loop stops after count() steps, and a target it never reaches is
    // reported.
    QTest::keyClick(c, Qt::Key_Home);
    for (int i = 0; i < c->count() && c->currentIndex() < target; ++i)
        QTest::keyClick(c, Qt::Key_Down);
    return c->currentIndex() == target ||
           Fail(QStringLiteral("%1 shows \"%2\"").arg(combo, c->currentText()));
}

bool CWizardUser::PickRow(const QString &list, const QString &text, int column)
{
    auto *l = Control<QTreeWidget>(list);
    if (l == nullptr)
        return false;
    QTreeWidgetItem *item = nullptr;
    // Polls for up to kWaitMs because the list may still be filling; the first exact match in
    // `column` is taken.
    WaitUntil(
        [&] {
            item = l->findItems(text, Qt::MatchExactly, column).value(0);
            return item != nullptr;
        },
        kWaitMs);
    if (item == nullptr)
        return Fail(QStringLiteral("%1 lists no \"%2\"").arg(list, text));
    // Scrolling first puts the row's rectangle inside the viewport, where the click lands.
    l->scrollToItem(item);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(item).center());
    return item->isSelected() || Fail(QStringLiteral("the row \"%1\" is not selected").arg(text));
}

bool CWizardUser::ClickOpening(const QString &name, const std::function<void(QDialog &)> &inDialog)
{
    // The modal widget already open before the click is remembered, so it is not mistaken for the
    // new dialog.
    QWidget *before = QApplication::activeModalWidget();
    bool ran = false;
    QTimer poll;
    // Polls every 5 ms while the click is blocked in the dialog's modal loop.
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog == before)
            return;
        poll.stop();
        ran = true;
        // Setting m_dialog makes Find and Control search the dialog during the script.
        m_dialog = dialog;
        inDialog(*dialog);
        m_dialog = nullptr;
        // A dialog the script left open is rejected so that the click can return.
        if (dialog->isVisible())
            dialog->reject();
    });
    poll.start();
    if (!Click(name))
        return false;
    return ran || Fail(QStringLiteral("%1 opened no dialog").arg(name));
}

bool CWizardUser::Exit()
{
    TFormMain *w = Wizard();
    if (w == nullptr || !Click(QStringLiteral("BtnExit")))
        return false;
    // Succeeds once the wizard window is hidden within kWaitMs.
    return WaitUntil([w] { return !w->isVisible(); }, kWaitMs) ||
           Fail(QStringLiteral("the wizard stays open after Exit and Yes"));
}
