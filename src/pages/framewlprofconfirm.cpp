#include "framewlprofconfirm.h"

#include "controls/trifacebtn.h"

TFrameWlProfConfirm::TFrameWlProfConfirm(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    CreateStandardButtons();
}

void TFrameWlProfConfirm::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnNext);
    TFrameBase::InitPage();
}
