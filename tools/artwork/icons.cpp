// Small pictures: the survey list icons and the header sort arrows.
#include "art.h"
#include "scenes.h"

#include <QLinearGradient>

namespace art {

namespace {

// Side in pixels of each square icon; TypeIcons places cell n at x = n * kIcon.
constexpr int kIcon = 16;

// Draws one 16 x 16 padlock at the painter's origin. flagged moves the whole lock one pixel up and
// left, making a little more room for the badge that flag() draws afterwards at the lower right.
// save/restore keeps the translation and pen from leaking to the caller.
void padlock(QPainter &p, bool locked, bool flagged)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (flagged)
        p.translate(-1, -1);
    // Shackle first, so the body covers its legs.
    QPainterPath shackle;
    // Closed: both legs end at y 8, just under the body top at 7.5, and the arc over the 6 x 6
    // rect joins them. Open: the shackle moves 4 px right and its right leg stops at y 5.5, above
    // the body, so it hangs free.
    if (locked) {
        shackle.moveTo(5.5, 8);
        shackle.lineTo(5.5, 5.5);
        shackle.arcTo(QRectF(5.5, 2.5, 6, 6), 180, -180);
        shackle.lineTo(11.5, 8);
    } else {
        shackle.moveTo(9.5, 8);
        shackle.lineTo(9.5, 4.5);
        shackle.arcTo(QRectF(9.5, 1.5, 6, 6), 180, -180);
        shackle.lineTo(15.5, 5.5);
    }
    // FlatCap stops the 1.8 px stroke exactly at the leg ends instead of adding a cap past them.
    p.setPen(QPen(QColor(96, 108, 122), 1.8, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shackle);

    // Half-pixel coordinates put the 1 px antialiased outline on pixel centres, so it stays sharp.
    const QRectF body(3.5, 7.5, 10, 7.5);
    QLinearGradient g(0, body.top(), 0, body.bottom());
    if (locked) {
        g.setColorAt(0.0, QColor(250, 208, 96));
        g.setColorAt(1.0, QColor(214, 150, 30));
        p.setPen(QPen(QColor(150, 100, 14), 1));
    } else {
        g.setColorAt(0.0, QColor(140, 214, 150));
        g.setColorAt(1.0, QColor(52, 156, 84));
        p.setPen(QPen(QColor(30, 110, 56), 1));
    }
    p.setBrush(g);
    p.drawRoundedRect(body, 1.5, 1.5);
    p.setPen(Qt::NoPen);
    // The keyhole is a dot with a slot under it. It is drawn in translucent black, so the body's
    // gradient still shows through.
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawEllipse(QPointF(8.5, 10.6), 1.1, 1.1);
    p.drawRect(QRectF(8.1, 10.8, 0.8, 2.3));
    p.restore();
}

// The network offers push-button pairing: a teal badge with a white flag
// over the lower right corner.
void flag(QPainter &p)
{
    // No translation is applied here, so the badge sits in the cell's own corner whatever padlock
    // did. Its circle of radius 4 around (11.5, 11.5) reaches x 15.5, just inside the cell.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Teal);
    p.drawEllipse(QPointF(11.5, 11.5), 4, 4);
    p.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(10.5, 9.5), QPointF(10.5, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(11, 9.5), QPointF(14, 10.8), QPointF(11, 12.2)}));
    p.restore();
}

// Draws four bars with heights 4, 7, 10 and 13, all standing on y 15. lit is how many bars are
// filled from the left. 0–1 lit bars use Red, 2 use Amber, and 3 or more use Green. Each bar is
// filled twice, first darker and then lighter but one pixel smaller, which leaves a one-pixel
// shade on the right and bottom edges.
void signalBars(QPainter &p, int lit)
{
    const QColor on = lit <= 1 ? Red : lit == 2 ? Amber : Green;
    for (int i = 0; i < 4; ++i) {
        const int h = 4 + 3 * i;
        const QRect bar(1 + 4 * i, 15 - h, 3, h);
        if (i < lit) {
            p.fillRect(bar, on.darker(125));
            p.fillRect(bar.adjusted(0, 0, -1, -1), on);
        } else {
            p.fillRect(bar, QColor(200, 209, 219));
            p.fillRect(bar.adjusted(0, 0, -1, -1), QColor(222, 228, 235));
        }
    }
}

} // namespace

