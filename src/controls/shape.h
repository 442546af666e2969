// Window shapes from pictures: the opaque pixels of a face become the region
// of its button.
#pragma once

#include <QColor>
#include <QImage>
#include <QRegion>
#include <cstdint>
#include <functional>
#include <stdexcept>

class QWidget;

// A drawing or shaping step that failed.
class EGraphicError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Transparent when the colour distance to `trans` is at most `tolerance`;
// a negative tolerance makes every pixel opaque.
bool IsTransparentPixel(QRgb pixel, QRgb trans, int tolerance);

// The region of the opaque pixels of `image`: one rectangle per horizontal
// run, handed to QRegion in batches of at most 1000 and united. Empty when
// every pixel is transparent. Throws EGraphicError("!hBatchRgn") when a batch
// fails.
QRegion RegionFromImage(const QImage &image, QRgb trans, int tolerance);

// `source` of `face` copied into a 24-bit surface; throws
// EGraphicError("Failed to create DIB section.") when it cannot be made.
QImage CreateDIBSection(const QImage &face, const QRect &source);

// Gives `widget` the shape of the opaque pixels of `surface`. Throws
// EGraphicError with "Failed to create region." or "Failed to set window
// region."; the widget keeps its old mask then.
void ShapeWidget(QWidget *widget, const QImage &surface, const QColor &trans, int tolerance);

// Runs a shaping step; a failure goes to the debug log under `owner` and
// leaves the previous mask, so a bad face never stops the window setting it.
void ReshapeLogged(const char *owner, const QWidget *widget, const std::function<void()> &shape);

// Repaints the widget's rectangle of its parent, children included, so the
// parent's background shows correctly around a shaped control.
void RedrawInParent(QWidget *widget);
