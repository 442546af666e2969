// The white frame the pages gather their controls in. A caption sits on the
// frame's top line, inset from its left end, with the line broken around it;
// without a caption the frame starts at the top edge.
#pragma once

#include <QGroupBox>

class TGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TGroupBox(const QString &title, QWidget *parent = nullptr);

    // The frame's outline, and where the caption breaks it (empty without one).
    QRect FrameRect() const;
    QRect CaptionRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
