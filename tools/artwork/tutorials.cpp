// The two tutorial pictures and the device drawings they share with the
// launcher background.
#include "art.h"
#include "scenes.h"

#include <QLinearGradient>
#include <QRadialGradient>

namespace art {

namespace {

// Each plug's boot is given the colour of its own cable, so a plug matches the cable it ends.
const QColor kPoeCable(47, 127, 192);
const QColor kLanCable(128, 142, 158);
const QColor kPowerCable(46, 54, 64);
const QColor kLed(60, 210, 110);

// Strokes the same path three times: a 6 px darker edge, a 4 px body, then a 1 px lighter
// highlight one pixel higher. Each stroke covers the one before, so the order gives the rounded
// look.
void cable(QPainter &p, const QPainterPath &path, const QColor &color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color.darker(150), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(color, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(color.lighter(140), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path.translated(0, -1));
    p.restore();
}

// A network plug seen from the side, its tip at `tip`, entering towards +x
// (or -x when `leftward`).
void plug(QPainter &p, const QPointF &tip, bool leftward, const QColor &boot)
{
    // Everything is drawn in local coordinates with the tip at 0. The metal part spans x -9..0 and
    // the boot spans -18..-8. scale(-1, 1) mirrors this for leftward, so the boot then reaches 18
    // px to the right of the tip.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(tip);
    if (leftward)
        p.scale(-1, 1);
    p.setPen(QPen(boot.darker(160), 1));
    p.setBrush(boot);
    p.drawRoundedRect(QRectF(-18, -5, 10, 10), 2, 2);
    p.setBrush(QColor(230, 236, 242));
    p.setPen(QPen(QColor(140, 152, 166), 1));
    p.drawRect(QRectF(-9, -4, 9, 8));
    p.restore();
}

// Draws text in a box, by default centred, in InkSoft, at 11 px and not bold. save/restore puts
// the pen and font back afterwards.
void label(QPainter &p, const QRectF &box, const QString &text, int flags = Qt::AlignCenter,
           const QColor &color = InkSoft, int pixels = 11, bool bold = false)
{
    p.save();
    p.setPen(color);
    p.setFont(Sans(pixels, bold));
    p.drawText(box, flags, text);
    p.restore();
}

// Draws a "Step N" pill at the left, the title from x 84, and a 1 px rule at y 44 inset 16 px on
// each side. For width 516 the rule runs from 16 to 500.
void title(QPainter &p, int width, int step, const QString &text)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pill(16, 13, 58, 22);
    p.setPen(Qt::NoPen);
    p.setBrush(Teal);
    p.drawRoundedRect(pill, 11, 11);
    p.setPen(Qt::white);
    p.setFont(Sans(12, true));
    p.drawText(pill, Qt::AlignCenter, QStringLiteral("Step %1").arg(step));
    p.setPen(Navy);
    p.setFont(Sans(16, true));
    p.drawText(QRectF(84, 10, width - 100, 28), Qt::AlignLeft | Qt::AlignVCenter, text);
    p.fillRect(QRectF(16, 44, width - 32, 1), Line);
    p.restore();
}

// Paints the page: a light vertical gradient and a 1 px border. The border rect is shrunk by one
// pixel so its right and bottom lines fall inside the image. This painter ends when card returns,
// before the caller opens its own painter on the same image.
void card(QImage &img)
{
    img.fill(Qt::white);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, img.height());
    g.setColorAt(0.0, Qt::white);
    g.setColorAt(1.0, QColor(246, 249, 251));
    p.fillRect(img.rect(), g);
    p.setPen(Line);
    p.drawRect(img.rect().adjusted(0, 0, -1, -1));
}

// Writes one row per line at a 19 px pitch, each with a numbered badge from 1 at x 28 and its text
// from x 42. For top 211 the rows start at 211, 230 and 249, and the last ends at 266, inside the
// 270 px image.
void captions(QPainter &p, qreal top, const QStringList &lines)
{
    for (int i = 0; i < lines.size(); ++i) {
        const qreal y = top + i * 19;
        StepBadge(p, QPointF(28, y + 8), i + 1, 7.5);
        label(p, QRectF(42, y, 480, 17), lines[i], Qt::AlignLeft | Qt::AlignVCenter, Ink, 12);
    }
}

// screen is the display area; the lid frame reaches 6 px beyond it. The window takes 68% x 62% of
// the screen. A connected laptop shows a green tick; otherwise it shows three grey lines at 70%,
// 55% and 40% of the window width.
void laptop(QPainter &p, const QRectF &screen, bool connected)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Lid.
    p.setPen(QPen(QColor(52, 62, 74), 1));
    p.setBrush(QColor(70, 82, 96));
    p.drawRoundedRect(screen.adjusted(-6, -6, 6, 6), 5, 5);
    QLinearGradient g(screen.topLeft(), screen.bottomRight());
    g.setColorAt(0.0, QColor(40, 110, 170));
    g.setColorAt(1.0, QColor(18, 60, 110));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(screen);
    // A small window on the screen.
    const QRectF win(screen.left() + screen.width() * 0.16, screen.top() + screen.height() * 0.18,
                     screen.width() * 0.68, screen.height() * 0.62);
    p.setBrush(QColor(246, 248, 251));
    p.drawRoundedRect(win, 2, 2);
    p.setBrush(Teal);
    p.drawRect(QRectF(win.left(), win.top(), win.width(), 6));
    if (connected) {
        p.setPen(QPen(Green, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        const QPointF c = win.center() + QPointF(0, 3);
        p.drawPolyline(QPolygonF({c + QPointF(-8, 0), c + QPointF(-2, 6), c + QPointF(9, -6)}));
    } else {
        p.setBrush(QColor(200, 210, 222));
        for (int i = 0; i < 3; ++i)
            p.drawRect(
                QRectF(win.left() + 8, win.top() + 12 + i * 8, win.width() * (0.7 - i * 0.15), 3));
    }
    // Base.
    QPainterPath base;
    // The base is a 10 px trapezoid that starts 6 px below the screen, where the lid frame ends.
    // It is 16 px wider than the screen on each side at its bottom edge.
    const qreal y = screen.bottom() + 6;
    base.moveTo(screen.left() - 16, y + 10);
    base.lineTo(screen.right() + 16, y + 10);
    base.lineTo(screen.right() + 6, y);
    base.lineTo(screen.left() - 6, y);
    base.closeSubpath();
    QLinearGradient bg(0, y, 0, y + 10);
    bg.setColorAt(0.0, QColor(200, 208, 218));
    bg.setColorAt(1.0, QColor(150, 162, 176));
    p.setPen(QPen(QColor(110, 122, 136), 1));
    p.setBrush(bg);
    p.drawPath(base);
    // Network port on the left side of the base.
    p.setPen(QPen(QColor(60, 70, 80), 1));
    p.setBrush(QColor(40, 46, 54));
    // The port spans y bottom+7..bottom+13 at x screen.left()-12. Tutorial1's LAN cable ends at
    // (screen.left()-12, bottom+10), which is the middle of this port's left edge.
    p.drawRect(QRectF(screen.left() - 12, y + 1, 7, 6));
    p.restore();
}

// The PoE injector, seen from the front: PoE port on the left side, LAN port
// on the right, power jack on top.
void injector(QPainter &p, const QRectF &box)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0.0, QColor(92, 104, 118));
    g.setColorAt(1.0, QColor(56, 66, 78));
    p.setPen(QPen(QColor(40, 48, 58), 1));
    p.setBrush(g);
    p.drawRoundedRect(box, 5, 5);
    p.setPen(QColor(230, 236, 242));
    p.setFont(Sans(10, true));
    // The text box loses 6 px at the bottom, lifting the label above the light that sits 8 px over
    // the bottom edge.
    p.drawText(box.adjusted(0, 0, 0, -6), Qt::AlignCenter, QStringLiteral("PoE"));
    p.setPen(Qt::NoPen);
    p.setBrush(kLed);
    p.drawEllipse(QPointF(box.center().x(), box.bottom() - 8), 2.2, 2.2);
    // Ports.
    p.setBrush(QColor(28, 32, 38));
    // Each port sticks out of the box by 3 px: the left and right ports at mid-height, the power
    // jack at the top centre.
    p.drawRect(QRectF(box.left() - 3, box.center().y() - 5, 5, 10));
    p.drawRect(QRectF(box.right() - 2, box.center().y() - 5, 5, 10));
    p.drawRect(QRectF(box.center().x() - 4, box.top() - 3, 8, 5));
    p.restore();
}

