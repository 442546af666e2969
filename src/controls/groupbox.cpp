#include "groupbox.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int CAPTION_INSET = 8;  // from the frame's left end to the break
constexpr int CAPTION_MARGIN = 4; // between the break and the text
constexpr qreal CORNER = 3;
const QColor kFrame(198, 207, 218);
} // namespace

TGroupBox::TGroupBox(const QString &title, QWidget *parent) : QGroupBox(title, parent)
{
    // The frame's inside is painted here; above the line the page shows.
    setAutoFillBackground(false);
}

QRect TGroupBox::CaptionRect() const
{
    const QString caption = title().trimmed();
    if (caption.isEmpty())
        return QRect();
    const QFontMetrics fm(font());
    return QRect(CAPTION_INSET, 0, fm.horizontalAdvance(caption) + 2 * CAPTION_MARGIN, fm.height());
}

QRect TGroupBox::FrameRect() const
{
    const QRect caption = CaptionRect();
    // The line runs through the middle of the caption's text.
    const int top = caption.isEmpty() ? 0 : caption.height() / 2;
    return rect().adjusted(0, top, 0, 0);
}

void TGroupBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(FrameRect());
    QPainterPath inside;
    inside.addRoundedRect(frame.adjusted(1, 1, -1, -1), CORNER - 1, CORNER - 1);
    painter.fillPath(inside, palette().color(QPalette::Window));
    QPainterPath outline;
    outline.addRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), CORNER, CORNER);
    const QRect caption = CaptionRect();
    painter.save();
    if (!caption.isEmpty())
        painter.setClipRegion(QRegion(rect()) - caption);
    painter.setPen(kFrame);
    painter.drawPath(outline);
    painter.restore();
    if (caption.isEmpty())
        return;
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(caption.adjusted(CAPTION_MARGIN, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title().trimmed());
}
