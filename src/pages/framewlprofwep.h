// The TFrameWlProfWEP sub-page of the wireless profile chain.
#pragma once

#include "pages/framebase.h"

class TFrameWlProfWEP : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameWlProfWEP(QWidget *parent = nullptr);
    void InitPage() override;
};
