// The two picture pages that show how to connect the device.
#pragma once

#include "pages/framebase.h"

// Shared behaviour: show a skin picture and pass on when the profile skips
// the tutorial.
class TFrameTutorialBase : public TFrameBase {
    Q_OBJECT
public:
    TFrameTutorialBase(QWidget *parent, const QString &pictureName, const QRect &pictureRect);
    void InitPage() override;
    bool EnterPage(TFrameBase *prevPage, int direction, LPARAM arg) override;

protected:
    TImage *m_picture;
    QString m_pictureName;
};

class TFrameTutorial : public TFrameTutorialBase {
    Q_OBJECT
public:
    explicit TFrameTutorial(QWidget *parent = nullptr);
    TImage *ImgTutorial;
};

class TFrameTutorial2 : public TFrameTutorialBase {
    Q_OBJECT
public:
    explicit TFrameTutorial2(QWidget *parent = nullptr);
    TImage *ImgTutorial2;
};
