/*
 * Panels paint through a virtual Paint step: TPanel fills its background, draws the bevel frame
 * and centres its caption, while TPaintPanel hands the painter to its OnPaint callback instead
 * whenever one is set.
 */
#include "panel.h"

#include <QPainter>

TPanel::TPanel(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(1);
}

void TPanel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void TPanel::SetColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void TPanel::SetBevelOuter(TPanelBevel bevel)
{
    if (bevel == m_bevel)
        return;
    m_bevel = bevel;
    // bvNone removes the frame; bvLowered draws it sunken and bvRaised raised.
    setFrameShape(bevel == bvNone ? QFrame::NoFrame : QFrame::Panel);
    setFrameShadow(bevel == bvLowered ? QFrame::Sunken : QFrame::Raised);
    update();
}

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Paint(painter);
}

void TPanel::Paint(QPainter &painter)
{
    // An invalid colour, the default, falls back to the palette's window colour.
    painter.fillRect(rect(), m_color.isValid() ? m_color : palette().color(QPalette::Window));
    drawFrame(&painter);
    if (m_text.isEmpty())
        return;
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(contentsRect(), Qt::AlignCenter | Qt::TextSingleLine, m_text);
}

TPaintPanel::TPaintPanel(QWidget *parent) : TPanel(parent) {}

void TPaintPanel::Paint(QPainter &painter)
{
    if (!OnPaint) {
        TPanel::Paint(painter);
        return;
    }
    // The pointer is set only while the callback runs, so Canvas() returns null outside it.
    m_canvas = &painter;
    OnPaint(this);
    m_canvas = nullptr;
}
