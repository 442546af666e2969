#include "framewpsmethod.h"

#include "controls/trifacebtn.h"

TFrameWPSMethod::TFrameWPSMethod(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    CreateStandardButtons(QStringLiteral("Exit"), QStringLiteral("Back"),
                          QStringLiteral("Connect"));
}

void TFrameWPSMethod::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnNext);
    TFrameBase::InitPage();
}
