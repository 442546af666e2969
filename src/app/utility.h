// Small services shared by the windows and pages: the profile-driven text
// and layout loaders and a few formatting and validation helpers.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

class CIniFile;
class QObject;
class QWidget;
class QComboBox;
class QEvent;
class QTreeView;

// ---- text helpers (appcore; no widgets) ----

// Comma/blank separated integers (decimal or $hex, quoted items allowed).
// Stores at most `capacity` numbers and returns how many items converted.
int ParseIntList(const QString &text, int *numbers, int capacity);
// One space at each end of a non-empty caption.
void PadCaption(QString &text);
QString FormatMAC(const uint8_t *bytes);
bool IsHexString(const QString &text);
// Dotted text of a host-order IPv4 address.
QString FormatIP(uint32_t hostOrder);
// `text` in UTF-8, cut to at most `maxBytes` without splitting a character.
QByteArray Utf8Prefix(const QString &text, qsizetype maxBytes);

// ---- widget helpers (appui) ----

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
