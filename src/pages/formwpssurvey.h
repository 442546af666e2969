// The "WPS AP site survey" dialog that the WPS page opens: a survey of the
// access points offering WPS, returning the SSID of the one chosen.
#pragma once

#include "pages/surveylist.h"

#include <QDialog>

class TFrameWPSSiteSurvey : public TSurveyFrameBase {
    Q_OBJECT
public:
    explicit TFrameWPSSiteSurvey(QWidget *parent = nullptr);
    ~TFrameWPSSiteSurvey() override;

    void InitPage() override;
    // The SSID of the selected row; empty when none is selected.
    QString SelectedSSID() const;

    void BtnRefreshClick() override;
    // The dialog's own buttons take the same faces.
    using TFrameBase::SkinButton;

protected:
    void CopyEntries(std::vector<SurveyEntry> &entries) const override;
};

class TFormWPSSurvey : public QDialog {
    Q_OBJECT
public:
    explicit TFormWPSSurvey(QWidget *parent = nullptr);

    // Shows the dialog modally centred over `over` (a survey starts at
    // once); 1 Select, 2 Cancel or closed.
    int ShowCentered(QWidget *over);

    TFrameWPSSiteSurvey *FrameWPSSiteSurvey1 = nullptr;
    TTrifaceBtn *BtnSelect = nullptr;
    TTrifaceBtn *BtnCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    bool m_shown = false;
};
