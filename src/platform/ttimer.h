// Window-timer stand-in with the semantics the pages rely on: changing the
// interval of a running timer restarts it, enabling a running timer or
// setting the same interval again does not.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(QObject *parent = nullptr, int interval = 1000, bool enabled = false);

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    int Interval() const { return m_interval; }
    void SetInterval(int ms);

    // Called on every expiry while enabled.
    std::function<void()> OnTimer;

private:
    void restart();

    QTimer m_timer;
    bool m_enabled = false;
    int m_interval = 1000;
};
