// A label that shortens a caption too long for it with an ellipsis: at the
// end, at the last word that fits, or in the middle of a path.
#pragma once

#include <QLabel>

class TEllipsisLabel : public QLabel {
    Q_OBJECT
public:
    explicit TEllipsisLabel(QWidget *parent = nullptr);

    bool EllipsisEnd() const { return m_end; }
    void SetEllipsisEnd(bool on);
    bool EllipsisWord() const { return m_word; }
    void SetEllipsisWord(bool on);
    bool EllipsisPath() const { return m_path; }
    void SetEllipsisPath(bool on);

    // The caption as it is drawn in `width` pixels.
    QString ShownText(int width) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_end = false;
    bool m_word = false;
    bool m_path = false;
};