// A wall plate with a round socket whose radius is 32% of the plate's width. The two pin holes sit
// 4 px either side of the centre.
void outlet(QPainter &p, const QRectF &plate)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(176, 186, 198), 1));
    p.setBrush(QColor(250, 251, 252));
    p.drawRoundedRect(plate, 5, 5);
    p.setBrush(QColor(232, 236, 241));
    p.drawEllipse(plate.center(), plate.width() * 0.32, plate.width() * 0.32);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 80, 92));
    p.drawEllipse(plate.center() + QPointF(-4, 0), 1.8, 1.8);
    p.drawEllipse(plate.center() + QPointF(4, 0), 1.8, 1.8);
    p.restore();
}

// Only the brick is drawn here. Its cable is drawn separately with cable().
void adapter(QPainter &p, const QRectF &brick)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(brick.topLeft(), brick.topRight());
    g.setColorAt(0.0, QColor(66, 76, 88));
    g.setColorAt(1.0, QColor(40, 48, 58));
    p.setPen(QPen(QColor(30, 36, 44), 1));
    p.setBrush(g);
    p.drawRoundedRect(brick, 4, 4);
    p.restore();
}

} // namespace

// Draws a box in oblique view. The back is shifted right by d = 0.42 × height and up by d / 2. For
// Tutorial1's 104 x 36 front, d = 15.12 and back = (15.12, -7.56). The antennas are drawn first so
// the top face hides their feet, then the top and side, then the front.
void DrawAccessPoint(QPainter &p, const QRectF &front, bool ledsOn)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal d = front.height() * 0.42;
    const QPointF back(d, -d * 0.5);

    // Antennas behind the body.
    const qreal aw = std::max(4.0, front.height() * 0.13);
    const qreal ah = front.height() * 1.35;
    for (qreal fx : {0.2, 0.8}) {
        const QPointF foot(front.left() + front.width() * fx + back.x() * 0.5,
                           front.top() + back.y() * 0.5);
        QLinearGradient g(foot.x() - aw / 2, 0, foot.x() + aw / 2, 0);
        g.setColorAt(0.0, QColor(74, 84, 98));
        g.setColorAt(0.5, QColor(110, 122, 138));
        g.setColorAt(1.0, QColor(50, 58, 70));
        p.setPen(QPen(QColor(36, 42, 52), 1));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(foot.x() - aw / 2, foot.y() - ah, aw, ah), aw / 2, aw / 2);
        p.setBrush(QColor(60, 68, 80));
        p.drawRoundedRect(QRectF(foot.x() - aw * 0.8, foot.y() - aw, aw * 1.6, aw * 1.4), 2, 2);
    }

    // Top and side faces.
    const QPolygonF top(
        {front.topLeft(), front.topRight(), front.topRight() + back, front.topLeft() + back});
    // Only the right side face is drawn, because back points to the right.
    const QPolygonF side({front.topRight(), front.topRight() + back, front.bottomRight() + back,
                          front.bottomRight()});
    p.setPen(QPen(QColor(150, 164, 180), 1));
    p.setBrush(QColor(250, 252, 253));
    p.drawPolygon(top);
    p.setBrush(QColor(196, 206, 217));
    p.drawPolygon(side);

    // Front.
    QLinearGradient g(front.topLeft(), front.bottomLeft());
    g.setColorAt(0.0, QColor(255, 255, 255));
    g.setColorAt(1.0, QColor(220, 227, 235));
    p.setBrush(g);
    p.drawRect(front);
    // The strip is the lowest 30% of the front, topped by a 1.5 px Teal line.
    const QRectF strip(front.left(), front.bottom() - front.height() * 0.3, front.width(),
                       front.height() * 0.3);
    p.setPen(Qt::NoPen);
    p.setBrush(Navy);
    p.drawRect(strip);
    p.setBrush(Teal);
    p.drawRect(QRectF(strip.left(), strip.top(), strip.width(), 1.5));

    // Brand waves on the front.
    WaveArcs(p, QPointF(front.left() + front.height() * 0.35, front.top() + front.height() * 0.55),
             front.height() * 0.1, front.height() * 0.1, 3, 45, 90, Teal,
             std::max(1.2, front.height() * 0.035));

    // Lights on the strip: power, LAN, wireless.
    const qreal r = std::max(1.6, strip.height() * 0.16);
    for (int i = 0; i < 3; ++i) {
        const QPointF c(front.right() - front.width() * (0.32 - i * 0.1), strip.center().y());
        if (ledsOn) {
            // The glow has four times the light's radius and fades to no alpha. It is drawn before
            // the solid dot so the dot stays on top.
            QRadialGradient glow(c, r * 4);
            glow.setColorAt(0.0, QColor(120, 255, 160, 160));
            glow.setColorAt(1.0, QColor(120, 255, 160, 0));
            p.setBrush(glow);
            p.drawEllipse(c, r * 4, r * 4);
        }
        p.setBrush(ledsOn ? kLed : QColor(90, 104, 120));
        p.drawEllipse(c, r, r);
    }
    p.restore();
}