QImage TypeIcons()
{
    // The strip is nine 16-pixel cells wide (144 x 16). It starts transparent, so pixels no
    // drawing reaches stay see-through.
    QImage strip(9 * kIcon, kIcon, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    // 0 open, 1 open + flag, 2 secured, 3 secured + flag.
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(i * kIcon, 0);
        // The clip keeps each padlock inside its own cell. A flagged padlock is shifted up and
        // left by one pixel, and without the clip its left edge could paint into the previous
        // cell.
        p.setClipRect(0, 0, kIcon, kIcon);
        // Odd cells get the flag and cells 2 and up are locked. So cell 1 is open with a flag and
        // cell 3 is locked with a flag.
        const bool flagged = i % 2 == 1;
        padlock(p, i >= 2, flagged);
        if (flagged)
            flag(p);
        p.restore();
    }
    // 4..8 signal strength 0-19 % .. 80-100 %.
    for (int level = 0; level < 5; ++level) {
        p.save();
        p.translate((4 + level) * kIcon, 0);
        signalBars(p, level);
        p.restore();
    }
    return strip;
}

// Builds a 9 x 5 transparent image holding one filled triangle. For up the apex is at the top
// centre (4.5, 0); otherwise it is at the bottom centre.
QImage Arrow(bool up)
{
    QImage img(9, 5, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(78, 96, 118));
    if (up)
        p.drawPolygon(QPolygonF({QPointF(0, 5), QPointF(4.5, 0), QPointF(9, 5)}));
    else
        p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(9, 0), QPointF(4.5, 5)}));
    return img;
}

} // namespace art

namespace art {

// The program's icon: the access point with its waves on a brand tile.
QImage AppIcon()
{
    constexpr int size = 128;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The tile is inset 6 px on every side and shaded diagonally from Blue to Navy.
    const QRectF tile(6, 6, size - 12, size - 12);
    QLinearGradient g(tile.topLeft(), tile.bottomRight());
    g.setColorAt(0.0, Blue);
    g.setColorAt(1.0, Navy);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(RoundedRect(tile, 24));
    // waves above the unit
    p.setBrush(Qt::NoBrush);
    // There are three arcs around (64, 58) with radii 16, 28 and 40. The inner arc uses TealLight.
    // The outer two are white with alpha 150 and 100.
    for (int i = 0; i < 3; ++i) {
        const qreal r = 16 + i * 12;
        p.setPen(QPen(i == 0 ? TealLight : QColor(255, 255, 255, 200 - i * 50), 6, Qt::SolidLine,
                      Qt::RoundCap));
        // drawArc takes angles in sixteenths of a degree, so this draws the 90° span from 45° to
        // 135°, the upper quarter of each circle.
        p.drawArc(QRectF(64 - r, 58 - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
    }
    // the unit: white body, dark front strip with three lights
    const QRectF body(28, 70, 72, 26);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(RoundedRect(body, 5));
    p.setBrush(Navy);
    // A 9 px Navy band along the bottom of the body holds three Green lights, at x 74, 82 and 90.
    p.drawRect(QRectF(body.left(), body.bottom() - 9, body.width(), 9));
    p.setBrush(Green);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(74 + i * 8, body.bottom() - 4.5), 2.2, 2.2);
    p.setBrush(Teal);
    // The teal dot marks the centre of the arcs. It spans y 53–63, above the body's top at 70.
    p.drawEllipse(QPointF(64, 58), 5, 5);
    return image;
}

} // namespace art
