// Collects the window messages posted to it (the engine's UM_UDP_REPLY,
// UM_UDP_TIMEOUT and UM_UDP_EVENT) for tests to wait on and inspect.
#pragma once

#include "platform/messages.h"

#include <QObject>
#include <QVector>
#include <functional>
#include <optional>
#include <vector>

class CMessageRecorder : public QObject {
public:
    using QObject::QObject;

    // Every message received, in order.
    const QVector<TMessage> &All() const { return m_all; }
    // Number of messages `msg` with wParam `wParam` (any when -1).
    int Count(unsigned msg, long long wParam = -1) const;
    // Waits for the next not yet taken message `msg` (and wParam unless -1)
    // and takes it; nullopt when none came within `timeoutMs`.
    std::optional<TMessage> Take(unsigned msg, long long wParam = -1, int timeoutMs = 5000);
    // Waits for the next not yet taken message that `match` accepts.
    std::optional<TMessage> Take(const std::function<bool(const TMessage &)> &match,
                                 int timeoutMs = 5000);
    // Delivers what was posted to it and takes every message not yet taken.
    std::vector<TMessage> TakeAll();
    const QVector<TMessage> &Pending() const { return m_pending; }
    void Clear();

protected:
    bool event(QEvent *e) override;

private:
    QVector<TMessage> m_all;
    QVector<TMessage> m_pending;
};
