// The launcher: the program's main window, a menu over a full-window picture
// that opens the wizard, the user guide, the quick installation guide and the
// registration page. It also relays the pages' and the engine's messages to
// the wizard window.
#pragma once

#include "platform/messages.h"

#include <QWidget>
#include <functional>
#include <memory>

class TFormMain;
class TImage;
class TKxImage;
class TTimer;
class TTrifaceBtn;

class TFormAutorun : public QWidget, public IMessageHandler {
    Q_OBJECT
public:
    explicit TFormAutorun(QWidget *parent = nullptr);
    ~TFormAutorun() override;

    void WndProc(TMessage &msg) override;

    void BtnSetupWizardClick();
    void BtnUGClick();
    void BtnUG_UGClick();
    void BtnUG_QIGClick();
    void BtnProductRegClick();
    void BtnExitClick();
    void TimerInstAcrobatTimer();

    bool SubMenuOpen() const { return m_subMenuOpen; }
    // Decodes the hover faces and the sub-menu's pictures (once).
    void LoadHiddenPictures();
    int InstallerTicks() const { return m_installerTicks; }

    TImage *ImgBG;
    TTrifaceBtn *BtnSetupWizard;
    TTrifaceBtn *BtnUG;
    TKxImage *BtnUG_UG;
    TKxImage *BtnUG_QIG;
    TTrifaceBtn *BtnProductReg;
    TTrifaceBtn *BtnExit;
    TTimer *TimerInstAcrobat;

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    TTrifaceBtn *menuButton(const char *name, const QRect &rect, const char *normal,
                            const char *over);
    TKxImage *subItem(const char *name, const QRect &rect, const char *normal, const char *over);
    bool installerOpen() const;

    std::unique_ptr<TFormMain> m_wizard; // when this window made it
    bool m_subMenuOpen = false;
    int m_installerTicks = 0;
    qint64 m_installerProcess = 0;
    QList<TImage *> m_slotPictures;                // state pictures of the sub-items
    QList<std::function<void()>> m_hiddenPictures; // not on the first frame
};

extern TFormAutorun *FormAutorun;
