// Button faces: the page buttons and the launcher's menu.
#include "art.h"
#include "scenes.h"

#include <QFontMetricsF>
#include <QLinearGradient>

namespace art {

namespace {

// Gradient ends, border colour and inner top highlight of one face; a highlight with zero alpha
// means none is drawn.
struct FaceColors {
    QColor top, bottom, border, highlight;
};

FaceColors pageColors(FaceState state)
{
    // Any state not listed falls through to the Normal colours.
    switch (state) {
    case FaceState::Hover:
        return {QColor(243, 251, 252), QColor(200, 234, 239), Teal, QColor(255, 255, 255, 200)};
    case FaceState::Pressed:
        // Pressed gets a transparent highlight; roundedFace draws its dark inset line instead,
        // because PageButton passes `inset` for this state.
        return {QColor(184, 210, 224), QColor(218, 232, 240), Navy, QColor(0, 0, 0, 0)};
    case FaceState::Normal:
    default:
        return {QColor(255, 255, 255), QColor(221, 229, 237), QColor(128, 148, 170),
                QColor(255, 255, 255, 220)};
    }
}

// A rounded face with a one-pixel border and a soft inner top highlight.
QImage roundedFace(const QSize &size, qreal radius, const FaceColors &c, const QColor &backdrop,
                   bool inset)
{
    QImage face(size, QImage::Format_RGB32);
    // The backdrop fill is what the antialiased corners blend with, the same colour CutOut blends
    // the edge pixels with.
    face.fill(backdrop);
    // Half-pixel offsets put the one-pixel border on whole pixels inside the image.
    const QRectF outer(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    QPainter p(&face);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0.0, c.top);
    g.setColorAt(1.0, c.bottom);
    p.setPen(QPen(c.border, 1));
    p.setBrush(g);
    p.drawRoundedRect(outer, radius, radius);
    const QRectF inner = outer.adjusted(1, 1, -1, -1);
    p.setBrush(Qt::NoBrush);
    if (inset) {
        p.setPen(QPen(QColor(0, 0, 0, 40), 1));
        // The line stops short of the rounded corners: for the 85 by 21 page button with radius 4,
        // it runs from x 4.5 to 80.5 at y 1.5.
        p.drawLine(QPointF(inner.left() + radius - 1, inner.top()),
                   QPointF(inner.right() - radius + 1, inner.top()));
    } else if (c.highlight.alpha() > 0) {
        p.setPen(QPen(c.highlight, 1));
        p.drawLine(QPointF(inner.left() + radius - 1, inner.top()),
                   QPointF(inner.right() - radius + 1, inner.top()));
    }
    // The painter must be finished before CutOut reads the image.
    p.end();
    QPainterPath shape;
    // The shape covers the full image with a half-pixel larger radius, so the border's outer edge
    // counts as covered and only the corners outside it become fuchsia.
    shape.addRoundedRect(QRectF(0, 0, size.width(), size.height()), radius + 0.5, radius + 0.5);
    return CutOut(face, shape, backdrop);
}

void menuIcon(QPainter &p, MenuIcon icon, const QPointF &c, const QColor &ink)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Icons are drawn in coordinates around the disc centre, reaching about 6.5 pixels out, inside
    // the 10-pixel disc.
    p.translate(c);
    QPen pen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (icon) {
    case MenuIcon::Wizard: { // a wand with a four-pointed star
        p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(-5.5, 5.5), QPointF(0.5, -0.5));
        const QPointF s(3, -3);
        QPainterPath star;
        star.moveTo(s + QPointF(0, -4));
        // Each quadratic curve uses the star's centre as its control point, which pulls the sides
        // inward into four concave points.
        star.quadTo(s, s + QPointF(4, 0));
        star.quadTo(s, s + QPointF(0, 4));
        star.quadTo(s, s + QPointF(-4, 0));
        star.quadTo(s, s + QPointF(0, -4));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(star);
        break;
    }
    case MenuIcon::Guide: { // an open book
        QPainterPath book;
        book.moveTo(0, -3.5);
        book.cubicTo(-2, -5, -5, -5, -6.5, -4);
        book.lineTo(-6.5, 4.5);
        book.cubicTo(-5, 3.5, -2, 3.5, 0, 5);
        book.cubicTo(2, 3.5, 5, 3.5, 6.5, 4.5);
        book.lineTo(6.5, -4);
        book.cubicTo(5, -5, 2, -5, 0, -3.5);
        book.lineTo(0, 5);
        p.drawPath(book);
        break;
    }
    case MenuIcon::Register: { // a sheet with a tick
        p.drawRoundedRect(QRectF(-5, -6, 10, 12), 1.5, 1.5);
        p.drawPolyline(QPolygonF({QPointF(-2.5, 0.5), QPointF(-0.5, 2.5), QPointF(3, -2)}));
        break;
    }
    case MenuIcon::Exit: { // a power symbol
        // The arc starts at 120 degrees and covers 300, leaving a 60-degree gap around the top
        // where the vertical stroke sits.
        p.drawArc(QRectF(-5, -4.5, 10, 10), 120 * 16, 300 * 16);
        p.drawLine(QPointF(0, -6), QPointF(0, -0.5));
        break;
    }
    }
    p.restore();
}

} // namespace

