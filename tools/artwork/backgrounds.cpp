// Window and page backgrounds.
#include "art.h"
#include "scenes.h"

#include <QLinearGradient>
#include <QRadialGradient>

namespace art {

namespace {

// The wizard's header band: deep blue with a teal edge and faint waves on the
// right; the left two thirds stay clear for the product title.
void headerBand(QPainter &p, const QRect &band)
{
    // Horizontal gradient, so the blue deepens from left to right, reaching Blue at 65% of the
    // width.
    QLinearGradient g(band.topLeft(), band.topRight());
    g.setColorAt(0.0, Navy);
    g.setColorAt(0.65, Blue);
    g.setColorAt(1.0, QColor(22, 104, 150));
    p.fillRect(band, g);

    // A white glow of radius 260, centred 90 pixels in from the right edge and fading to
    // transparent.
    QRadialGradient glow(QPointF(band.right() - 90, band.top() + 30), 260);
    glow.setColorAt(0.0, QColor(255, 255, 255, 38));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(band, glow);

    p.save();
    p.setClipRect(band);
    // The arc centre lies 40 pixels below the band, so only the upper parts of the radii 40 to 150
    // show. The clip keeps them off the page body.
    WaveArcs(p, QPointF(band.right() - 70, band.bottom() + 40), 40, 22, 6, 90, 110,
             QColor(255, 255, 255, 30), 6);
    p.restore();

    QLinearGradient edge(band.bottomLeft(), band.bottomRight());
    edge.setColorAt(0.0, Teal);
    edge.setColorAt(1.0, TealLight);
    // QRect::bottom() is top + height - 1, so for the 105-pixel band the strip covers rows 102 to
    // 104, the band's last three rows.
    p.fillRect(QRect(band.left(), band.bottom() - 2, band.width(), 3), edge);
}

void pageBody(QPainter &p, const QRect &body)
{
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0.0, Mist);
    g.setColorAt(1.0, QColor(236, 241, 246));
    p.fillRect(body, g);
}

} // namespace

QImage MainBackground()
{
    // The header, body and footer together cover all 450 rows (105 + 324 + 21), so the image needs
    // no clearing first.
    QImage img(600, 450, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    headerBand(p, QRect(0, 0, 600, 105));
    pageBody(p, QRect(0, 105, 600, 324));
    // Footer below the pages.
    const QRect footer(0, 429, 600, 21);
    p.fillRect(footer, Navy);
    // A one-pixel teal line over the footer's first row.
    p.fillRect(QRect(0, 429, 600, 1), Teal);
    return img;
}

QImage FrameBackground()
{
    QImage img(600, 323, QImage::Format_RGB32);
    QPainter p(&img);
    pageBody(p, img.rect());
    // Button row band along the bottom.
    const QRect bar(0, ButtonBarTop, 600, 323 - ButtonBarTop);
    p.fillRect(bar, ButtonBar);
    p.fillRect(QRect(0, ButtonBarTop, 600, 1), Line);
    // The grey line and the white row under it give the bar a bevelled top edge.
    p.fillRect(QRect(0, ButtonBarTop + 1, 600, 1), Qt::white);
    return img;
}

QImage ProgressBackground()
{
    QImage img(190, 50, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 50);
    g.setColorAt(0.0, Qt::white);
    g.setColorAt(1.0, QColor(240, 244, 248));
    p.fillRect(img.rect(), g);
    p.save();
    p.setClipRect(img.rect());
    // The centre sits at the bottom-right corner and the arcs span 100 to 170 degrees, so radii 10
    // to 34 fan up and to the left.
    WaveArcs(p, QPointF(182, 50), 10, 8, 4, 135, 70, QColor(18, 146, 163, 40), 3);
    p.restore();
    QLinearGradient accent(0, 0, 190, 0);
    accent.setColorAt(0.0, Teal);
    accent.setColorAt(1.0, Blue);
    p.fillRect(QRect(0, 0, 190, 3), accent);
    // Antialiasing is off so the one-pixel border lands on whole pixels. A 189 by 49 rect drawn
    // with a one-pixel pen outlines exactly the 190 by 50 image.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Steel);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(0, 0, 189, 49));
    return img;
}

QImage AutorunBackground()
{
    QImage img(600, 450, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient sky(0, 0, 600, 450);
    sky.setColorAt(0.0, QColor(8, 38, 74));
    sky.setColorAt(0.55, Blue);
    sky.setColorAt(1.0, QColor(16, 118, 148));
    p.fillRect(img.rect(), sky);
    QRadialGradient glow(QPointF(150, 330), 300);
    glow.setColorAt(0.0, QColor(255, 255, 255, 46));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(img.rect(), glow);

    // Waves from the device.
    WaveArcs(p, QPointF(176, 282), 64, 24, 4, 90, 110, QColor(255, 255, 255, 42), 5);

    // Title on the left.
    p.setPen(Qt::white);
    p.setFont(Sans(25, true));
    p.drawText(QRect(34, 44, 320, 34), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Wireless Access Point"));
    p.setPen(TealLight);
    p.setFont(Sans(13));
    p.drawText(QRect(36, 80, 320, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Setup Wizard and Documentation"));
    p.fillRect(QRect(36, 108, 48, 3), Teal);

    // The device on a soft floor shadow.
    QRadialGradient floor(QPointF(190, 372), 130);
    floor.setColorAt(0.0, QColor(0, 0, 0, 70));
    floor.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.save();
    // Scaling about y 372 squashes the shadow circle and its gradient into an ellipse 260 wide and
    // about 42 high, still centred at (190, 372).
    p.translate(0, 372);
    p.scale(1, 0.16);
    p.translate(0, -372);
    p.setPen(Qt::NoPen);
    p.setBrush(floor);
    p.drawEllipse(QPointF(190, 372), 130, 130);
    p.restore();
    DrawAccessPoint(p, QRectF(86, 300, 180, 62), true);

    // Menu panel on the right, around the 197-pixel menu column at x 378-575
    // whose first button sits at y 150.
    const QRectF panel(366.5, 112.5, 221, 260);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    // The shadow is the same shape three pixels lower, drawn first so the panel covers all but its
    // lower edge.
    p.drawRoundedRect(panel.translated(0, 3), 10, 10);
    p.setBrush(Panel);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    p.drawRoundedRect(panel, 10, 10);
    p.setPen(Steel);
    p.setFont(Sans(10, true));
    p.drawText(QRectF(380, 120, 190, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("MAIN MENU"));
    // A separator under the heading, as wide as the menu column.
    p.fillRect(QRectF(378, 139, 197, 1), Line);

    // Footer hint.
    p.setPen(QColor(255, 255, 255, 150));
    p.setFont(Sans(10));
    p.drawText(QRect(36, 420, 520, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Choose an item from the menu to begin."));
    return img;
}

} // namespace art
