/*
 * Carries window-style messages as Qt events. PostMessage queues a heap MessageEvent, which Qt
 * delivers and deletes. SendMessage delivers a stack event at once and returns the Result the
 * handler wrote into it. DispatchMessageEvent recognises the registered type and calls WndProc.
 */
#include "messages.h"

#include <QCoreApplication>

MessageEvent::MessageEvent(const TMessage &m) : QEvent(eventType()), message(m) {}

QEvent::Type MessageEvent::eventType()
{
    // The type is registered on the first call only, so every sender and receiver shares one id.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

TMessage *MessageEvent::from(QEvent *e)
{
    if (e == nullptr || e->type() != eventType())
        return nullptr;
    return &static_cast<MessageEvent *>(e)->message;
}

bool DispatchMessageEvent(QEvent *e, IMessageHandler *handler)
{
    TMessage *m = MessageEvent::from(e);
    if (m == nullptr)
        return false;
    handler->WndProc(*m);
    return true;
}

namespace {
QObject *g_mainForm = nullptr;
}

QObject *MainForm()
{
    return g_mainForm;
}

void SetMainForm(QObject *form)
{
    g_mainForm = form;
}

void PostMessage(QObject *target, unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (target == nullptr)
        return;
    QCoreApplication::postEvent(target, new MessageEvent(TMessage{msg, wParam, lParam, 0}));
}

LRESULT SendMessage(QObject *target, unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (target == nullptr)
        return 0;
    MessageEvent ev(TMessage{msg, wParam, lParam, 0});
    QCoreApplication::sendEvent(target, &ev);
    return ev.message.Result;
}
