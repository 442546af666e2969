// The TFrameDevList wizard step.
#pragma once

#include "pages/framebase.h"

class TFrameDevList : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameDevList(QWidget *parent = nullptr);
    void InitPage() override;
};
