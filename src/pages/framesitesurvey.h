// The TFrameSiteSurvey wizard step.
#pragma once

#include "pages/framebase.h"

class TFrameSiteSurvey : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameSiteSurvey(QWidget *parent = nullptr);
    void InitPage() override;
};
