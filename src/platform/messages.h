// Window-message stand-in: a {Msg, WParam, LParam} record carried by a custom
// QEvent. Posting queues it on the receiver's thread; sending delivers it
// synchronously and returns the handler's result.
#pragma once

#include <QEvent>
#include <QObject>
#include <cstdint>

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr unsigned WM_APP = 0x8000;
constexpr unsigned UM_SOCKET = WM_APP + 1;        // 0x8001
constexpr unsigned UM_NAVIGATE = WM_APP + 100;    // 0x8064
constexpr unsigned UM_UDP_READ = WM_APP + 101;    // 0x8065
constexpr unsigned UM_UDP_REPLY = WM_APP + 102;   // 0x8066
constexpr unsigned UM_UDP_TIMEOUT = WM_APP + 103; // 0x8067
constexpr unsigned UM_UDP_EVENT = WM_APP + 104;   // 0x8068

// wParam values of UM_NAVIGATE
constexpr WPARAM NAV_EXIT = 1;
constexpr WPARAM NAV_NEXT = 2;
constexpr WPARAM NAV_BACK = 3;

struct TMessage {
    unsigned Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

class MessageEvent : public QEvent {
public:
    explicit MessageEvent(const TMessage &m);
    static QEvent::Type eventType();
    // The message carried by e, or null when e is not a message event.
    static TMessage *from(QEvent *e);

    TMessage message;
};

// Something that handles window messages. QObject subclasses forward their
// message events here from event(); see DispatchMessageEvent.
class IMessageHandler {
public:
    virtual ~IMessageHandler() = default;
    virtual void WndProc(TMessage &msg) = 0;
};

// For use in an event() override: runs handler->WndProc when e is a message
// event and returns true, otherwise returns false.
bool DispatchMessageEvent(QEvent *e, IMessageHandler *handler);

void PostMessage(QObject *target, unsigned msg, WPARAM wParam, LPARAM lParam);
// The application's main window: pages post their navigation requests to it.
QObject *MainForm();
void SetMainForm(QObject *form);
LRESULT SendMessage(QObject *target, unsigned msg, WPARAM wParam, LPARAM lParam);
