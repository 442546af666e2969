// The two pictures of the wireless mode page, drawn in code: an access point
// serving wireless clients, and an AP client giving a wired device its
// wireless link to an access point.
#pragma once

#include <QImage>

constexpr int MODE_ART_W = 132;
constexpr int MODE_ART_H = 84;

QImage AccessPointArt();
QImage APClientArt();
