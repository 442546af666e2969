// The TFrameWlProfWlMode sub-page of the wireless profile chain.
#pragma once

#include "pages/framebase.h"

class TFrameWlProfWlMode : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameWlProfWlMode(QWidget *parent = nullptr);
    void InitPage() override;
};
