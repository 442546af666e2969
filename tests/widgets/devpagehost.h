// Stands in for the launcher window of the device page tests: it holds one
// page in a window of the wizard's size, records the navigation requests the
// page posts and hands it the engine's notifications, as the host does.
#pragma once

#include "pages/framebase.h"
#include "platform/messages.h"
#include "platform_ui/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QRadioButton>
#include <QTest>
#include <QWidget>
#include <memory>

// A click where the button takes it: radio buttons only on their indicator
// and caption.
inline void ClickButton(QAbstractButton *b)
{
    const bool radio = qobject_cast<QRadioButton *>(b) != nullptr;
    QTest::mouseClick(b, Qt::LeftButton, {},
                      radio ? QPoint(8, b->height() / 2) : b->rect().center());
}

// Types into whatever has the focus, key by key, as the address edit moves it.
inline void TypeKeys(const QString &text)
{
    for (QChar c : text)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

// The texts of the message boxes shown so far.
inline QStringList BoxTexts(const CRecordingAnswerer &answers)
{
    QStringList out;
    for (const auto &b : answers.boxes)
        out << b.text;
    return out;
}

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
