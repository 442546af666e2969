#include "framewlmodesel.h"

#include "controls/trifacebtn.h"

TFrameWlModeSel::TFrameWlModeSel(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    CreateStandardButtons(QStringLiteral("Exit"), QStringLiteral("Back"), QStringLiteral("Next"));
}

void TFrameWlModeSel::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnNext);
    TFrameBase::InitPage();
}
