// The TFrameWlProfSecurity sub-page of the wireless profile chain.
#pragma once

#include "pages/framebase.h"

class TFrameWlProfSecurity : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameWlProfSecurity(QWidget *parent = nullptr);
    void InitPage() override;
};
