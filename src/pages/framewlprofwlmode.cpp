#include "framewlprofwlmode.h"

#include "controls/trifacebtn.h"

TFrameWlProfWlMode::TFrameWlProfWlMode(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    CreateStandardButtons();
}

void TFrameWlProfWlMode::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnNext);
    TFrameBase::InitPage();
}
