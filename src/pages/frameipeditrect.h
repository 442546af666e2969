// The dotted-address edit: four octet boxes over a background picture that
// carries the dots. The control moves the caret between the boxes as the
// user types and keeps every box a number from 0 to 255.
#pragma once

#include "protocol/validate.h"

#include <QWidget>

class QLineEdit;
class TCenterEdit;
class TImage;

class TFrameIPEditRect : public QWidget {
    Q_OBJECT
public:
    explicit TFrameIPEditRect(QWidget *parent = nullptr);
    ~TFrameIPEditRect() override;

    static constexpr int Width = 116;
    static constexpr int Height = 21;

    // Parts 1 to 4 of a dotted text into boxes 1 to 4; a missing part
    // leaves its box empty.
    void SetAddress(const QString &dotted);
    // Empty when every box is empty, else the four octet values joined by
    // "." (an empty box reads 0).
    QString Address() const;
    // Raw text of box 1 to 4; empty for any other index.
    QString BoxText(int index) const;
    AddressBoxes Boxes() const;
    // Box 1 to 4; null for any other index.
    TCenterEdit *Box(int index) const;
    // Shows the enabled or the disabled background and colours the boxes.
    void SetEnabled(bool enabled);

    TImage *ImgEnableBG = nullptr;
    TImage *ImgDisableBG = nullptr;

signals:
    // The focus came into the control from outside.
    void Entered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QMetaObject::Connection m_focusConnection;
    int IndexOf(const QObject *box) const;
    bool HandleKey(int index, QKeyEvent *key);
    // Focus to box `index` (0-based): whole text selected, or the caret at
    // the end or the start.
    enum class Caret { SelectAll, End, Start };
    void MoveTo(int index, Caret caret);
    void BoxChanged(int index);
    void FocusChanged(QWidget *old, QWidget *now);
    void FrameExit();
    void ShowEnabledState();

    TCenterEdit *m_boxes[4] = {};
};
