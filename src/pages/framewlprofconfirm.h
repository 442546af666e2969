// The TFrameWlProfConfirm sub-page of the wireless profile chain.
#pragma once

#include "pages/framebase.h"

class TFrameWlProfConfirm : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameWlProfConfirm(QWidget *parent = nullptr);
    void InitPage() override;
};
