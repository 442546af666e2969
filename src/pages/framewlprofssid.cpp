#include "framewlprofssid.h"

#include "controls/trifacebtn.h"

TFrameWlProfSSID::TFrameWlProfSSID(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    CreateStandardButtons();
}

void TFrameWlProfSSID::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnNext);
    TFrameBase::InitPage();
}
