// Pixel-exact line drawing in the manner of the system's polyline: axis-aligned
// segments, each drawn up to but not including its end point.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPoint>
#include <algorithm>
#include <initializer_list>

inline void DrawPolyline(QPainter &painter, const QColor &color,
                         std::initializer_list<QPoint> points)
{
    const QPoint *prev = nullptr;
    for (const QPoint &p : points) {
        if (prev != nullptr && *prev != p) {
            const QPoint a = *prev;
            // Covers a .. p exclusive of p on one axis.
            const QPoint step(p.x() > a.x()   ? 1
                              : p.x() < a.x() ? -1
                                              : 0,
                              p.y() > a.y()   ? 1
                              : p.y() < a.y() ? -1
                                              : 0);
            const QPoint last = p - step;
            painter.fillRect(QRect(QPoint(std::min(a.x(), last.x()), std::min(a.y(), last.y())),
                                   QPoint(std::max(a.x(), last.x()), std::max(a.y(), last.y()))),
                             color);
        }
        prev = &p;
    }
}

// The system's Rectangle: a 1-pixel outline inside `r`, filled with `fill`.
inline void DrawFramedRect(QPainter &painter, const QRect &r, const QColor &pen, const QColor &fill)
{
    if (r.isEmpty())
        return;
    painter.fillRect(r, fill);
    DrawPolyline(painter, pen,
                 {r.topLeft(), QPoint(r.right(), r.top()), r.bottomRight(),
                  QPoint(r.left(), r.bottom()), r.topLeft()});
}
