// The plain picture control: paints its picture at the top-left corner,
// unscaled, and leaves the rest to the parent's background.
#pragma once

#include <QImage>
#include <QWidget>

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget *parent = nullptr);

    const QImage &Picture() const { return m_picture; }
    // Keeps a copy; the caller's image is not followed.
    void SetPicture(const QImage &picture);

signals:
    // Left button pressed and released over the control.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
    bool m_pressed = false;
};
