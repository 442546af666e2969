/*
 * Draws a button from one picture strip of equal faces laid side by side, picking the face by
 * state. With auto-shape on, the button takes one face's size, and the first face, with the
 * transparent colour and tolerance, gives its mask. Each setter returns early on an unchanged
 * value; otherwise it reshapes and then redraws.
 */
#include "bitmapbtn.h"

#include "controls/shape.h"

#include <QPainter>

TBitmapBtn::TBitmapBtn(QWidget *parent) : TColorBtn(parent), m_transColor(255, 0, 255) {}

TBitmapBtn::~TBitmapBtn() = default;

void TBitmapBtn::SetFaces(const QImage &faces)
{
    // Equal cache keys skip the full pixel comparison.
    if (faces.cacheKey() == m_faces.cacheKey() || faces == m_faces)
        return;
    m_faces = faces;
    // SetAutoShape does its own reshape and redraw, hence the early return.
    if (m_faces.isNull() && m_autoShape) {
        SetAutoShape(false);
        return;
    }
    reshape();
    DoRedrawButton();
}

void TBitmapBtn::SetNumFace(int count)
{
    if (count == m_numFaces)
        return;
    m_numFaces = count;
    reshape();
    DoRedrawButton();
}

void TBitmapBtn::SetFocusRect(bool on)
{
    if (on == m_focusRect)
        return;
    m_focusRect = on;
    DoRedrawButton();
}

void TBitmapBtn::SetAutoShape(bool on)
{
    if (on == m_autoShape)
        return;
    // Auto-shape cannot turn on while there are no faces, so it must be set after SetFaces.
    m_autoShape = on && !m_faces.isNull();
    reshape();
    DoRedrawButton();
}

void TBitmapBtn::SetTransColor(const QColor &color)
{
    if (color == m_transColor)
        return;
    m_transColor = color;
    reshape();
    DoRedrawButton();
}

void TBitmapBtn::SetTransTolerance(int16_t tolerance)
{
    if (tolerance == m_transTolerance)
        return;
    m_transTolerance = tolerance;
    reshape();
    DoRedrawButton();
}

// Each face is the strip's width divided by the face count: a 300 x 40 strip of 3 faces gives 100
// x 40.
QSize TBitmapBtn::faceSize() const
{
    if (m_faces.isNull() || m_numFaces < 1)
        return QSize();
    return QSize(m_faces.width() / m_numFaces, m_faces.height());
}

void TBitmapBtn::SetBounds(int left, int top, int width, int height)
{
    // Under auto-shape the asked width and height are ignored for the face size.
    if (m_autoShape && faceSize().isValid()) {
        width = faceSize().width();
        height = faceSize().height();
    }
    setGeometry(left, top, width, height);
}

void TBitmapBtn::reshape()
{
    ReshapeLogged("TBitmapBtn", this, [this] { DoShapeButton(); });
}

void TBitmapBtn::DoShapeButton()
{
    if (!m_autoShape || m_faces.isNull() || m_numFaces < 1) {
        clearMask();
        return;
    }
    SetBounds(x(), y(), width(), height());
    ShapeWidget(this, DoCreateDIBSection(), m_transColor, m_transTolerance);
}

QImage TBitmapBtn::DoCreateDIBSection()
{
    return CreateDIBSection(m_faces, QRect(QPoint(0, 0), faceSize()));
}

void TBitmapBtn::DoRedrawButton()
{
    RedrawInParent(this);
}

// A strip 300 wide with 3 faces draws normal from 0–100, pressed from 100–200 and disabled from
// 200–300. With 2 faces, disabled reuses 0–150 and pressed is 150–300. With more than 3 faces,
// only the normal state draws; the disabled and pressed sources stay empty and nothing is drawn.
void TBitmapBtn::DoDrawButtonFace(QPainter &canvas, TOwnerDrawState state)
{
    if (m_faces.isNull() || m_numFaces < 1) {
        TColorBtn::DoDrawButtonFace(canvas, state);
        return;
    }
    const int w = m_faces.width();
    const int h = m_faces.height();
    QRect source; // left, top, right, bottom as the strip table gives them
    auto span = [h](int left, int right) { return QRect(left, 0, right - left, h); };
    if (!isEnabled() || (state & odsDisabled)) {
        if (m_numFaces == 1)
            source = span(0, w);
        else if (m_numFaces == 2)
            source = span(0, w / 2);
        else if (m_numFaces == 3)
            source = span(2 * w / 3, w);
    } else if (state & odsPressed) {
        if (m_numFaces == 1)
            source = span(0, w);
        else if (m_numFaces == 2)
            source = span(w / 2, w);
        else if (m_numFaces == 3)
            source = span(w / 3, 2 * w / 3);
    } else {
        source = span(0, w / m_numFaces);
    }
    if (!source.isEmpty())
        canvas.drawImage(rect(), m_faces, source);
}

void TBitmapBtn::DoDrawButtonText(QPainter &canvas, TOwnerDrawState state)
{
    if (!m_focusRect)
        state &= ~TOwnerDrawState(odsFocused);
    TColorBtn::DoDrawButtonText(canvas, state);
}

void TBitmapBtn::resizeEvent(QResizeEvent *event)
{
    TColorBtn::resizeEvent(event);
    const QSize face = faceSize();
    // Any other size snaps back to the face size. The resulting resize event finds the sizes equal
    // and stops.
    if (m_autoShape && face.isValid() && size() != face)
        resize(face);
}
