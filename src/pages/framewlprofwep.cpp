#include "framewlprofwep.h"

#include "controls/trifacebtn.h"

TFrameWlProfWEP::TFrameWlProfWEP(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    CreateStandardButtons();
}

void TFrameWlProfWEP::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnNext);
    TFrameBase::InitPage();
}
