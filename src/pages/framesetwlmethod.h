// The TFrameSetWlMethod wizard step.
#pragma once

#include "pages/framebase.h"

class TFrameSetWlMethod : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameSetWlMethod(QWidget *parent = nullptr);
    void InitPage() override;
};
