// The TFramePassword wizard step.
#pragma once

#include "pages/framebase.h"

class TFramePassword : public TFrameBase {
    Q_OBJECT
public:
    explicit TFramePassword(QWidget *parent = nullptr);
    void InitPage() override;
};
