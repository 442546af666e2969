// The TFrameWlProfPSK sub-page of the wireless profile chain.
#pragma once

#include "pages/framebase.h"

class TFrameWlProfPSK : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameWlProfPSK(QWidget *parent = nullptr);
    void InitPage() override;
};
