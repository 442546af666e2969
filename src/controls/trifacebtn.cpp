/*
 * Paints a TColorBtn from pictures: a normal face plus optional hover, pressed and disabled faces,
 * with optional shaping of the widget to the normal face's opaque pixels and a one-pixel shift up
 * and left while hovered. Setters store the value, then reshape when the face or transparency
 * settings change, then redraw through the parent. reshape runs DoShapeButton inside
 * ReshapeLogged, so a shaping failure is logged and the old mask stays. At paint time chooseFace
 * picks the picture for the state and falls back to the normal face; when there is none, the
 * colour button draws itself. AutoShape and FocusRect are kept from being on together.
 */
#include "trifacebtn.h"

#include "controls/drawutil.h"
#include "controls/shape.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kFuchsia(255, 0, 255);

bool samePicture(const QImage &a, const QImage &b)
{
    // Equal cache keys catch shared copies cheaply; the pixel comparison also treats an equal
    // picture loaded anew as unchanged, so it causes no reshape.
    return a.cacheKey() == b.cacheKey() || a == b;
}

QImage paintable(const QImage &picture)
{
    // The copy is converted to a 32-bit format that QPainter can draw into, keeping alpha only
    // when the picture has it.
    return picture.hasAlphaChannel() ? picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                     : picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace

TTrifaceBtn::TTrifaceBtn(QWidget *parent) : TColorBtn(parent), m_transColor(kFuchsia) {}

TTrifaceBtn::~TTrifaceBtn() = default;

void TTrifaceBtn::SetFace(const QImage &face)
{
    if (samePicture(face, m_face))
        return;
    m_face = face;
    // Clearing the face while shaped goes through SetAutoShape(false), which clears the mask and
    // redraws, so nothing more is done here.
    if (m_face.isNull() && m_autoShape) {
        SetAutoShape(false);
        return;
    }
    reshape();
    DoRedrawButton();
}

void TTrifaceBtn::SetFaceOver(const QImage &face)
{
    if (samePicture(face, m_faceOver))
        return;
    m_faceOver = face;
    DoRedrawButton();
}

void TTrifaceBtn::SetFaceDown(const QImage &face)
{
    if (samePicture(face, m_faceDown))
        return;
    m_faceDown = face;
    DoRedrawButton();
}

void TTrifaceBtn::SetFaceDisable(const QImage &face)
{
    if (samePicture(face, m_faceDisable))
        return;
    m_faceDisable = face;
    DoRedrawButton();
}

void TTrifaceBtn::SetFocusRect(bool on)
{
    if (on == m_focusRect)
        return;
    m_focusRect = on;
    if (on && m_autoShape)
        SetAutoShape(false);
    else
        DoRedrawButton();
}

void TTrifaceBtn::SetAutoShape(bool on)
{
    if (on == m_autoShape)
        return;
    // AutoShape stays off without a face. Switching it on clears m_focusRect directly;
    // SetFocusRect would call back into this method.
    m_autoShape = on && !m_face.isNull();
    reshape();
    if (m_autoShape && m_focusRect)
        m_focusRect = false;
    DoRedrawButton();
}

void TTrifaceBtn::SetTransColor(const QColor &color)
{
    if (color == m_transColor)
        return;
    m_transColor = color;
    reshape();
    DoRedrawButton();
}

void TTrifaceBtn::SetTransTolerance(int16_t tolerance)
{
    if (tolerance == m_transTolerance)
        return;
    m_transTolerance = tolerance;
    reshape();
    DoRedrawButton();
}

void TTrifaceBtn::SetShiftOnOver(bool on)
{
    if (on == m_shiftOnOver)
        return;
    m_shiftOnOver = on;
    DoRedrawButton();
}

void TTrifaceBtn::SetBounds(int left, int top, int width, int height)
{
    // The region maps face pixels one to one onto the widget, so a shaped button always takes the
    // face's size.
    if (m_autoShape && !m_face.isNull()) {
        width = m_face.width();
        height = m_face.height();
    }
    setGeometry(left, top, width, height);
}

void TTrifaceBtn::reshape()
{
    ReshapeLogged("TTrifaceBtn", this, [this] { DoShapeButton(); });
}

void TTrifaceBtn::DoShapeButton()
{
    // This is also the path taken when a transparency setting changes while shaping is off, so the
    // mask is removed rather than rebuilt.
    if (!m_autoShape || m_face.isNull()) {
        clearMask();
        return;
    }
    SetBounds(x(), y(), width(), height());
    const QImage surface = DoCreateDIBSection();
    // ShapeWidget throws on an empty region or a mask that did not take; ReshapeLogged catches and
    // logs it.
    ShapeWidget(this, surface, m_transColor, m_transTolerance);
}

QImage TTrifaceBtn::DoCreateDIBSection()
{
    return CreateDIBSection(m_face, m_face.rect());
}

void TTrifaceBtn::DoRedrawButton()
{
    RedrawInParent(this);
}

void TTrifaceBtn::DrawShiftFace(QImage &picture)
{
    // Inside the shape, each pixel takes its lower-right neighbour; outside,
    // the picture stays as it is.
    const QImage source = picture.copy();
    QPainter painter(&picture);
    // Source mode replaces pixels, alpha included, instead of blending; the copy exists because
    // the painter writes into the picture it reads from.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setClipRegion(mask().translated(-1, -1));
    painter.drawImage(-1, -1, source);
}

const QImage *TTrifaceBtn::chooseFace(TOwnerDrawState state, QImage &work)
{
    const QImage *picture;
    // Precedence: disabled, then pressed, then hover with shift, then plain hover, then normal.
    if (!isEnabled() || (state & odsDisabled)) {
        picture = &m_faceDisable;
    } else if (state & odsPressed) {
        picture = &m_faceDown;
    } else if (m_mouseInside && m_shiftOnOver) {
        // The shifted copy is built in the caller's `work`, so the returned pointer stays valid
        // while the caller paints.
        picture = m_faceOver.isNull() ? &m_face : &m_faceOver;
        if (!picture->isNull()) {
            work = paintable(*picture);
            if (m_autoShape) {
                DrawShiftFace(work);
            } else {
                // Without a shape the whole picture moves; the last column and row keep their old
                // pixels because the shifted source does not cover them.
                const QImage source = work.copy();
                QPainter painter(&work);
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                painter.drawImage(-1, -1, source);
            }
            picture = &work;
        }
    } else if (m_mouseInside) {
        picture = &m_faceOver;
    } else {
        picture = &m_face;
    }
    // A state without its own face falls back to the normal face; nullptr only when the normal
    // face is missing too.
    if (picture->isNull())
        return m_face.isNull() ? nullptr : &m_face;
    return picture;
}

void TTrifaceBtn::DoDrawButtonFace(QPainter &canvas, TOwnerDrawState state)
{
    QImage work;
    const QImage *picture = chooseFace(state, work);
    if (picture == nullptr) {
        TColorBtn::DoDrawButtonFace(canvas, state);
        return;
    }
    // The picture is stretched to the whole button rectangle.
    canvas.drawImage(rect(), *picture);
    if (!m_focusRect || !(state & (odsFocused | odsDefault)))
        return;
    const QColor frame = palette().color(QPalette::Shadow);
    const int l = 0, t = 0, r = width(), b = height();
    // Four L-shaped marks, 7 pixels along each side: the top-left one runs (0,6) to (0,0) to
    // (6,0); width-1 and height-1 are the last pixel column and row.
    DrawPolyline(canvas, frame, {{l, t + 6}, {l, t}, {l + 6, t}});
    DrawPolyline(canvas, frame, {{r - 7, t}, {r - 1, t}, {r - 1, t + 6}});
    DrawPolyline(canvas, frame, {{l, b - 7}, {l, b - 1}, {l + 6, b - 1}});
    DrawPolyline(canvas, frame, {{r - 7, b - 1}, {r - 1, b - 1}, {r - 1, b - 7}});
}

void TTrifaceBtn::DoDrawButtonText(QPainter &canvas, TOwnerDrawState state)
{
    if (text().isEmpty())
        return;
    if (!m_face.isNull())
        state &= ~TOwnerDrawState(odsFocused); // the corner marks stand in for it
    // The same condition under which chooseFace shifts the face, so caption and picture move
    // together.
    const bool shifted =
        m_mouseInside && m_shiftOnOver && isEnabled() && !(state & (odsDisabled | odsPressed));
    if (!shifted) {
        TColorBtn::DoDrawButtonText(canvas, state);
        return;
    }
    canvas.setBackgroundMode(Qt::TransparentMode);
    canvas.setFont(font());
    canvas.setPen(palette().color(QPalette::ButtonText));
    DrawCaption(canvas, CaptionRect().translated(-1, -1));
    // Reached only when the button has no face, since odsFocused was removed otherwise.
    if (state & odsFocused)
        DrawFocus(canvas);
}

void TTrifaceBtn::setMouseInside(bool inside)
{
    // Only a change redraws, so moves within the button do not repaint on every event.
    if (inside == m_mouseInside)
        return;
    m_mouseInside = inside;
    DoRedrawButton();
}

void TTrifaceBtn::enterEvent(QEnterEvent *event)
{
    TColorBtn::enterEvent(event);
    setMouseInside(true);
}

void TTrifaceBtn::leaveEvent(QEvent *event)
{
    TColorBtn::leaveEvent(event);
    setMouseInside(false);
}

void TTrifaceBtn::mouseMoveEvent(QMouseEvent *event)
{
    TColorBtn::mouseMoveEvent(event);
    // While a button is held, Qt keeps delivering moves outside the widget; leaving the rectangle
    // then drops the hover look.
    setMouseInside(rect().contains(event->position().toPoint()));
}

void TTrifaceBtn::resizeEvent(QResizeEvent *event)
{
    TColorBtn::resizeEvent(event);
    // Whoever resizes a shaped button (the layout loader too) gets the face size.
    if (m_autoShape && !m_face.isNull() && size() != m_face.size())
        resize(m_face.size());
}