QImage PageButton(FaceState state)
{
    // The face blends its corners with ButtonBar, the band these buttons sit on.
    return roundedFace(QSize(85, 21), 4, pageColors(state), ButtonBar, state == FaceState::Pressed);
}

QImage MenuButton(const QString &caption, MenuIcon icon, int height, bool hot)
{
    // The width is 197 pixels, the launcher's menu column; the height comes from the caller.
    const QSize size(197, height);
    const FaceColors colors = hot ? FaceColors{QColor(30, 168, 184), TealDark, QColor(8, 86, 100),
                                               QColor(255, 255, 255, 90)}
                                  : FaceColors{Qt::white, QColor(226, 233, 240),
                                               QColor(176, 190, 205), QColor(255, 255, 255, 0)};
    QImage face(size, QImage::Format_RGB32);
    face.fill(Panel);
    const qreal radius = 6;
    {
        QPainter p(&face);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        QLinearGradient g(0, 0, 0, height);
        g.setColorAt(0.0, colors.top);
        g.setColorAt(1.0, colors.bottom);
        p.setPen(QPen(colors.border, 1));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1.0, height - 1.0), radius, radius);
        if (colors.highlight.alpha() > 0) {
            p.setPen(QPen(colors.highlight, 1));
            p.drawLine(QPointF(radius, 1.5), QPointF(size.width() - radius, 1.5));
        }

        // Icon in a disc at the left.
        const QPointF centre(18, height / 2.0);
        p.setPen(Qt::NoPen);
        p.setBrush(hot ? QColor(255, 255, 255, 235) : Teal);
        p.drawEllipse(centre, 10, 10);
        menuIcon(p, icon, centre, hot ? TealDark : Qt::white);

        p.setPen(hot ? Qt::white : Ink);
        const QRectF room(37, 0, 138, height);
        QFont font = Sans(12, true);
        // The caption shrinks one pixel at a time from 12 until it fits the 138-pixel room or
        // reaches 9 pixels. At 9 pixels it is drawn even if still wider.
        while (font.pixelSize() > 9 &&
               QFontMetricsF(font).horizontalAdvance(caption) > room.width())
            font.setPixelSize(font.pixelSize() - 1);
        p.setFont(font);
        p.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, caption);

        // Chevron at the right.
        p.setPen(QPen(hot ? Qt::white : Steel, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        const qreal cy = height / 2.0;
        // A right-pointing chevron, four pixels wide and eight high, centred vertically.
        p.drawPolyline(QPolygonF({QPointF(181, cy - 4), QPointF(185, cy), QPointF(181, cy + 4)}));
    }
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, size.width(), height), radius + 0.5, radius + 0.5);
    // Corners are cut against Panel, the colour the menu is shown on.
    return CutOut(face, shape, Panel);
}

QImage SubItem(const QString &caption, bool hot)
{
    // Unlike the buttons, this image is not cut out, so it contains no key colour; its background
    // is plain Panel.
    QImage img(198, 21, QImage::Format_RGB32);
    img.fill(Panel);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (hot) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(212, 239, 243));
        // The hot row gets a light teal rounded background, with a two-pixel teal bar at its left
        // end.
        p.drawRoundedRect(QRectF(14.5, 1.5, 182, 18), 4, 4);
        p.fillRect(QRectF(14, 3, 2, 15), Teal);
    }
    // Tree line from the parent item.
    p.setPen(QPen(Line, 1));
    // The vertical line spans all 21 rows, so stacked items join into one continuous tree line.
    p.drawLine(QPointF(8.5, 0), QPointF(8.5, 21));
    p.setPen(Qt::NoPen);
    p.setBrush(hot ? Teal : Steel);
    p.drawPolygon(QPolygonF({QPointF(23, 6.5), QPointF(28, 10.5), QPointF(23, 14.5)}));
    p.setPen(hot ? TealDark : Ink);
    p.setFont(Sans(11));
    p.drawText(QRectF(34, 0, 160, 21), Qt::AlignLeft | Qt::AlignVCenter, caption);
    return img;
}

} // namespace art
