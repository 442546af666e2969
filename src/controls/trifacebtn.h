// The skinned push button: painted from up to four face pictures, optionally
// shaped to the opaque pixels of its normal face.
#pragma once

#include "controls/colorbtn.h"

#include <QImage>
#include <cstdint>

class TTrifaceBtn : public TColorBtn {
    Q_OBJECT
public:
    explicit TTrifaceBtn(QWidget *parent = nullptr);
    ~TTrifaceBtn() override;

    // Faces are copied; the caller keeps its own pictures.
    const QImage &Face() const { return m_face; }
    void SetFace(const QImage &face);
    const QImage &FaceOver() const { return m_faceOver; }
    void SetFaceOver(const QImage &face);
    const QImage &FaceDown() const { return m_faceDown; }
    void SetFaceDown(const QImage &face);
    const QImage &FaceDisable() const { return m_faceDisable; }
    void SetFaceDisable(const QImage &face);

    // Corner marks for focus; never on together with AutoShape.
    bool FocusRect() const { return m_focusRect; }
    void SetFocusRect(bool on);
    // Size to Face and clip to its opaque pixels.
    bool AutoShape() const { return m_autoShape; }
    void SetAutoShape(bool on);
    QColor TransColor() const { return m_transColor; }
    void SetTransColor(const QColor &color);
    int16_t TransTolerance() const { return m_transTolerance; }
    void SetTransTolerance(int16_t tolerance);
    // While hovered, draw face and caption one pixel up and left.
    bool ShiftOnOver() const { return m_shiftOnOver; }
    void SetShiftOnOver(bool on);

    bool MouseInside() const { return m_mouseInside; }

    // With AutoShape on, the size is the face's whatever is asked.
    virtual void SetBounds(int left, int top, int width, int height);

protected:
    // Applies or removes the shape; throws EGraphicError when shaping fails.
    virtual void DoShapeButton();
    virtual void DoRedrawButton();
    // The normal face as a 24-bit picture; throws when it cannot be made.
    virtual QImage DoCreateDIBSection();
    // Moves `picture` one pixel up and left inside the button's shape.
    virtual void DrawShiftFace(QImage &picture);

    void DoDrawButtonFace(QPainter &canvas, TOwnerDrawState state) override;
    void DoDrawButtonText(QPainter &canvas, TOwnerDrawState state) override;

    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    const QImage *chooseFace(TOwnerDrawState state, QImage &work);
    void setMouseInside(bool inside);
    void reshape();

    QImage m_face;
    QImage m_faceOver;
    QImage m_faceDown;
    QImage m_faceDisable;
    bool m_focusRect = true;
    bool m_autoShape = false;
    QColor m_transColor;
    int16_t m_transTolerance = 0;
    bool m_shiftOnOver = false;
    bool m_mouseInside = false;
};
