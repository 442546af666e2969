// The wireless profile container: one wizard page that walks its own chain of
// sub-pages (SSID, wireless mode, security, WEP or pre-shared key, then the
// confirmation) with the same page contract the host uses.
#pragma once

#include "pages/framebase.h"

class TFrameWlProfSSID;
class TFrameWlProfSecurity;
class TFrameWlProfWEP;
class TFrameWlProfPSK;
class TFrameWlProfConfirm;
class TFrameWlProfWlMode;

class TFrameWlProfile : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameWlProfile(QWidget *parent = nullptr);

    void InitPage() override;
    void ClosePage() override;
    void AfterEnterPage(TFrameBase *prevPage, int direction, LPARAM arg) override;
    void WndProc(TMessage &msg) override;

    // True when the host may leave the container in that direction; false
    // when it moved inside or a sub-page refused.
    bool StepSubPage(bool forward);
    bool ShowSubPage(TFrameBase *page, int direction);

    TFrameBase *CurrentSubPage = nullptr;
    TFrameWlProfSSID *FrameWlProfSSID1;
    TFrameWlProfSecurity *FrameWlProfSecurity1;
    TFrameWlProfWEP *FrameWlProfWEP1;
    TFrameWlProfPSK *FrameWlProfPSK1;
    TFrameWlProfConfirm *FrameWlProfConfirm1;
    TFrameWlProfWlMode *FrameWlProfWlMode1;

private:
    QList<TFrameBase *> subPages() const;
};
