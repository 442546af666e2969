// Small helpers of the skin and control tests.
#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QWidget>

inline QImage SolidImage(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The pointer entering or leaving `w`, as the window system reports it.
inline void SendHover(QWidget &w, bool inside)
{
    if (inside) {
        QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(&w, &e);
    } else {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(&w, &e);
    }
}
