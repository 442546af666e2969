/*
 * Paints the owner-drawn button in one pass per paint event: paintEvent builds the state flags
 * from the widget's pressed, enabled and focus status, and DrawButton runs the face, glyph and
 * text steps in that order, so a derived button can replace a single step. Each setter compares
 * the new value first and schedules a repaint only when it differs. Glyphs come from an image list
 * the button does not own, and HasGlyph guards every use of it.
 */
#include "colorbtn.h"

#include "controls/drawutil.h"
#include "ui/formres.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {

// The palette's shadow colour serves as the frame colour, for the outer frame and the bottom-right
// bevel edge.
QColor windowFrame(const QWidget *w)
{
    return w->palette().color(QPalette::Shadow);
}

// `glyph` as a single colour over its non-white pixels: the glyph drawn on
// white, then everything that is not white painted in `color`.
QImage embossLayer(const QImage &glyph, const QColor &color)
{
    // Composing on opaque white first turns transparent glyph pixels white, so they are classed as
    // background together with pixels that were white already.
    QImage onWhite(glyph.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    {
        QPainter p(&onWhite);
        p.drawImage(0, 0, glyph);
    }
    QImage layer(glyph.size(), QImage::Format_ARGB32);
    // Only the RGB bits are compared: a pixel with all three channels at 255 becomes fully
    // transparent, and any other pixel, for example a grey 0x808080, becomes the opaque `color`.
    for (int y = 0; y < glyph.height(); ++y) {
        const auto *src = reinterpret_cast<const QRgb *>(onWhite.constScanLine(y));
        auto *dst = reinterpret_cast<QRgb *>(layer.scanLine(y));
        for (int x = 0; x < glyph.width(); ++x)
            dst[x] = (src[x] & 0xFFFFFFu) == 0xFFFFFFu ? 0u : color.rgb();
    }
    return layer;
}

} // namespace

// Shadow and highlight are taken from the palette's Dark and Light roles once, at construction;
// later palette changes do not reach them.
TColorBtn::TColorBtn(QWidget *parent) : QPushButton(parent)
{
    m_colorLo = palette().color(QPalette::Dark);
    m_colorHi = palette().color(QPalette::Light);
}

TColorBtn::~TColorBtn() = default;

void TColorBtn::SetColorLo(const QColor &color)
{
    if (color == m_colorLo)
        return;
    m_colorLo = color;
    update();
}

void TColorBtn::SetColorHi(const QColor &color)
{
    if (color == m_colorHi)
        return;
    m_colorHi = color;
    update();
}

QColor TColorBtn::Color() const
{
    return palette().color(QPalette::Button);
}

// The face colour lives in the palette's Button role rather than in a field, so Color and SetColor
// read and write that role.
void TColorBtn::SetColor(const QColor &color)
{
    if (color == Color())
        return;
    QPalette pal = palette();
    pal.setColor(QPalette::Button, color);
    setPalette(pal);
    update();
}

void TColorBtn::SetGlyphs(TImageList *glyphs)
{
    if (glyphs == m_glyphs)
        return;
    m_glyphs = glyphs;
    update();
}

void TColorBtn::SetGlyphIndex(int index)
{
    if (index == m_glyphIndex)
        return;
    m_glyphIndex = index;
    update();
}

void TColorBtn::SetButtonStyle(bool isDefault)
{
    if (isDefault == m_defaultStyle)
        return;
    m_defaultStyle = isDefault;
    update();
}

// odsDefault is never set here; DoDrawButtonFace picks the default look from m_defaultStyle and
// isDefault() instead.
TOwnerDrawState TColorBtn::DrawState() const
{
    TOwnerDrawState state;
    if (isDown())
        state |= odsPressed;
    if (!isEnabled())
        state |= odsDisabled;
    if (hasFocus())
        state |= odsFocused;
    return state;
}

// save and restore keep the font, pen and background mode that the steps change from leaking into
// later painting; the order puts the glyph over the face and the text over both.
void TColorBtn::DrawButton(QPainter &canvas, TOwnerDrawState state)
{
    canvas.save();
    canvas.setFont(font());
    DoDrawButtonFace(canvas, state);
    DoDrawButtonGlyph(canvas, state);
    DoDrawButtonText(canvas, state);
    canvas.restore();
}

bool TColorBtn::HasGlyph() const
{
    // A null list or an index outside 0 to Count()-1 means no glyph, so neither the glyph step nor
    // the caption shift runs.
    return m_glyphs != nullptr && m_glyphIndex >= 0 && m_glyphIndex < m_glyphs->Count();
}

QRect TColorBtn::CaptionRect() const
{
    QRect t = rect();
    // The caption starts 6 pixels past the glyph width: with a 16-pixel glyph the left edge moves
    // to 22.
    if (HasGlyph())
        t.setLeft(t.left() + m_glyphs->Width() + 6);
    return t;
}

void TColorBtn::DrawCaption(QPainter &canvas, const QRect &rect)
{
    canvas.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, text());
}

