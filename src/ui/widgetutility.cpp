/*
 * Gathers the helpers the windows and pages share for applying profile texts and layout, plus a
 * few small widget chores. A window's components are its named descendants, walked depth first in
 * child order. A widget that carries the ownsComponents property is listed itself, but its
 * children are left to its own loaders. LoadTexts uses that list to set each recognised control's
 * caption from the profile. LoadLayout uses it to set each widget's position, size and visibility,
 * and descends into owning widgets under a section named after them.
 */
#include "widgetutility.h"

#include "core/threadini.h"
#include "core/utility.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTreeView>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace {

// A dynamic property whose absence reads as false, so a widget is non-owning unless
// SetOwnsComponents was called on it.
const char *const kOwnsComponents = "ownsComponents";

// Components are the named objects a window or page creates; Qt's own
// internals (unnamed or "qt_" named) are not components.
bool isComponent(const QObject *o)
{
    const QString &name = o->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

void collect(const QObject *parent, QList<QObject *> &out)
{
    for (QObject *child : parent->children()) {
        // An unnamed or qt_-prefixed child is skipped together with everything below it, so named
        // widgets inside such a child are not found.
        if (!isComponent(child))
            continue;
        out.append(child);
        // Non-widget children such as actions are listed but not descended into; an owning widget
        // is listed, but its children are not.
        if (child->isWidgetType() && !OwnsComponents(child))
            collect(child, out);
    }
}

const char *captionProperty(ControlKind kind)
{
    // Group boxes keep their caption in title; every other recognised kind uses text, a property
    // QAction also has.
    return kind == ControlKind::GroupBox ? "title" : "text";
}

} // namespace

ControlKind KindOf(const QObject *c)
{
    // Tested in this order; the first kind that matches decides.
    if (qobject_cast<const QLabel *>(c))
        return ControlKind::Label;
    if (qobject_cast<const QCheckBox *>(c))
        return ControlKind::CheckBox;
    // TPanel is matched by its meta-object class name, and the test comes before QPushButton, so a
    // panel is never taken for a button.
    if (c->inherits("TPanel"))
        return ControlKind::Panel;
    if (qobject_cast<const QPushButton *>(c))
        return ControlKind::PushButton;
    if (qobject_cast<const QRadioButton *>(c))
        return ControlKind::RadioButton;
    if (qobject_cast<const QGroupBox *>(c))
        return ControlKind::GroupBox;
    if (qobject_cast<const QAction *>(c))
        return ControlKind::MenuItem;
    return ControlKind::Other;
}

void SetOwnsComponents(QWidget *widget)
{
    widget->setProperty(kOwnsComponents, true);
}

bool OwnsComponents(const QObject *component)
{
    return component->property(kOwnsComponents).toBool();
}

QList<QObject *> OwnedComponents(const QObject *container)
{
    QList<QObject *> out;
    collect(container, out);
    return out;
}

void LoadTexts(QWidget *container, const QString &section, const CIniFile *ini)
{
    if (ini == nullptr)
        return;
    // Only a top-level window takes its title from the profile, under the window's own object name
    // in the same section.
    if (container->isWindow())
        container->setWindowTitle(
            ini->ReadString(section, container->objectName(), container->windowTitle()));
    for (QObject *c : OwnedComponents(container)) {
        const ControlKind kind = KindOf(c);
        if (kind == ControlKind::Other)
            continue;
        const char *prop = captionProperty(kind);
        // The current caption is the default, so a control absent from the profile keeps its text;
        // group box captions are then passed through PadCaption.
        QString text = ini->ReadString(section, c->objectName(), c->property(prop).toString());
        if (kind == ControlKind::GroupBox)
            PadCaption(text);
        c->setProperty(prop, text);
    }
}

void LoadLayout(QWidget *control, const QString &section, const CIniFile *ini)
{
    if (ini == nullptr)
        return;
    // For section FormMain, positions come from FormMain_CtrlPos and visibility from
    // FormMain_Visible.
    const QString posSection = section + QStringLiteral("_CtrlPos");
    const QString visSection = section + QStringLiteral("_Visible");
    for (QObject *c : OwnedComponents(control)) {
        if (auto *action = qobject_cast<QAction *>(c)) {
            action->setVisible(ini->ReadBool(visSection, c->objectName(), action->isVisible()));
            continue;
        }
        if (!c->isWidgetType())
            continue;
        auto *w = static_cast<QWidget *>(c);
        if (OwnsComponents(w))
            LoadLayout(w, section + QLatin1Char('_') + w->objectName(), ini);
        const QString value = ini->ReadString(posSection, w->objectName(), QString()).trimmed();
        if (!value.isEmpty()) {
            int n[16];
            // The numbers are taken as left, top, width and height, and missing trailing numbers
            // keep the current values. With just 10 and 20 the widget moves to (10, 20) and keeps
            // its size; numbers after the fourth are ignored.
            const int count = ParseIntList(value, n, 16);
            QRect g = w->geometry();
            if (count > 0)
                g.moveLeft(n[0]);
            if (count > 1)
                g.moveTop(n[1]);
            if (count > 2)
                g.setWidth(n[2]);
            if (count > 3)
                g.setHeight(n[3]);
            w->setGeometry(g);
        }
        // The default is "not explicitly hidden" rather than isVisible, because isVisible is false
        // for every widget while its window is not yet shown.
        w->setVisible(ini->ReadBool(visSection, w->objectName(), !w->isHidden()));
    }
}

bool SelectComboByValue(QComboBox *box, int value)
{
    // Matches the item data against the int value; on no match, the selection is left unchanged
    // and false is returned.
    const int index = box->findData(value);
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    return true;
}

int ListHeaderHeight(const QTreeView *view)
{
    const QHeaderView *header = view->header();
    // A hidden or absent header counts as zero height.
    return header && !header->isHidden() ? header->height() : 0;
}

void FocusEdit(QWidget *edit)
{
    // Focus moves only when it can take effect: the window and the edit are shown, and the edit is
    // enabled and focusable. Otherwise the call does nothing.
    if (edit && edit->window()->isVisible() && edit->isVisible() && edit->isEnabled() &&
        edit->focusPolicy() != Qt::NoFocus)
        edit->setFocus(Qt::OtherFocusReason);
}

bool DragWindowByBackground(QEvent *event, QWidget *window)
{
    // Only a mouse move with the left button held starts a move; every other event returns false
    // and goes on to normal handling.
    if (event->type() != QEvent::MouseMove)
        return false;
    const auto *me = static_cast<QMouseEvent *>(event);
    if (!(me->buttons() & Qt::LeftButton) || window->windowHandle() == nullptr)
        return false;
    // From here the window system carries out the drag, so the filter keeps no position of its
    // own.
    window->windowHandle()->startSystemMove();
    return true;
}

void UseWizardFont()
{
    // A Tahoma-metric face ships with fonts-wine; the default sans face is
    // the fallback. Only the regular face: at the wizard's 11 pixels that
    // package's bold face draws hardly bolder than regular, while the bold
    // the font engine derives from the regular face reads as bold.
    QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
    // If the face was not registered, font matching falls back to a substitute family.
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11); // 8 point at 96 dpi
    QApplication::setFont(font);
}

void CenterOnScreen(QWidget *window)
{
    // Centres the window's current rectangle on the available area of the primary screen, so the
    // window's size must be set before the call. With no primary screen the window stays where it
    // is.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}
