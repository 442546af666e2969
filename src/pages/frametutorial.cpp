/*
 * Two picture pages share TFrameTutorialBase. The base creates the image, loads the named skin
 * picture in InitPage, and passes straight on in the direction of travel when the profile's
 * SkipTutorial setting is true. Each subclass only picks the picture name and position.
 */
#include "frametutorial.h"

#include "controls/image.h"
#include "controls/trifacebtn.h"
#include "core/globalvar.h"
#include "ui/formres.h"

TFrameTutorialBase::TFrameTutorialBase(QWidget *parent, const QString &pictureName,
                                       const QRect &pictureRect)
    : TFrameBase(parent), m_pictureName(pictureName)
{
    CreateBackground();
    m_picture = new TImage(this);
    m_picture->setObjectName(pictureName);
    m_picture->setGeometry(pictureRect);
    CreateStandardButtons();
}

void TFrameTutorialBase::InitPage()
{
    SkinBackground();
    if (FormRes)
        m_picture->SetPicture(FormRes->Picture(m_pictureName));
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnNext);
    TFrameBase::InitPage();
}

bool TFrameTutorialBase::EnterPage(TFrameBase *prevPage, int direction, LPARAM arg)
{
    if (g_Var.ReadBool(QStringLiteral("Setting"), QStringLiteral("SkipTutorial"), false))
        Navigate(direction == DIR_BACKWARD ? NAV_BACK : NAV_NEXT);
    return TFrameBase::EnterPage(prevPage, direction, arg);
}

TFrameTutorial::TFrameTutorial(QWidget *parent)
    : TFrameTutorialBase(parent, QStringLiteral("ImgTutorial"), QRect(42, 12, 516, 270))
{
    ImgTutorial = m_picture;
}

TFrameTutorial2::TFrameTutorial2(QWidget *parent)
    : TFrameTutorialBase(parent, QStringLiteral("ImgTutorial2"), QRect(24, 24, 552, 240))
{
    ImgTutorial2 = m_picture;
}
