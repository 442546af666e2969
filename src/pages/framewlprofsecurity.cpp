#include "framewlprofsecurity.h"

#include "controls/trifacebtn.h"

TFrameWlProfSecurity::TFrameWlProfSecurity(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    CreateStandardButtons();
}

void TFrameWlProfSecurity::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnNext);
    TFrameBase::InitPage();
}
