// A skinned push button whose faces come side by side in one strip picture.
#pragma once

#include "controls/colorbtn.h"

#include <QImage>
#include <cstdint>

class TBitmapBtn : public TColorBtn {
    Q_OBJECT
public:
    explicit TBitmapBtn(QWidget *parent = nullptr);
    ~TBitmapBtn() override;

    // Strip of NumFaces faces of equal width: one face [all states], two
    // [normal and disabled, pressed], three [normal, pressed, disabled].
    const QImage &Faces() const { return m_faces; }
    void SetFaces(const QImage &faces);
    int NumFaces() const { return m_numFaces; }
    void SetNumFace(int count);
    bool FocusRect() const { return m_focusRect; }
    void SetFocusRect(bool on);
    bool AutoShape() const { return m_autoShape; }
    void SetAutoShape(bool on);
    QColor TransColor() const { return m_transColor; }
    void SetTransColor(const QColor &color);
    int16_t TransTolerance() const { return m_transTolerance; }
    void SetTransTolerance(int16_t tolerance);

    virtual void SetBounds(int left, int top, int width, int height);

protected:
    virtual void DoShapeButton();
    virtual void DoRedrawButton();
    virtual QImage DoCreateDIBSection();

    void DoDrawButtonFace(QPainter &canvas, TOwnerDrawState state) override;
    void DoDrawButtonText(QPainter &canvas, TOwnerDrawState state) override;

    void resizeEvent(QResizeEvent *event) override;

private:
    QSize faceSize() const;
    void reshape();

    QImage m_faces;
    int m_numFaces = 2;
    bool m_focusRect = true;
    bool m_autoShape = false;
    QColor m_transColor;
    int16_t m_transTolerance = 0;
};
