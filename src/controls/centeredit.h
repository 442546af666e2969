// A single-line edit whose text is centred (the octet boxes of the address edit).
#pragma once

#include <QLineEdit>

class TCenterEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCenterEdit(QWidget *parent = nullptr);
};
