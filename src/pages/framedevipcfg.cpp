#include "framedevipcfg.h"

#include "controls/trifacebtn.h"

TFrameDevIPCfg::TFrameDevIPCfg(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    CreateStandardButtons(QStringLiteral("Exit"), QStringLiteral("Back"),
                          QStringLiteral("Configure"));
}

void TFrameDevIPCfg::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnNext);
    TFrameBase::InitPage();
}
