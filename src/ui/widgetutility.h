// Small services shared by the windows and pages: the profile-driven text
// and layout loaders and a few widget helpers.
#pragma once

#include <QList>
#include <QString>

class CIniFile;
class QObject;
class QWidget;
class QComboBox;
class QEvent;
class QTreeView;

// How the loaders see a control.
enum class ControlKind {
    Other,
    Label,
    CheckBox,
    Panel,
    PushButton,
    RadioButton,
    GroupBox,
    MenuItem
};
ControlKind KindOf(const QObject *component);

// Marks a widget as owning its own components (a page or a frame): the
// loaders of its holder do not look inside it.
void SetOwnsComponents(QWidget *widget);
bool OwnsComponents(const QObject *component);

// The components owned by `container`, in ownership order.
QList<QObject *> OwnedComponents(const QObject *container);

void LoadTexts(QWidget *container, const QString &section, const CIniFile *ini);
void LoadLayout(QWidget *control, const QString &section, const CIniFile *ini);
bool SelectComboByValue(QComboBox *box, int value);
int ListHeaderHeight(const QTreeView *view);
void FocusEdit(QWidget *edit);
// For an event filter on a borderless window's background picture: a mouse
// move with the left button held lets the system drag `window`. True when
// the event was used.
bool DragWindowByBackground(QEvent *event, QWidget *window);
// Places a top-level window in the middle of the primary screen.
void CenterOnScreen(QWidget *window);
// The program's font, Tahoma 8 point (11 pixels), for every window.
void UseWizardFont();