// The layout uses fixed positions for a 516 x 270 card. Cables are drawn before devices and plugs
// so their ends are covered by the connectors.
QImage Tutorial1()
{
    QImage img(516, 270, QImage::Format_RGB32);
    card(img);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    title(p, img.width(), 1, QStringLiteral("Connect the access point"));

    const QRectF ap(34, 140, 104, 36);
    const QRectF inj(222, 142, 74, 32);
    const QRectF screen(392, 86, 96, 62);
    const QRectF plate(241, 56, 36, 36);

    // Power: outlet, adapter, cable down to the injector's jack.
    QPainterPath power;
    // The power cable runs from the adapter's lower end (the adapter spans y 66..106) down to y
    // 139, the top of the injector's jack.
    power.moveTo(259, 104);
    power.cubicTo(259, 120, 259, 124, 259, 139);
    cable(p, power, kPowerCable);
    outlet(p, plate);
    adapter(p, QRectF(248, 66, 22, 40));

    // PoE cable from the device to the injector's PoE port.
    const QPointF apPort(ap.right() + 6, ap.bottom() - 7);
    QPainterPath poe;
    // The cable starts 20 px right of the device's port, where the leftward plug's boot ends. It
    // stops 20 px before the injector, where the other plug's boot begins.
    poe.moveTo(apPort + QPointF(20, 0));
    poe.cubicTo(186, 172, 196, 158, inj.left() - 20, inj.center().y());
    cable(p, poe, kPoeCable);
    plug(p, QPointF(inj.left() - 3, inj.center().y()), false, kPoeCable);

    // LAN cable from the injector to the PC.
    QPainterPath lan;
    // This is the mirror of the PoE cable. The leftward plug at inj.right()+3 reaches to +21,
    // which is where the cable begins.
    lan.moveTo(inj.right() + 21, inj.center().y());
    lan.cubicTo(340, 158, 350, 166, screen.left() - 12, screen.bottom() + 10);
    cable(p, lan, kLanCable);
    plug(p, QPointF(inj.right() + 3, inj.center().y()), true, kLanCable);

    DrawAccessPoint(p, ap, false);
    plug(p, apPort, true, kPoeCable);
    injector(p, inj);
    laptop(p, screen, false);

    label(p, QRectF(ap.left() - 10, 186, ap.width() + 40, 16), QStringLiteral("Access point"));
    label(p, QRectF(inj.left() - 30, 186, inj.width() + 60, 16), QStringLiteral("PoE injector"));
    label(p, QRectF(screen.left() - 20, 186, screen.width() + 40, 16), QStringLiteral("PC"));
    label(p, QRectF(plate.right() + 6, 64, 90, 16), QStringLiteral("Power outlet"),
          Qt::AlignLeft | Qt::AlignVCenter);
    label(p, QRectF(inj.left() - 34, inj.top() - 18, 30, 14), QStringLiteral("PoE"),
          Qt::AlignRight | Qt::AlignVCenter, Navy, 10, true);
    label(p, QRectF(inj.right() + 4, inj.top() - 18, 30, 14), QStringLiteral("LAN"),
          Qt::AlignLeft | Qt::AlignVCenter, Navy, 10, true);

    // The badges sit on the three cables. Badge 3 is at x 259, on the vertical power cable.
    StepBadge(p, QPointF(186, 166), 1, 8.5);
    StepBadge(p, QPointF(350, 160), 2, 8.5);
    StepBadge(p, QPointF(259, 124), 3, 8.5);

    p.fillRect(QRectF(16, 205, img.width() - 32, 1), Line);
    captions(p, 211,
             {QStringLiteral("Connect the access point to the PoE port of the injector."),
              QStringLiteral("Connect the LAN port of the injector to your PC."),
              QStringLiteral("Plug the injector's power adapter into a power outlet.")});
    return img;
}

