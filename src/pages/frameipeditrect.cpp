/*
 * Draws a four-box dotted-address edit and steers typing between the boxes. The constructor lays
 * four TCenterEdit boxes over two pictures made by Background, one for the enabled state and one
 * for the disabled, and makes this control the event filter of each box. Key presses go through
 * eventFilter to HandleKey, which moves the focus with MoveTo; each text change goes to
 * BoxChanged, which trims and clamps that box. An application-wide focus hook emits Entered when
 * the focus arrives from outside and runs FrameExit when it leaves for another control of the same
 * window.
 */
#include "frameipeditrect.h"

#include "controls/centeredit.h"
#include "controls/image.h"
#include "ui/widgetutility.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace {

constexpr int BOX_W = 24;
constexpr int BOX_H = 15;
constexpr int BOX_GAP = 4;
// Centres the row of boxes: four boxes and three gaps take 4*24 + 3*4 = 108 pixels, so with a
// width of 116 the row starts at (116 - 108) / 2 = 4.
constexpr int BOX_LEFT = (TFrameIPEditRect::Width - 4 * BOX_W - 3 * BOX_GAP) / 2;
constexpr int BOX_TOP = 3;
const QColor kSilver(192, 192, 192);

// The edit's background: a sunken frame and the three dots between the
// boxes, in the enabled or the disabled colours.
QImage Background(bool enabled)
{
    QImage image(TFrameIPEditRect::Width, TFrameIPEditRect::Height, QImage::Format_RGB32);
    image.fill(enabled ? Qt::white : kSilver);
    QPainter p(&image);
    p.setPen(enabled ? QColor(122, 138, 153) : QColor(150, 150, 150));
    p.drawRect(0, 0, image.width() - 1, image.height() - 1);
    const QColor dot = enabled ? QColor(40, 40, 40) : QColor(110, 110, 110);
    for (int i = 1; i < 4; ++i) {
        // Each dot sits in the gap before box i: for i = 1, box 0 spans 4 to 28 and box 1 starts
        // at 32, so x = 4 + 28 - 2 - 1 = 29 and the 2-pixel dot covers 29 and 30, near the gap's
        // middle, 4 pixels above the boxes' bottom edge.
        const int x = BOX_LEFT + i * (BOX_W + BOX_GAP) - BOX_GAP / 2 - 1;
        p.fillRect(x, BOX_TOP + BOX_H - 4, 2, 2, dot);
    }
    return image;
}

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

TFrameIPEditRect::TFrameIPEditRect(QWidget *parent) : QWidget(parent)
{
    SetOwnsComponents(this);
    resize(Width, Height);
    ImgEnableBG = new TImage(this);
    ImgEnableBG->setObjectName(QStringLiteral("ImgEnableBG"));
    ImgEnableBG->setGeometry(0, 0, Width, Height);
    ImgEnableBG->SetPicture(Background(true));
    ImgDisableBG = new TImage(this);
    ImgDisableBG->setObjectName(QStringLiteral("ImgDisableBG"));
    ImgDisableBG->setGeometry(0, 0, Width, Height);
    ImgDisableBG->SetPicture(Background(false));
    ImgDisableBG->hide();

    // One validator, owned by the control, serves all four boxes; together with the 3-character
    // limit it lets only digit strings be typed, though setText still passes anything to
    // BoxChanged.
    const auto *digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    for (int i = 0; i < 4; ++i) {
        auto *box = new TCenterEdit(this);
        box->setGeometry(BOX_LEFT + i * (BOX_W + BOX_GAP), BOX_TOP, BOX_W, BOX_H);
        box->setFrame(false);
        box->setMaxLength(3);
        box->setValidator(digits);
        box->setTextMargins(0, 0, 0, 0);
        // The filter sees key presses before the box does, which is what lets HandleKey swallow a
        // dot or a navigation key.
        box->installEventFilter(this);
        // The lambda carries the box's 0-based index, so BoxChanged knows which box to trim.
        connect(box, &QLineEdit::textChanged, this, [this, i] { BoxChanged(i); });
        m_boxes[i] = box;
    }
    // Runs once by hand so the pictures and box colours match the starting state before any
    // EnabledChange arrives.
    ShowEnabledState();
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this,
                                [this](QWidget *old, QWidget *now) { FocusChanged(old, now); });
}

// The boxes are children: Qt frees them with the control. The focus moves
// while they go, so the control stops listening first.
TFrameIPEditRect::~TFrameIPEditRect()
{
    disconnect(m_focusConnection);
}

void TFrameIPEditRect::SetAddress(const QString &dotted)
{
    const AddressBoxes parts = SplitAddress(dotted);
    for (int i = 0; i < 4; ++i)
        m_boxes[i]->setText(parts.Box[i]);
}

QString TFrameIPEditRect::Address() const
{
    return AddressText(Boxes());
}

QString TFrameIPEditRect::BoxText(int index) const
{
    const TCenterEdit *box = Box(index);
    return box ? box->text() : QString();
}

AddressBoxes TFrameIPEditRect::Boxes() const
{
    AddressBoxes a;
    for (int i = 0; i < 4; ++i)
        a.Box[i] = m_boxes[i]->text();
    return a;
}

TCenterEdit *TFrameIPEditRect::Box(int index) const
{
    // Takes 1-based indexes, unlike m_boxes, MoveTo and HandleKey, which count from 0.
    return index >= 1 && index <= 4 ? m_boxes[index - 1] : nullptr;
}

