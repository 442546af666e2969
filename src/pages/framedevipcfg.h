// The TFrameDevIPCfg wizard step.
#pragma once

#include "pages/framebase.h"

class TFrameDevIPCfg : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameDevIPCfg(QWidget *parent = nullptr);
    void InitPage() override;
};
