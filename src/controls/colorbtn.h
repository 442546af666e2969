// The owner-drawn push button that every skinned button builds on: face,
// glyph and caption are drawn by virtual steps that derived buttons replace.
#pragma once

#include <QColor>
#include <QFlags>
#include <QPushButton>

class TImageList;

// State of one drawing pass.
enum TOwnerDrawFlag {
    odsPressed = 0x1,
    odsDisabled = 0x2,
    odsFocused = 0x4,
    odsDefault = 0x8,
};
Q_DECLARE_FLAGS(TOwnerDrawState, TOwnerDrawFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOwnerDrawState)

class TColorBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TColorBtn(QWidget *parent = nullptr);
    ~TColorBtn() override;

    // Shadow: pressed frame, inner bottom-right line, disabled caption.
    QColor ColorLo() const { return m_colorLo; }
    void SetColorLo(const QColor &color);
    // Highlight: top-left frame, embossed offset of a disabled caption.
    QColor ColorHi() const { return m_colorHi; }
    void SetColorHi(const QColor &color);
    // Face fill.
    QColor Color() const;
    void SetColor(const QColor &color);
    // Glyph source; not owned, must outlive the button or be cleared first.
    TImageList *Glyphs() const { return m_glyphs; }
    void SetGlyphs(TImageList *glyphs);
    int GlyphIndex() const { return m_glyphIndex; }
    void SetGlyphIndex(int index);
    // The default-button look (a frame around the face).
    bool DefaultStyle() const { return m_defaultStyle; }
    void SetButtonStyle(bool isDefault);

    // The state the next paint will draw with.
    TOwnerDrawState DrawState() const;
    // One drawing pass: face, glyph, caption.
    void DrawButton(QPainter &canvas, TOwnerDrawState state);

protected:
    virtual void DoDrawButtonFace(QPainter &canvas, TOwnerDrawState state);
    virtual void DoDrawButtonText(QPainter &canvas, TOwnerDrawState state);
    virtual void DoDrawButtonGlyph(QPainter &canvas, TOwnerDrawState state);

    // Text drawing shared with the skinned buttons: the caption centred on one
    // line in `rect`, in the current pen colour.
    void DrawCaption(QPainter &canvas, const QRect &rect);
    // The caption rectangle: the client area, right of the glyph if one shows.
    QRect CaptionRect() const;
    bool HasGlyph() const;
    // The dotted focus rectangle, inset by 4 pixels.
    void DrawFocus(QPainter &canvas);

    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QColor m_colorLo;
    QColor m_colorHi;
    TImageList *m_glyphs = nullptr;
    int m_glyphIndex = 0;
    bool m_defaultStyle = false;
};
