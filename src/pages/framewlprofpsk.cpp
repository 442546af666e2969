#include "framewlprofpsk.h"

#include "controls/trifacebtn.h"

TFrameWlProfPSK::TFrameWlProfPSK(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    CreateStandardButtons();
}

void TFrameWlProfPSK::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnNext);
    TFrameBase::InitPage();
}
