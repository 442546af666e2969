// The TFrameWlModeSel wizard step.
#pragma once

#include "pages/framebase.h"

class TFrameWlModeSel : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameWlModeSel(QWidget *parent = nullptr);
    void InitPage() override;
};
