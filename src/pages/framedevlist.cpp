#include "framedevlist.h"

#include "controls/trifacebtn.h"

TFrameDevList::TFrameDevList(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    CreateStandardButtons(QStringLiteral("Exit"), QStringLiteral("Back"),
                          QStringLiteral("Configure"));
    BtnNext->setObjectName(QStringLiteral("BtnCfg"));
}

void TFrameDevList::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnNext);
    TFrameBase::InitPage();
}
