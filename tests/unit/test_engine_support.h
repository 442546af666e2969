// Shared pieces of the engine tests: an application object for the event
// loop, a recorder of log lines and one of the engine's posted messages, and
// builders of device replies.
#pragma once

#include "core/debug.h"
#include "platform/messages.h"
#include "protocol/packet.h"
#include "protocol/rc4encry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

inline void EnsureApp()
{
    static int argc = 1;
    static char name[] = "unit_tests";
    static char *argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr)
        new QCoreApplication(argc, argv); // lives for the whole test run
}

// Collects LogPrintf lines while installed.
class LogRecorder : public CDebug {
public:
    LogRecorder() : CDebug(std::string()) { m_previous = SetDebugTarget(this); }
    ~LogRecorder() override { SetDebugTarget(m_previous); }
    void Log(const char *text) override { lines.emplace_back(text ? text : ""); }
    bool has(const std::string &line) const
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    size_t count(const std::string &line) const
    {
        return size_t(std::count(lines.begin(), lines.end(), line));
    }

    std::vector<std::string> lines;

private:
    CDebug *m_previous = nullptr;
};

class MessageRecorder : public QObject, public IMessageHandler {
public:
    void WndProc(TMessage &msg) override { messages.push_back(msg); }
    bool event(QEvent *e) override { return DispatchMessageEvent(e, this) || QObject::event(e); }
    // Delivers what was posted and returns it.
    std::vector<TMessage> take()
    {
        QCoreApplication::sendPostedEvents(this);
        std::vector<TMessage> out;
        out.swap(messages);
        return out;
    }

    std::vector<TMessage> messages;
};

// Runs the event loop until `done` holds or `ms` pass.
inline bool PumpUntil(const std::function<bool()> &done, int ms = 2000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

using Tlv = std::pair<uint8_t, std::vector<uint8_t>>;

inline std::vector<uint8_t> Text(const std::string &s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

// A device datagram: header with `mac`, the TLVs (or raw bytes) as payload,
// enciphered with `password` unless it is a discovery reply.
inline std::vector<uint8_t> Datagram(uint8_t command, const uint8_t mac[6],
                                     const std::vector<uint8_t> &payload,
                                     const QByteArray &password = {})
{
    // Sized once: growing it by insert() makes GCC 12 at -O3 warn about the
    // reallocation path (-Warray-bounds) although that path is sound.
    std::vector<uint8_t> d(HEADER_SIZE + payload.size());
    std::copy(kMagic, kMagic + 8, d.begin());
    d[OFF_VERSION] = kVersion;
    std::copy(mac, mac + 6, d.begin() + OFF_MAC);
    d[OFF_COMMAND] = command;
    WriteU16BE(d.data() + OFF_LENGTH, uint16_t(payload.size()));
    std::copy(payload.begin(), payload.end(), d.begin() + HEADER_SIZE);
    if (command != CMD_DISCOVER)
        Crypt(reinterpret_cast<const uint8_t *>(password.constData()), int(password.size()),
              d.data() + HEADER_SIZE, payload.size());
    return d;
}

inline std::vector<uint8_t> Tlvs(const std::vector<Tlv> &tlvs)
{
    std::vector<uint8_t> p;
    for (const Tlv &t : tlvs) {
        p.push_back(t.first);
        p.push_back(uint8_t(t.second.size()));
        p.insert(p.end(), t.second.begin(), t.second.end());
    }
    return p;
}

inline std::string Hex(const uint8_t *p, size_t n)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 0xF];
    }
    return s;
}