void TColorBtn::DrawFocus(QPainter &canvas)
{
    // The classic dotted focus rectangle: every other pixel of the outline.
    const QRect r = rect().adjusted(4, 4, -4, -4);
    // Nothing is drawn when the inset leaves too little room, e.g. a 9-pixel-high button leaves a
    // single row.
    if (r.width() < 2 || r.height() < 2)
        return;
    const QColor ink = palette().color(QPalette::ButtonText);
    // One counter runs across all four sides, so the dot pattern carries on around the corners;
    // each side stops short of its end corner, which the next side starts on.
    int i = 0;
    auto dot = [&](int x, int y) {
        if (i++ % 2 == 0)
            canvas.fillRect(x, y, 1, 1, ink);
    };
    for (int x = r.left(); x < r.right(); ++x)
        dot(x, r.top());
    for (int y = r.top(); y < r.bottom(); ++y)
        dot(r.right(), y);
    for (int x = r.right(); x > r.left(); --x)
        dot(x, r.bottom());
    for (int y = r.bottom(); y > r.top(); --y)
        dot(r.left(), y);
}

// Default-style, default or focused buttons get a 1-pixel frame, and the rest is drawn one pixel
// inside it. A pressed button is a flat rectangle framed in the shadow colour, without bevel.
void TColorBtn::DoDrawButtonFace(QPainter &canvas, TOwnerDrawState state)
{
    const QColor brush = Color();
    const QColor frame = windowFrame(this);
    QRect r = rect();
    if (m_defaultStyle || isDefault() || (state & odsFocused)) {
        DrawFramedRect(canvas, r, frame, brush);
        r.adjust(1, 1, -1, -1);
    }
    if (state & odsPressed) {
        DrawFramedRect(canvas, r, m_colorLo, brush);
        return;
    }
    canvas.fillRect(r, brush);
    // 3-D frame: highlight top-left, frame colour bottom-right.
    const int l = r.left(), t = r.top(), rr = r.right() + 1, b = r.bottom() + 1;
    DrawPolyline(canvas, m_colorHi, {{l, b - 1}, {l, t}, {rr - 1, t}});
    DrawPolyline(canvas, frame, {{rr - 1, t}, {rr - 1, b - 1}, {l - 1, b - 1}});
    r.adjust(1, 1, -1, -1);
    // The inner shadow line runs along the bottom and up the right side, one pixel inside the
    // outer bevel.
    const int ir = r.right() + 1, ib = r.bottom() + 1;
    DrawPolyline(canvas, m_colorLo, {{1, ib - 1}, {ir - 1, ib - 1}, {ir - 1, r.top() - 1}});
}

void TColorBtn::DoDrawButtonText(QPainter &canvas, TOwnerDrawState state)
{
    if (text().isEmpty())
        return;
    canvas.setBackgroundMode(Qt::TransparentMode);
    canvas.setFont(font());
    QRect t = CaptionRect();
    // Pressing moves the caption 1 pixel down and right, the same shift the glyph gets.
    if (state & odsPressed)
        t.translate(1, 1);
    // Disabled text is embossed: the caption is drawn first in the highlight colour one pixel down
    // and right, then in the shadow colour at its normal place on top.
    if (!isEnabled() || (state & odsDisabled)) {
        t.translate(1, 1);
        canvas.setPen(m_colorHi);
        DrawCaption(canvas, t);
        t.translate(-1, -1);
        canvas.setPen(m_colorLo);
    } else {
        canvas.setPen(palette().color(QPalette::ButtonText));
    }
    DrawCaption(canvas, t);
    // The focus rectangle comes last, so it lies over the caption.
    if (state & odsFocused)
        DrawFocus(canvas);
}

void TColorBtn::DoDrawButtonGlyph(QPainter &canvas, TOwnerDrawState state)
{
    if (!HasGlyph())
        return;
    const QImage glyph = m_glyphs->Image(m_glyphIndex);
    const int tw = canvas.fontMetrics().horizontalAdvance(text());
    // Glyph and caption are centred as one block: in a 100-pixel button with 40-pixel text and a
    // 16-pixel glyph, x = round((100 - 42 - 16) / 2) = 21. The +2 in y puts the glyph one pixel
    // below centre, e.g. 5 instead of 4 for a 16-pixel glyph in a 24-pixel button.
    int x = int(std::lround((width() - (tw + 2) - glyph.width()) * 0.5));
    int y = int(std::lround((height() - glyph.height() + 2) * 0.5));
    if (state & odsPressed) {
        ++x;
        ++y;
    }
    if (isEnabled() && !(state & odsDisabled)) {
        canvas.drawImage(x, y, glyph);
        return;
    }
    // A disabled glyph gets the same emboss as disabled text, built from the glyph's non-white
    // pixels.
    canvas.drawImage(x + 1, y + 1, embossLayer(glyph, m_colorHi));
    canvas.drawImage(x, y, embossLayer(glyph, m_colorLo));
}

void TColorBtn::paintEvent(QPaintEvent *)
{
    QPainter canvas(this);
    DrawButton(canvas, DrawState());
}

void TColorBtn::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A fast second click is a click of its own.
    mousePressEvent(event);
}

// Font and enabled changes alter text metrics and colours, so a repaint follows once the base
// class has handled the event.
void TColorBtn::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::EnabledChange)
        update();
}
