/*
 * Switches the shown picture between state slots. SetImageIndex copies the picture either from an
 * owner's picture control held in a slot or from an image list, and the enter, leave, press,
 * release and enabled-change handlers choose the index. Slot 1 shows on mouse-over, while a
 * push-button style is pressed and for a selected tab; slot 3 shows while disabled. Pressing a tab
 * button returns the other tabs of its group to slot 0.
 */
#include "kximage.h"

#include "ui/formres.h"
#include "ui/widgetutility.h"

#include <QEvent>
#include <QMouseEvent>

TKxImage::TKxImage(QWidget *parent) : TImage(parent) {}

void TKxImage::SetImageList(TImageList *list)
{
    m_imageList = list;
    // Changing the list resets the control to state 0 and loads that picture at once.
    SetImageIndex(0);
}

TImage *TKxImage::GetImage(int n) const
{
    // The QPointer slots read as null once the referenced control has been destroyed.
    return n >= 0 && n < SlotCount ? m_slots[n].data() : nullptr;
}

void TKxImage::SetImage(int n, TImage *control)
{
    if (n >= 0 && n < SlotCount)
        m_slots[n] = control;
}

// Slot 0's picture is copied at once, so the control shows something before Loaded runs.
void TKxImage::SetImage0(TImage *control)
{
    m_slots[0] = control;
    if (control != nullptr)
        SetPicture(control->Picture());
    SetImageIndex(0);
}

void TKxImage::SetImageIndex(int n)
{
    if (m_source == ksrcImage) {
        // An empty slot (or one out of range) keeps the picture shown.
        const TImage *slot = GetImage(n);
        if (slot == nullptr)
            return;
        m_imageIndex = n;
        SetPicture(slot->Picture());
        return;
    }
    // Without a list nothing changes, not even the stored index.
    if (m_imageList == nullptr)
        return;
    m_imageIndex = n;
    SetPicture(m_imageList->Image(n));
}

void TKxImage::Loaded()
{
    if (m_source != ksrcImage)
        return;
    if (const TImage *slot = GetImage(m_imageIndex))
        SetPicture(slot->Picture());
}

void TKxImage::changeEvent(QEvent *event)
{
    TImage::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    // Re-enabling goes back to the hover picture when the mouse is still inside and the effect is
    // on, else to the normal one.
    if (isEnabled())
        SetImageIndex(m_mouseOverEffect && m_mouseInside ? 1 : 0);
    else
        SetImageIndex(3);
}

void TKxImage::enterEvent(QEnterEvent *event)
{
    TImage::enterEvent(event);
    m_mouseInside = true;
    // A disabled control keeps its disabled picture and fires no callbacks, but m_mouseInside is
    // still tracked for when it is enabled again.
    if (!isEnabled())
        return;
    if (m_mouseOverEffect)
        SetImageIndex(1);
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TKxImage::leaveEvent(QEvent *event)
{
    TImage::leaveEvent(event);
    m_mouseInside = false;
    if (!isEnabled())
        return;
    if (m_mouseOverEffect)
        SetImageIndex(0);
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TKxImage::mousePressEvent(QMouseEvent *event)
{
    TImage::mousePressEvent(event);
    // The push-button style shows slot 1 only while held; the tab style keeps it until another tab
    // of the group is pressed.
    if (m_style == ksPushButton)
        SetImageIndex(1);
    else if (m_style == ksTabButton)
        selectTab();
}

void TKxImage::mouseReleaseEvent(QMouseEvent *event)
{
    TImage::mouseReleaseEvent(event);
    if (m_style == ksPushButton)
        SetImageIndex(0);
}

void TKxImage::selectTab()
{
    SetImageIndex(1);
    // The group is made of the components OwnedComponents returns for the grandparent that are tab
    // buttons with the same Tag; all others are left alone.
    const QWidget *parent = parentWidget();
    const QWidget *group = parent != nullptr ? parent->parentWidget() : nullptr;
    if (group == nullptr)
        return;
    for (QObject *component : OwnedComponents(group)) {
        auto *other = qobject_cast<TKxImage *>(component);
        if (other != nullptr && other != this && other->m_style == ksTabButton &&
            other->m_tag == m_tag)
            other->SetImageIndex(0);
    }
}
