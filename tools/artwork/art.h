// Shared palette, fonts and helpers of the artwork generator.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

namespace art {

// Brand palette: deep blue, teal accent, soft greys.
inline const QColor Navy(10, 46, 86);
inline const QColor Blue(18, 80, 136);
inline const QColor Teal(18, 146, 163);
inline const QColor TealDark(11, 108, 124);
inline const QColor TealLight(120, 204, 214);
inline const QColor Ink(28, 40, 54);
inline const QColor InkSoft(84, 100, 118);
inline const QColor Mist(246, 248, 251);
inline const QColor Cloud(232, 237, 242);
inline const QColor Line(205, 214, 224);
inline const QColor Steel(140, 158, 178);
inline const QColor Panel(243, 246, 249);     // the launcher's menu panel
inline const QColor ButtonBar(228, 234, 240); // the page's button row band
inline const QColor Fuchsia(255, 0, 255);
inline const QColor Green(46, 170, 90);
inline const QColor Amber(232, 160, 40);
inline const QColor Red(214, 72, 60);

// Page layout the artwork is drawn for.
constexpr int ButtonBarTop = 283; // in the page background

QFont Sans(qreal pixels, bool bold = false);
QFont Ui(qreal pixels, bool bold = false); // Tahoma when present

QPainterPath RoundedRect(const QRectF &rect, qreal radius);

// `face` cut to `shape`: pixels less than half covered become exact fuchsia,
// the edge pixels are blended with `backdrop` (the colour the picture is
// shown on), so no pink fringe and no partly fuchsia pixel remain.
QImage CutOut(const QImage &face, const QPainterPath &shape, const QColor &backdrop);

// A circle with a white number, for the steps of the tutorials.
void StepBadge(QPainter &p, const QPointF &centre, int number, qreal radius = 10);

// Concentric wireless arcs centred at `origin`, opening to `angle` degrees.
void WaveArcs(QPainter &p, const QPointF &origin, qreal first, qreal step, int count, qreal angle,
              qreal span, const QColor &color, qreal width);

bool WriteJpeg(const QImage &image, const QString &path, int quality = 92);
bool WriteBmp24(const QImage &image, const QString &path);
bool WritePng(const QImage &image, const QString &path);

} // namespace art
