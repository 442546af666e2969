// The wizard window: holds every page, shows one at a time and owns the whole
// step order. Pages only ask for next, back or exit.
#pragma once

#include "platform/messages.h"

#include <QDialog>

class QLabel;
class TImage;
class TFrameBase;
class TFrameDevList;
class TFrameLicense;
class TFrameTutorial;
class TFramePassword;
class TFrameSetupMethod;
class TFrameDevIPCfg;
class TFrameWlProfile;
class TFrameSetWlMethod;
class TFrameWPSMethod;
class TFrameSuccess;
class TFrameWlModeSel;
class TFrameSiteSurvey;
class TFrameTutorial2;

constexpr int MR_EXIT = 1; // the user chose to exit: the program ends
constexpr int MR_BACK = 2; // the user stepped back out of the wizard

class TFormMain : public QDialog, public IMessageHandler {
    Q_OBJECT
public:
    explicit TFormMain(QWidget *parent = nullptr);
    ~TFormMain() override;

    // The switch between pages; false when a page refused.
    bool ShowPage(TFrameBase *target, int direction, LPARAM arg);
    void GoNext(LPARAM arg);
    void GoBack(LPARAM arg);

    void WndProc(TMessage &msg) override;

    TFrameBase *CurrentPage = nullptr;

    TImage *ImgBG;
    QLabel *LbTitle;
    TFrameDevList *FrameDevList1;
    TFrameLicense *FrameLicense1;
    TFrameTutorial *FrameTutorial1;
    TFramePassword *FramePassword1;
    TFrameSetupMethod *FrameSetupMethod1;
    TFrameDevIPCfg *FrameDevIPCfg1;
    TFrameWlProfile *FrameWlProfile1;
    TFrameSetWlMethod *FrameSetWlMethod1;
    TFrameWPSMethod *FrameWPSMethod1;
    TFrameSuccess *FrameSuccess1;
    TFrameWlModeSel *FrameWlModeSel1;
    TFrameSiteSurvey *FrameSiteSurvey1;
    TFrameTutorial2 *FrameTutorial21;

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<TFrameBase *> pages() const;
    void ExitRequest();
    // IP step settled: wireless settings are next.
    void SettleIPStep();
    TFrameBase *WirelessStart() const;
    bool StaticIPChosen() const;
};

// The program's wizard window.
extern TFormMain *FormMain;
