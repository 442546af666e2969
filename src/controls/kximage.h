// The image button of the launcher: a picture control that switches between
// up to eight state pictures on mouse-over, press, tab selection and disabling.
#pragma once

#include "controls/image.h"

#include <QPointer>
#include <functional>

class TImageList;

enum TKxImageSource { ksrcImageList = 0, ksrcImage = 1 };
enum TKxImageStyle { ksButton = 0, ksPushButton = 1, ksTabButton = 2 };

class TKxImage : public TImage {
    Q_OBJECT
public:
    // States: 0 normal, 1 mouse over / pressed / selected tab, 3 disabled.
    static constexpr int SlotCount = 8;

    explicit TKxImage(QWidget *parent = nullptr);

    TKxImageSource ImageSource() const { return m_source; }
    void SetImageSource(TKxImageSource source) { m_source = source; }
    // Not owned; must outlive the control or be cleared first.
    TImageList *ImageList() const { return m_imageList; }
    void SetImageList(TImageList *list);
    // Slot n refers to a picture control of the owner (not copied until shown).
    TImage *GetImage(int n) const;
    void SetImage(int n, TImage *control);
    void SetImage0(TImage *control);
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int n);
    TKxImageStyle ImageStyle() const { return m_style; }
    void SetImageStyle(TKxImageStyle style) { m_style = style; }
    bool MouseOverEffect() const { return m_mouseOverEffect; }
    void SetMouseOverEffect(bool on) { m_mouseOverEffect = on; }
    // Tab buttons with equal Tag under one grandparent form a group.
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    bool MouseInside() const { return m_mouseInside; }

    // Shows the picture of the current slot once the owner has set the
    // properties up.
    void Loaded();

    std::function<void(TKxImage *sender)> OnMouseEnter;
    std::function<void(TKxImage *sender)> OnMouseLeave;

protected:
    void changeEvent(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void selectTab();

    TKxImageSource m_source = ksrcImageList;
    TImageList *m_imageList = nullptr;
    QPointer<TImage> m_slots[SlotCount];
    int m_imageIndex = 0;
    TKxImageStyle m_style = ksButton;
    bool m_mouseOverEffect = false;
    int m_tag = 0;
    bool m_mouseInside = false;
};
