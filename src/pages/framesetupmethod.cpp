#include "framesetupmethod.h"

#include "controls/trifacebtn.h"

#include <QGroupBox>
#include <QRadioButton>

TFrameSetupMethod::TFrameSetupMethod(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    QGroupBox *box =
        CreateGroupBox(QStringLiteral("GBoxSetupMethod"), QString(), QRect(20, 8, 560, 272));
    RBtnSetIPDHCP = CreateRadio(box, QStringLiteral("RBtnSetIPDHCP"),
                                QStringLiteral("\u2018Dynamic IP Address\u2019 Configuration"),
                                QRect(20, 90, 400, 20));
    RBtnSetIP = CreateRadio(box, QStringLiteral("RBtnSetIP"),
                            QStringLiteral("\u2018Static IP Address\u2019 Configuration"),
                            QRect(20, 160, 400, 20));
    RBtnSetIPDHCP->setChecked(true);
    CreateStandardButtons();
}

void TFrameSetupMethod::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnNext);
    TFrameBase::InitPage();
}

bool TFrameSetupMethod::StaticIPChosen() const
{
    return RBtnSetIP->isChecked();
}
