// The pictures of the skin, one function each.
#pragma once

#include <QImage>
#include <QString>

namespace art {

QImage MainBackground();     // ImgBGMain 600 x 450
QImage FrameBackground();    // ImgFrameBG 600 x 323
QImage ProgressBackground(); // ImgBGProgress 190 x 50
QImage AutorunBackground();  // ImgBGAutorun 600 x 450

enum class FaceState { Normal, Hover, Pressed };
QImage PageButton(FaceState state); // ImgBtnN/H/D 85 x 21

enum class MenuIcon { Wizard, Guide, Register, Exit };
QImage MenuButton(const QString &caption, MenuIcon icon, int height, bool hot);
QImage SubItem(const QString &caption, bool hot); // 198 x 21

QImage Tutorial1(); // 516 x 270
QImage Tutorial2(); // 552 x 240

QImage TypeIcons(); // 9 icons of 16 x 16 side by side
QImage Arrow(bool up);
QImage AppIcon(); // 128 x 128, the program's icon

} // namespace art

// Drawings shared by the launcher background and the tutorials.
class QPainter;
class QRectF;
namespace art {
// The access point: `front` is its front face; antennas and top rise above it.
void DrawAccessPoint(QPainter &p, const QRectF &front, bool ledsOn);
} // namespace art
