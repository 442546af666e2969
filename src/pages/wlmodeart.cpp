/*
 * Paints the two mode illustrations in code. Each public function hands a lambda to Render, which
 * prepares a double-size transparent canvas with a pale rounded card, runs the lambda in
 * MODE_ART_W by MODE_ART_H coordinates, then smooth-scales the result down. Each helper draws one
 * device or effect at a given rectangle or point and sets its own pen and brush. The order of the
 * calls therefore decides what covers what.
 */
#include "wlmodeart.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

// Shared palette: navy for outlines and dark bodies, blue for the top of body gradients, teal for
// radio waves, a pale screen fill, and grey for bases and cables.
const QColor kNavy(20, 58, 102);
const QColor kBlue(42, 111, 168);
const QColor kTeal(53, 163, 201);
const QColor kScreen(191, 227, 242);
const QColor kGrey(138, 155, 176);

// Drawn at twice the size and scaled down, so thin lines stay smooth.
QImage Render(const std::function<void(QPainter &)> &draw)
{
    // Premultiplied ARGB supports the transparent fill and smooth scaling; the canvas is 264 by
    // 168 for the 132 by 84 picture.
    QImage big(MODE_ART_W * 2, MODE_ART_H * 2, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    // After scale(2, 2), every drawing call uses picture coordinates, so no helper deals with the
    // doubled size.
    p.scale(2, 2);
    p.setPen(QColor(211, 224, 236));
    p.setBrush(QColor(238, 244, 250));
    // The 0.5 offset and the size reduced by 1 keep the one-unit border inside the canvas instead
    // of half of it falling off the edge.
    p.drawRoundedRect(QRectF(0.5, 0.5, MODE_ART_W - 1, MODE_ART_H - 1), 8, 8);
    draw(p);
    p.end();
    return big.scaled(MODE_ART_W, MODE_ART_H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QBrush BodyBrush(const QRectF &r)
{
    // The gradient runs over the rectangle's own height, blue at its top edge and navy at its
    // bottom edge, whatever its position.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, kBlue);
    g.setColorAt(1, kNavy);
    return g;
}

void Antenna(QPainter &p, QPointF foot, QPointF tip)
{
    p.setPen(QPen(kNavy, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(foot, tip);
    p.setPen(Qt::NoPen);
    p.setBrush(kNavy);
    // The tip dot is drawn after the line so it sits over the round cap.
    p.drawEllipse(tip, 1.6, 1.6);
}

// Radio waves around `centre`, `span` degrees wide about `direction` (0 is
// to the right, counter-clockwise).
void Waves(QPainter &p, QPointF centre, double direction, double span, double first, int count)
{
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < count; ++i) {
        QColor c = kTeal;
        // Each outer ring is 0.22 more transparent: three waves get alpha 1.0, 0.78 and 0.56.
        c.setAlphaF(1.0 - 0.22 * i);
        p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
        // Radii grow by 5.5 per ring: with first = 14 they are 14, 19.5 and 25.
        const double r = first + 5.5 * i;
        // drawArc takes angles in sixteenths of a degree. Direction 90 with span 100 starts at 40
        // degrees (640) and sweeps 100 degrees (1600) counter-clockwise, so the arc opens upward.
        p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r),
                  int((direction - span / 2) * 16), int(span * 16));
    }
}

// A box with lights and two antennas: the access point, or a router.
void AccessPoint(QPainter &p, const QRectF &body)
{
    // Antennas come first so the body painted next hides their feet, which sit one unit inside its
    // top edge and tilt outward by 3.
    Antenna(p, QPointF(body.left() + 6, body.top() + 1), QPointF(body.left() + 3, body.top() - 13));
    Antenna(p, QPointF(body.right() - 6, body.top() + 1),
            QPointF(body.right() - 3, body.top() - 13));
    p.setPen(Qt::NoPen);
    p.setBrush(BodyBrush(body));
    p.drawRoundedRect(body, 3.5, 3.5);
    p.setBrush(QColor(120, 220, 140));
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(body.left() + 7 + 5 * i, body.center().y()), 1.3, 1.3);
}

void Laptop(QPainter &p, const QRectF &screen)
{
    p.setPen(QPen(kNavy, 1.4));
    p.setBrush(kScreen);
    p.drawRoundedRect(screen, 1.5, 1.5);
    // The base starts half a unit below the screen, so it meets the screen's border.
    const double y = screen.bottom() + 0.5;
    QPainterPath base;
    // The base is a trapezoid 4 units high, 3 units wider than the screen on each side at the top
    // and 5 at the bottom.
    base.moveTo(screen.left() - 3, y);
    base.lineTo(screen.right() + 3, y);
    base.lineTo(screen.right() + 5, y + 4);
    base.lineTo(screen.left() - 5, y + 4);
    base.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kGrey);
    p.drawPath(base);
}

