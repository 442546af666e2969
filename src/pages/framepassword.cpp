#include "framepassword.h"

#include "controls/trifacebtn.h"

TFramePassword::TFramePassword(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    CreateStandardButtons(QStringLiteral("Exit"), QStringLiteral("Back"), QStringLiteral("Login"));
    BtnNext->setObjectName(QStringLiteral("BtnLogin"));
}

void TFramePassword::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnNext);
    TFrameBase::InitPage();
}
