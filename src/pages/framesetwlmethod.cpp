#include "framesetwlmethod.h"

#include "controls/trifacebtn.h"

TFrameSetWlMethod::TFrameSetWlMethod(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    CreateStandardButtons(QStringLiteral("Exit"), QStringLiteral("Back"), QStringLiteral("Next"));
}

void TFrameSetWlMethod::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnNext);
    TFrameBase::InitPage();
}