void TFrameIPEditRect::SetEnabled(bool enabled)
{
    // The pictures are swapped in changeEvent, not here, so they also follow when a parent's
    // enabled state changes this control's.
    setEnabled(enabled);
}

void TFrameIPEditRect::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        ShowEnabledState();
    QWidget::changeEvent(event);
}

void TFrameIPEditRect::ShowEnabledState()
{
    const bool enabled = isEnabled();
    ImgEnableBG->setVisible(enabled);
    ImgDisableBG->setVisible(!enabled);
    for (TCenterEdit *box : m_boxes) {
        QPalette pal = box->palette();
        pal.setColor(QPalette::Base, enabled ? QColor(Qt::white) : kSilver);
        box->setPalette(pal);
    }
}

int TFrameIPEditRect::IndexOf(const QObject *box) const
{
    for (int i = 0; i < 4; ++i)
        if (m_boxes[i] == box)
            return i;
    return -1;
}

bool TFrameIPEditRect::eventFilter(QObject *watched, QEvent *event)
{
    const int index = IndexOf(watched);
    if (index >= 0 && event->type() == QEvent::KeyPress)
        return HandleKey(index, static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

bool TFrameIPEditRect::HandleKey(int index, QKeyEvent *key)
{
    const QLineEdit *box = m_boxes[index];
    // Navigation applies only with no selection, so a selected box still takes keys as a normal
    // edit.
    const bool noSelection = !box->hasSelectedText();
    const int caret = box->cursorPosition();
    const int length = int(box->text().size());
    const QString typed = key->text();
    const bool plain =
        (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
        Qt::NoModifier;
    // A dot is always swallowed; it jumps to the next box only when something sits before the
    // caret, so "192" then "." selects box 2, while a dot in an empty box does nothing.
    if (typed == QLatin1String(".")) {
        if (noSelection && caret > 0)
            MoveTo(index + 1, Caret::SelectAll);
        return true; // never inserted
    }
    // Backspace in an empty box goes back to the end of the previous one; in box 0 MoveTo ignores
    // index -1 and the key is still consumed.
    if (key->key() == Qt::Key_Backspace && length == 0) {
        MoveTo(index - 1, Caret::End);
        return true;
    }
    // With two digits and the caret at the end, the third digit fills this box while focus and a
    // full selection already wait in the next: "19" plus "2" leaves "192" here and box 2 ready to
    // be overwritten.
    if (typed.size() == 1 && IsAsciiDigit(typed[0]) && noSelection && length >= 2 &&
        caret == length) {
        MoveTo(index + 1, Caret::SelectAll);
        return false; // the digit still goes to this box, within its limit
    }
    // Only unmodified arrows cross boxes, so Shift+Left still extends a selection inside the box.
    if (key->key() == Qt::Key_Left && plain && noSelection && caret == 0) {
        MoveTo(index - 1, Caret::End);
        return true;
    }
    if (key->key() == Qt::Key_Right && plain && noSelection && caret == length) {
        MoveTo(index + 1, Caret::Start);
        return true;
    }
    return false;
}

void TFrameIPEditRect::MoveTo(int index, Caret caret)
{
    // Out-of-range indexes are ignored, so the first and last boxes simply keep the focus.
    if (index < 0 || index > 3)
        return;
    TCenterEdit *box = m_boxes[index];
    box->setFocus(Qt::OtherFocusReason);
    if (caret == Caret::SelectAll) {
        box->selectAll();
    } else {
        box->deselect();
        box->setCursorPosition(caret == Caret::End ? int(box->text().size()) : 0);
    }
}

void TFrameIPEditRect::BoxChanged(int index)
{
    TCenterEdit *box = m_boxes[index];
    const QString text = box->text();
    int digits = 0;
    // Keeps only the leading ASCII digits, which catches text set through setText that the
    // validator never saw.
    while (digits < text.size() && IsAsciiDigit(text[digits]))
        ++digits;
    QString kept = text.left(digits);
    // Values from 256 up are clamped, not refused: "300" becomes "255".
    if (!kept.isEmpty() && kept.toInt() >= 256)
        kept = QStringLiteral("255");
    if (kept != text) {
        // Setting the text raises textChanged again, but the second pass finds kept equal to text
        // and stops.
        box->setText(kept);
        box->setCursorPosition(int(kept.size()));
    }
}

void TFrameIPEditRect::FocusChanged(QWidget *old, QWidget *now)
{
    // Either widget may be null, and IndexOf gives -1 for anything that is not one of the four
    // boxes.
    const bool wasInside = old && IndexOf(old) >= 0;
    const bool isInside = now && IndexOf(now) >= 0;
    if (!wasInside && isInside)
        emit Entered();
    // Another control of the same window took the focus; a window that only
    // lost its activation keeps the boxes as typed.
    if (wasInside && !isInside && now && now->window() == window())
        FrameExit();
}

void TFrameIPEditRect::FrameExit()
{
    bool any = false;
    for (const TCenterEdit *box : m_boxes)
        any = any || !box->text().isEmpty();
    // Once any box holds text, every box is rewritten as the decimal of OctetValue of its text, so
    // none stays empty; with all four empty nothing is touched.
    if (any)
        for (TCenterEdit *box : m_boxes)
            box->setText(QString::number(OctetValue(box->text())));
}
