// The TFrameWPSMethod wizard step.
#pragma once

#include "pages/framebase.h"

class TFrameWPSMethod : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameWPSMethod(QWidget *parent = nullptr);
    void InitPage() override;
};
