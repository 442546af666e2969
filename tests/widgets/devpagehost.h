// Stands in for the launcher window of the device page tests: it holds one
// page in a window of the wizard's size, records the navigation requests the
// page posts and hands it the engine's notifications, as the host does.
#pragma once

#include "pages/framebase.h"
#include "platform/messages.h"

#include <QCoreApplication>
#include <QList>
#include <QWidget>
#include <memory>

class CPageHost : public QObject, public IMessageHandler {
public:
    CPageHost()
    {
        window.resize(600, 450);
        SetMainForm(this);
    }
    ~CPageHost() override { SetMainForm(nullptr); }

    // Creates the page, initialises it and shows it, entered from `direction`.
    template <class T> T *Show(int direction = DIR_FORWARD)
    {
        auto *p = new T(&window);
        p->setGeometry(0, 105, PAGE_WIDTH, PAGE_HEIGHT);
        p->InitPage();
        page.reset(p);
        Enter(direction);
        window.show();
        return p;
    }
    // Enters the page again, as the host does on a move to it.
    void Enter(int direction)
    {
        page->EnterPage(nullptr, direction, 0);
        page->show();
        page->AfterEnterPage(nullptr, direction, 0);
    }
    // The navigation requests posted so far (1 exit, 2 next, 3 back).
    QList<WPARAM> Navigations()
    {
        QCoreApplication::processEvents();
        return navigations;
    }

    void WndProc(TMessage &m) override
    {
        if (m.Msg == UM_NAVIGATE)
            navigations << m.WParam;
        else if (page &&
                 (m.Msg == UM_UDP_REPLY || m.Msg == UM_UDP_TIMEOUT || m.Msg == UM_UDP_EVENT))
            SendMessage(page.get(), m.Msg, m.WParam, m.LParam);
    }
    bool event(QEvent *e) override { return DispatchMessageEvent(e, this) || QObject::event(e); }

    QWidget window;
    std::unique_ptr<TFrameBase> page;
    QList<WPARAM> navigations;
};