void Phone(QPainter &p, const QRectF &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kNavy);
    p.drawRoundedRect(r, 2.5, 2.5);
    p.setBrush(kScreen);
    // The screen inset leaves a thicker navy band at the bottom (4) than at the top (3).
    p.drawRect(r.adjusted(1.5, 3, -1.5, -4));
}

// A games console with its disc slot and power light.
void Console(QPainter &p, const QRectF &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(BodyBrush(r));
    p.drawRoundedRect(r, 3, 3);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.2));
    // A white half-transparent line near the top stands for the disc slot; it stops 9 short of the
    // right edge to leave room for the light.
    p.drawLine(QPointF(r.left() + 5, r.top() + 5), QPointF(r.right() - 9, r.top() + 5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 220, 140));
    p.drawEllipse(QPointF(r.right() - 5, r.top() + 5), 1.3, 1.3);
}

void Cable(QPainter &p, QPointF from, QPointF to)
{
    p.setPen(QPen(kGrey, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    p.setPen(Qt::NoPen);
    p.setBrush(kGrey.darker(120));
    // The plug blocks extend inward from each end point, so both stay within the cable's span.
    p.drawRect(QRectF(from.x(), from.y() - 2, 3, 4));
    p.drawRect(QRectF(to.x() - 3, to.y() - 2, 3, 4));
}

} // namespace

QImage AccessPointArt()
{
    return Render([](QPainter &p) {
        const QRectF ap(50, 26, 32, 11);
        // The waves are centred on the top middle of the access point (50 + 32 / 2 = 66) and aim
        // upward; they are drawn before the box so it covers their base.
        Waves(p, QPointF(66, 26), 90, 100, 14, 3);
        // the wireless links to the clients
        QColor link = kTeal;
        link.setAlphaF(0.7);
        p.setPen(QPen(link, 1.2, Qt::DotLine, Qt::RoundCap));
        // The dotted links start at y 39, just below the box bottom (26 + 11 = 37), and end above
        // the laptops and the phone.
        p.drawLine(QPointF(58, 39), QPointF(28, 56));
        p.drawLine(QPointF(66, 39), QPointF(66, 56));
        p.drawLine(QPointF(74, 39), QPointF(103, 54));
        // The box is drawn after the links so it covers where they start.
        AccessPoint(p, ap);
        Laptop(p, QRectF(16, 58, 24, 14));
        Laptop(p, QRectF(54, 58, 24, 14));
        Phone(p, QRectF(98, 55, 11, 20));
    });
}

QImage APClientArt()
{
    return Render([](QPainter &p) {
        Console(p, QRectF(8, 54, 32, 13));
        // The cable joins the console's right edge (8 + 32 = 40) to the bridge's left edge at 50,
        // at their shared vertical centre (54 + 6.5 = 60.5).
        Cable(p, QPointF(40, 60.5), QPointF(50, 60.5));
        const QRectF bridge(50, 54, 22, 13);
        Antenna(p, QPointF(bridge.right() - 5, bridge.top() + 1),
                QPointF(bridge.right() - 3, bridge.top() - 13));
        p.setPen(Qt::NoPen);
        p.setBrush(BodyBrush(bridge));
        p.drawRoundedRect(bridge, 3, 3);
        p.setBrush(QColor(120, 220, 140));
        p.drawEllipse(QPointF(bridge.left() + 6, bridge.center().y()), 1.3, 1.3);
        // The waves start at the bridge antenna tip and aim at 20 degrees, to the right and
        // slightly up toward the access point.
        Waves(p, QPointF(bridge.right() - 3, bridge.top() - 13), 20, 70, 6, 2);
        const QRectF ap(96, 44, 28, 11);
        // This centre equals the tip of AccessPoint's left antenna; the waves aim at 160 degrees,
        // back toward the bridge.
        Waves(p, QPointF(ap.left() + 3, ap.top() - 13), 160, 70, 6, 2);
        AccessPoint(p, ap);
    });
}
