// The licence agreement the user must accept before the wizard goes on.
#pragma once

#include "pages/framebase.h"

class QCheckBox;
class QGroupBox;
class QTextEdit;

class TFrameLicense : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameLicense(QWidget *parent = nullptr);
    void InitPage() override;
    bool EnterPage(TFrameBase *prevPage, int direction, LPARAM arg) override;
    void AfterEnterPage(TFrameBase *prevPage, int direction, LPARAM arg) override;
    bool LeavePage(TFrameBase *nextPage, int direction, LPARAM arg) override;

    // Loads a licence file: rich text when it is RTF, plain text otherwise.
    void LoadLicense(const QString &path);

    QGroupBox *GBoxLicense = nullptr;
    QTextEdit *REdtLicense = nullptr;
    QCheckBox *ChkAccept = nullptr;

private:
    void updateNext();

    bool m_licenseShown = false;
};
