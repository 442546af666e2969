// Small pieces the wireless pages share: option lists keyed by value, the
// fixed text fields of the profile records, the information box, and giving
// a standard button a handler of its own.
#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <initializer_list>

struct MsgText;

class QComboBox;
class QObject;
class QPushButton;
class QWidget;

// One item of an option list: the position of its name in g_Var's option
// names and the value stored for it.
struct OptionItem {
    int Name;
    int Value;
};

// Empties `box` and fills it with the option names, each item carrying its
// value as item data.
void FillOptions(QComboBox *box, std::initializer_list<OptionItem> items);
// The value of the selected item; `none` when nothing is selected.
int ComboValue(const QComboBox *box, int none);

// A zero-terminated text field as text.
QString FieldString(const char *field, std::size_t size);
template <std::size_t N> QString FieldString(const char (&field)[N])
{
    return FieldString(field, N);
}
// Stores `text` as UTF-8, cut at a character boundary so it fits with its
// terminating zero; the rest of the field is zeroed.
void StoreField(char *field, std::size_t size, const QString &text);
template <std::size_t N> void StoreField(char (&field)[N], const QString &text)
{
    StoreField(field, N, text);
}

// Message box with the profile's text for `key` (built-in `text` as
// default), caption MsgTitle, information icon and OK.
void ShowInfoMessage(QWidget *parent, const MsgText &message);
// The same with a text already looked up.
void ShowInfoText(QWidget *parent, const QString &text);

// Replaces what a click on `button` does (the standard buttons post their
// navigation request; some pages check first).
void OnClick(QPushButton *button, QObject *context, std::function<void()> handler);