// The shared helpers lay out a 552 x 240 card showing the device with its lights on, a two-headed
// link and a laptop with a tick.
QImage Tutorial2()
{
    QImage img(552, 240, QImage::Format_RGB32);
    card(img);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    title(p, img.width(), 2, QStringLiteral("Power on and check the connection"));

    const QRectF ap(44, 112, 176, 42);
    DrawAccessPoint(p, ap, true);
    // Names of the lights, fanned out under the strip.
    const char *names[] = {"Power", "LAN", "WLAN"};
    for (int i = 0; i < 3; ++i) {
        // x repeats DrawAccessPoint's light position. The name is pushed sideways by (i - 1) × 38
        // px, so Power goes left, LAN stays below and WLAN goes right, each joined to its light by
        // a bent leader line.
        const qreal x = ap.right() - ap.width() * (0.32 - i * 0.1);
        const qreal lx = x + (i - 1) * 38;
        p.setPen(QPen(Steel, 1));
        p.drawPolyline(QPolygonF({QPointF(x, ap.bottom() + 2), QPointF(x, ap.bottom() + 6),
                                  QPointF(lx, ap.bottom() + 12)}));
        label(p, QRectF(lx - 24, ap.bottom() + 12, 48, 14), QString::fromLatin1(names[i]),
              Qt::AlignCenter, Ink, 10, true);
    }

    // Link to the PC.
    QPainterPath link;
    link.moveTo(276, 128);
    link.lineTo(372, 128);
    p.save();
    p.setPen(QPen(Teal, 2.5, Qt::DashLine, Qt::RoundCap));
    p.drawPath(link);
    p.setPen(Qt::NoPen);
    p.setBrush(Teal);
    // The two triangles point outward, with tips at 378 and 270, making the dashed line a
    // two-headed arrow.
    p.drawPolygon(QPolygonF({QPointF(378, 128), QPointF(370, 123), QPointF(370, 133)}));
    p.drawPolygon(QPolygonF({QPointF(270, 128), QPointF(278, 123), QPointF(278, 133)}));
    p.restore();

    const QRectF screen(410, 74, 100, 64);
    laptop(p, screen, true);
    label(p, QRectF(screen.left() - 20, 160, screen.width() + 40, 16), QStringLiteral("Connected"),
          Qt::AlignCenter, Green.darker(120), 11, true);

    p.fillRect(QRectF(16, 180, img.width() - 32, 1), Line);
    // Rows start at 185, 204 and 223, and the last ends at 240, the card's bottom edge.
    captions(p, 185,
             {QStringLiteral("Wait about one minute until the Power and LAN lights stay on."),
              QStringLiteral("Make sure the network adapter of your PC is enabled and connected."),
              QStringLiteral("Click Next: the wizard searches the network for the access point.")});
    return img;
}

} // namespace art
