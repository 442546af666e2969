// The TFrameWlProfSSID sub-page of the wireless profile chain.
#pragma once

#include "pages/framebase.h"

class TFrameWlProfSSID : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameWlProfSSID(QWidget *parent = nullptr);
    void InitPage() override;
};
