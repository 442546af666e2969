/*
 * Connects the wireless pages to the shared globals and the dialog service. Option names are
 * looked up in g_Var, and each item's value travels as item data. Fixed-size char fields are read
 * and written as UTF-8, information boxes go through ShowMessageBox, and a click handler replaces
 * any earlier one.
 */
#include "wlhelpers.h"

#include "core/globalvar.h"
#include "core/utility.h"
#include "platform_ui/dialogs.h"

#include <QComboBox>
#include <QPushButton>
#include <cstring>

void FillOptions(QComboBox *box, std::initializer_list<OptionItem> items)
{
    box->clear();
    for (const OptionItem &item : items)
        box->addItem(g_Var.OptionNames[item.Name], item.Value);
}

int ComboValue(const QComboBox *box, int none)
{
    // A negative index means the box is empty or has no selection, so the caller's sentinel is
    // returned rather than converting missing data.
    return box->currentIndex() < 0 ? none : box->currentData().toInt();
}

QString FieldString(const char *field, std::size_t size)
{
    // strnlen stops at `size`, so a field that fills its whole array with no terminating zero is
    // still read without running past it.
    return QString::fromUtf8(field, qsizetype(strnlen(field, size)));
}

void StoreField(char *field, std::size_t size, const QString &text)
{
    // size - 1 keeps one byte for the terminating zero, so `size` must be at least 1.
    const QByteArray bytes = Utf8Prefix(text, qsizetype(size - 1));
    // Zeroing the whole field first means no bytes of the previous value survive past the end of
    // the new text.
    std::memset(field, 0, size);
    std::memcpy(field, bytes.constData(), std::size_t(bytes.size()));
}

void ShowInfoMessage(QWidget *parent, const MsgText &message)
{
    ShowInfoText(parent, g_Var.MessageText(message));
}

void ShowInfoText(QWidget *parent, const QString &text)
{
    ShowMessageBox(parent, text, g_Var.MsgTitle, MB_OK | MB_ICONINFORMATION);
}

void OnClick(QPushButton *button, QObject *context, std::function<void()> handler)
{
    // Removes every clicked connection to `context` first, so calling this again leaves one
    // handler rather than two.
    QObject::disconnect(button, &QPushButton::clicked, context, nullptr);
    QObject::connect(button, &QPushButton::clicked, context, std::move(handler));
}
