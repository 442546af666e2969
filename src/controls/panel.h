// Panels: a framed area with a centred caption, and its paint-it-yourself kin.
#pragma once

#include <QColor>
#include <QFrame>
#include <QString>
#include <functional>

enum TPanelBevel { bvNone, bvLowered, bvRaised };

// The profile loaders know this class by name and set its "text" property.
class TPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit TPanel(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // Background fill; an invalid colour paints the palette's window colour.
    QColor Color() const { return m_color; }
    void SetColor(const QColor &color);
    TPanelBevel BevelOuter() const { return m_bevel; }
    void SetBevelOuter(TPanelBevel bevel);

protected:
    void paintEvent(QPaintEvent *event) override;
    // The ordinary look: background, bevel, caption.
    virtual void Paint(QPainter &painter);

private:
    QString m_text;
    QColor m_color;
    TPanelBevel m_bevel = bvRaised;
};

// A panel whose owner paints it: OnPaint replaces the ordinary look and may
// draw on Canvas() while it runs.
class TPaintPanel : public TPanel {
    Q_OBJECT
public:
    explicit TPaintPanel(QWidget *parent = nullptr);

    std::function<void(TPaintPanel *sender)> OnPaint;
    // The painter of the paint in progress; null outside OnPaint.
    QPainter *Canvas() const { return m_canvas; }

protected:
    void Paint(QPainter &painter) override;

private:
    QPainter *m_canvas = nullptr;
};
