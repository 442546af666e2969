/*
 * Takes the device password and logs in to the chosen device with a CLoginExchange run under
 * RunUnderProgress. The base class's Next button is reused as BtnLogin and rewired to
 * BtnLoginClick, and Return in the field clicks it. While a login runs, m_login points at the
 * exchange so WndProc can hand it window messages first; m_running keeps a second click from
 * starting another login.
 */
#include "framepassword.h"

#include "controls/trifacebtn.h"
#include "core/globalvar.h"
#include "pages/devpage.h"
#include "protocol/exchange.h"
#include "protocol/formudp.h"
#include "ui/widgetutility.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>

namespace {
constexpr int PASSWORD_MAX = 16;
} // namespace

TFramePassword::TFramePassword(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    GBoxPassword =
        CreateGroupBox(QStringLiteral("GBoxPassword"), QString(), QRect(20, 8, 560, 272));
    LbPassword = CreateLabel(GBoxPassword, QStringLiteral("LbPassword"),
                             QStringLiteral("Password:"), QRect(40, 92, 120, 21));
    LbPassword->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EdtPassword = new QLineEdit(GBoxPassword);
    EdtPassword->setObjectName(QStringLiteral("EdtPassword"));
    EdtPassword->setGeometry(168, 92, 180, 21);
    EdtPassword->setMaxLength(PASSWORD_MAX);
    EdtPassword->setEchoMode(QLineEdit::Password);
    EdtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    LbDefPswd =
        CreateLabel(GBoxPassword, QStringLiteral("LbDefPswd"),
                    QStringLiteral("( default password is blank )"), QRect(356, 92, 190, 21));
    LbInfo1 = CreateLabel(GBoxPassword, QStringLiteral("LbInfo1"),
                          QStringLiteral("NOTE: For security purposed we recommend changing the "
                                         "default password after setup is complete."),
                          QRect(40, 140, 480, 34), true);
    CreateStandardButtons(QStringLiteral("Exit"), QStringLiteral("Back"), QStringLiteral("Login"));
    BtnLogin = BtnNext;
    BtnLogin->setObjectName(QStringLiteral("BtnLogin"));
    // Drops the base class's connections from this button to the page, so a click runs only
    // BtnLoginClick and not the default Next handling.
    BtnLogin->disconnect(this);
    connect(BtnLogin, &QPushButton::clicked, this, [this] { BtnLoginClick(); });
    // Return in the field logs in, as the button does.
    connect(EdtPassword, &QLineEdit::returnPressed, BtnLogin, &QPushButton::click);
}

void TFramePassword::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnLogin);
    TFrameBase::InitPage();
}

bool TFramePassword::EnterPage(TFrameBase *prevPage, int direction, LPARAM arg)
{
    if (direction == DIR_FORWARD)
        EdtPassword->setText(g_Var.Password);
    // A product may word the hint its own way; it is set again on every entry.
    LbDefPswd->setText(PageText("LbDefPswd", QStringLiteral("( default password is blank. ") +
                                                 QStringLiteral(" )")));
    return TFrameBase::EnterPage(prevPage, direction, arg);
}

void TFramePassword::AfterEnterPage(TFrameBase *prevPage, int direction, LPARAM arg)
{
    FocusEdit(EdtPassword);
    TFrameBase::AfterEnterPage(prevPage, direction, arg);
}

void TFramePassword::BtnLoginClick()
{
    if (m_running)
        return; // a login is running
    // Stored before the exchange runs, so the typed password is kept whether or not the login
    // succeeds.
    g_Var.Password = EdtPassword->text();
    std::unique_ptr<CLoginExchange> login;
    if (FormUDP)
        login = std::make_unique<CLoginExchange>(FormUDP->Session());
    m_login = login.get();
    m_running = true;
    const bool ok = RunUnderProgress(this, login.get());
    m_running = false;
    // Cleared before the unique_ptr destroys the exchange at the end of this method, so WndProc
    // never reaches a freed exchange.
    m_login = nullptr;
    if (ok) {
        Navigate(NAV_NEXT);
        return;
    }
    ShowPageMessage(this, Msg::ER_LOGIN);
    FocusEdit(EdtPassword);
    // With NonWorking set the wizard moves on even after the error message.
    if (g_Var.NonWorking)
        Navigate(NAV_NEXT);
}

void TFramePassword::WndProc(TMessage &msg)
{
    // The running exchange gets first look at each message; one it handles goes no further.
    if (m_login && m_login->HandleMessage(msg))
        return;
    TFrameBase::WndProc(msg);
}
