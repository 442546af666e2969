#include "framesitesurvey.h"

#include "controls/trifacebtn.h"

TFrameSiteSurvey::TFrameSiteSurvey(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    CreateStandardButtons(QStringLiteral("Exit"), QStringLiteral("Back"),
                          QStringLiteral("Connect"));
}

void TFrameSiteSurvey::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnNext);
    TFrameBase::InitPage();
}
