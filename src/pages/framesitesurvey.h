// The site survey step (AP-client mode): lists the networks the device
// hears and continues with a profile for the chosen one, with WPS, or with
// manual entry.
#pragma once

#include "pages/surveylist.h"

class TFrameSiteSurvey : public TSurveyFrameBase {
    Q_OBJECT
public:
    explicit TFrameSiteSurvey(QWidget *parent = nullptr);

    void InitPage() override;
    void ClosePage() override;
    bool EnterPage(TFrameBase *prevPage, int direction, LPARAM arg) override;

    // The network offered in demonstration mode.
    static SurveyEntry TestEntry();

    TTrifaceBtn *BtnWPS = nullptr;
    TTrifaceBtn *BtnManual = nullptr;

protected:
    void CopyEntries(std::vector<SurveyEntry> &entries) const override;
    void SurveyShown() override;
    void BtnRefreshClick() override;

private:
    void BtnNextClick();
    void BtnWPSClick();
    void BtnManualClick();
    // Stores the chosen network in g_Var.SurveyChoice; false when none.
    bool TakeChoice();
};
