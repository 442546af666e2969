/*
 * Lets the user start Wi-Fi Protected Setup by push button or by PIN, and runs the attempt. The
 * layout and texts change with the device mode: AP mode asks for the client's PIN, while other
 * modes show the device's own PIN, requested from the device on entry, and an SSID that can be
 * typed or picked in a survey dialog. BtnNextClick stores the method and PIN in g_Var, then RunWPS
 * runs a CWpsAttempt under a progress window while WndProc passes messages to it. An open survey
 * dialog receives the messages instead.
 */
#include "framewpsmethod.h"

#include "controls/trifacebtn.h"
#include "core/globalvar.h"
#include "pages/formprogress.h"
#include "pages/formwpssurvey.h"
#include "pages/wlhelpers.h"
#include "platform/ttimer.h"
#include "protocol/exchange.h"
#include "protocol/formudp.h"
#include "protocol/validate.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace {
// BtnSelect lives on the page rather than in the group box, so its top adds this to the in-box row
// position.
constexpr int GROUP_TOP = 8;
constexpr int PIN_TOP = 80; // RBtnPIN, inside the group box
constexpr int EDIT_LEFT = 170;
} // namespace

TFrameWPSMethod::TFrameWPSMethod(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    GBoxWPSMethod =
        CreateGroupBox(QStringLiteral("GBoxWPSMethod"), QStringLiteral("Wi-Fi Protected Setup"),
                       QRect(20, GROUP_TOP, 560, 272));
    QGroupBox *g = GBoxWPSMethod;
    RBtnPBC = CreateRadio(g, QStringLiteral("RBtnPBC"), QStringLiteral("Push Button Method"),
                          QRect(16, 22, 300, 18));
    LbPBCInfo = CreateLabel(g, QStringLiteral("LbPBCInfo"),
                            QStringLiteral("This device and an adapter is setup automatically by "
                                           "pushing the WPS buttons on each respective device. The "
                                           "Push Button Method is recommended."),
                            QRect(34, 42, 510, 30), true);
    RBtnPIN = CreateRadio(g, QStringLiteral("RBtnPIN"), QStringLiteral("PIN Method"),
                          QRect(16, PIN_TOP, 300, 18));
    LbSSID = CreateLabel(g, QStringLiteral("LbSSID"), QStringLiteral("Wireless Device SSID:"),
                         QRect(34, PIN_TOP + 23, 130, 21));
    // Every edit starts on the row below the PIN radio; PlaceControls moves them per device mode.
    const auto edit = [g](const char *name, int width, int maxLength) {
        auto *e = new QLineEdit(g);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(EDIT_LEFT, PIN_TOP + 23, width, 21);
        e->setMaxLength(maxLength);
        return e;
    };
    EdtSSID = edit("EdtSSID", 190, 32);
    LbDevPIN = CreateLabel(g, QStringLiteral("LbDevPIN"), QStringLiteral("Wireless Device PIN:"),
                           QRect(34, PIN_TOP + 23, 130, 21));
    // Eight characters; updateinfo enables Connect only when exactly eight are present.
    EdtPIN = edit("EdtPIN", 100, 8);
    // Shown in place of the PIN edit outside AP mode until the device's PIN arrives in WndProc.
    LbDevPINCode =
        CreateLabel(g, QStringLiteral("LbDevPINCode"), QStringLiteral("................"),
                    QRect(EDIT_LEFT, PIN_TOP + 23, 100, 21));
    LbPINInfo =
        CreateLabel(g, QStringLiteral("LbPINInfo"),
                    QStringLiteral("This device and an adapter is setup by inputing the PIN "
                                   "number from each respective device. "),
                    QRect(34, PIN_TOP + 46, 510, 30), true);
    LbWPSMethodMsg = CreateLabel(
        g, QStringLiteral("LbWPSMethodMsg"),
        QString::fromUtf8("When using Wi-Fi Protected Setup, select the one of the two options "
                          "available, refer to your User\u2019s Guide for further instructions."),
        QRect(16, 222, 528, 42), true);
    CreateStandardButtons(QStringLiteral("Exit"), QStringLiteral("Back"),
                          QStringLiteral("Connect"));
    // Page coordinates: the group's left of 20 plus the edit column plus 200, and GROUP_TOP plus
    // the SSID row.
    BtnSelect = CreateButton(QStringLiteral("BtnSelect"), QStringLiteral("Select"),
                             QRect(20 + EDIT_LEFT + 200, GROUP_TOP + PIN_TOP + 23, 85, 21));
    // The status limit timer is handed to each CWpsAttempt by RunWPS and stopped after
    // BtnNextClick's attempt.
    TimerTimerout = new TTimer(this, kWpsStatusLimitMs, false);
    TimerTimerout->setObjectName(QStringLiteral("TimerTimerout"));

    RBtnPBC->setChecked(true);
    connect(RBtnPBC, &QRadioButton::clicked, this, [this] { updateinfo(); });
    connect(RBtnPIN, &QRadioButton::clicked, this, [this] { updateinfo(); });
    connect(EdtPIN, &QLineEdit::textChanged, this, [this] { updateinfo(); });
    connect(EdtSSID, &QLineEdit::textChanged, this, [this] { updateinfo(); });
    connect(BtnSelect, &QPushButton::clicked, this, [this] { BtnSelectClick(); });
    OnClick(BtnNext, this, [this] { BtnNextClick(); });
    // Sets the initial enabled states while push button is checked.
    updateinfo();
}

TFrameWPSMethod::~TFrameWPSMethod() = default;

void TFrameWPSMethod::InitPage()
{
    SkinBackground();
    for (TTrifaceBtn *b : {BtnExit, BtnBack, BtnNext, BtnSelect})
        SkinButton(b);
    // Accepts digits only; the length cap comes from setMaxLength(8).
    EdtPIN->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EdtPIN));
    TFrameBase::InitPage();
}

bool TFrameWPSMethod::EnterPage(TFrameBase *prevPage, int direction, LPARAM arg)
{
    if (direction == DIR_FORWARD) {
        const bool apMode = g_Var.DeviceMode == DEVICE_AP;
        // The reply arrives in WndProc as UM_UDP_REPLY with WAIT_STATION_GET_CONFIG; with no UDP
        // form nothing is requested.
        if (!apMode && FormUDP)
            FormUDP->SendStationGetConfig(kClientPinWaitMs); // the device's own PIN
        // Each forward entry resets the choice to push button.
        RBtnPBC->setChecked(true);
        updateinfo();
        LoadModeTexts(apMode);
        EdtSSID->setText(apMode ? QString() : FieldString(g_Var.SurveyChoice.SSID));
        PlaceControls(apMode);
    }
    return TFrameBase::EnterPage(prevPage, direction, arg);
}

// Reads String-section keys such as WPSMethod_BRIDGE_MODE_SSID, whose default outside AP mode is
// "AP SSID:"; the three info messages default to empty text.
void TFrameWPSMethod::LoadModeTexts(bool apMode)
{
    const QString mode = apMode ? QStringLiteral("AP_MODE") : QStringLiteral("BRIDGE_MODE");
    const auto text = [&mode](const char *key, const QString &def) {
        return g_Var.ReadString(QStringLiteral("String"),
                                QStringLiteral("WPSMethod_%1_%2").arg(mode, QLatin1String(key)),
                                def);
    };
    LbPBCInfo->setText(text("PBC_MSG", QString()));
    LbPINInfo->setText(text("PIN_MSG", QString()));
    LbWPSMethodMsg->setText(text("MSG", QString()));
    LbSSID->setText(text("SSID", apMode ? QStringLiteral("Wireless Device SSID:")
                                        : QStringLiteral("AP SSID:")));
    LbDevPIN->setText(text("DevPIN", apMode ? QStringLiteral("Wireless Device PIN:")
                                            : QStringLiteral("Device PIN:")));
}

void TFrameWPSMethod::PlaceControls(bool apMode)
{
    // The rows are positioned from the PIN radio's current top.
    const int t = RBtnPIN->y();
    LbSSID->move(LbSSID->x(), t + 23);
    EdtSSID->move(EdtSSID->x(), t + 23);
    // Beside the SSID box, level with it (lower down it would reach into
    // the PIN row).
    BtnSelect->move(BtnSelect->x(), GBoxWPSMethod->y() + EdtSSID->y() +
                                        (EdtSSID->height() - BtnSelect->height()) / 2);
    // In AP mode the PIN row takes the SSID row's place at t+23; in other modes it sits one row
    // lower, at t+46, under the SSID.
    const int pinTop = t + (apMode ? 23 : 46);
    LbDevPIN->move(LbDevPIN->x(), pinTop);
    EdtPIN->move(EdtPIN->x(), pinTop);
    LbPINInfo->move(LbPINInfo->x(), pinTop + 23);
    LbSSID->setVisible(!apMode);
    EdtSSID->setVisible(!apMode);
    BtnSelect->setVisible(!apMode);
    EdtPIN->setVisible(apMode);
    // The read-only PIN label takes the hidden edit's place outside AP mode.
    if (!apMode)
        LbDevPINCode->move(EdtPIN->pos());
    LbDevPINCode->setVisible(!apMode);
}

void TFrameWPSMethod::updateinfo()
{
    // Push button always enables Connect. PIN needs eight characters, plus a non-empty SSID in
    // wireless bridge mode; any other device mode never enables it with PIN.
    const bool pin = RBtnPIN->isChecked();
    EdtPIN->setEnabled(pin);
    EdtSSID->setEnabled(pin);
    BtnSelect->setEnabled(pin);
    const bool pinComplete = EdtPIN->text().size() == 8;
    bool next = RBtnPBC->isChecked();
    if (pin && g_Var.DeviceMode == DEVICE_AP && pinComplete)
        next = true;
    if (pin && g_Var.DeviceMode == DEVICE_WBRIDGE && !EdtSSID->text().isEmpty() && pinComplete)
        next = true;
    BtnNext->setEnabled(next);
}

void TFrameWPSMethod::BtnNextClick()
{
    if (RBtnPBC->isChecked()) {
        g_Var.WPSMethod = 1;
    } else {
        // Only the empty case is reported here; a short PIN already keeps Connect disabled through
        // updateinfo.
        if (EdtPIN->text().isEmpty()) {
            ShowInfoMessage(this, Msg::ER_PIN_Code);
            return;
        }
        const bool bridge = g_Var.DeviceMode == DEVICE_WBRIDGE;
        // The SSID is checked in every device mode, but a failure stops the click only in bridge
        // mode.
        const CheckResult ssid = ValidateStationSSID(EdtSSID->text());
        if (bridge && !ssid.ok()) {
            ShowInfoText(this, CheckMessage(ssid));
            return;
        }
        // WPSMethod 1 means push button and 0 means PIN, as WaitHint reads it.
        g_Var.WPSMethod = 0;
        g_Var.NewProfile.EnrolleePIN = EdtPIN->text().toUInt();
        if (bridge)
            StoreField(g_Var.NewProfile.WL_SSID, EdtSSID->text());
    }
    if (RunWPS()) {
        Navigate(NAV_NEXT);
    } else {
        ShowInfoMessage(this, Msg::ER_CONNECT);
        // With NonWorking set, the wizard moves on even after a failed attempt.
        if (g_Var.NonWorking)
            Navigate(NAV_NEXT);
    }
    // The timer is stopped after the attempt, whatever its result.
    TimerTimerout->SetEnabled(false);
}

// m_running routes WndProc messages to the attempt while the progress window waits. The attempt is
// released afterwards, so AttemptRunning and WaitStatus report false once this returns.
bool TFrameWPSMethod::RunWPS()
{
    // The attempt drives the page's status limit timer.
    if (FormUDP)
        m_attempt =
            std::make_unique<CWpsAttempt>(FormUDP->Session(), g_Var.WPSMethod, g_Var.NewProfile,
                                          "TFrameWPSMethod", TimerTimerout);
    m_running = true;
    const bool ok = RunUnderProgress(this, m_attempt.get(), WaitHint());
    m_running = false;
    m_attempt.reset();
    return ok;
}

// The default hint depends on device mode and method, and a String-section key such as
// WPSMethod_BRIDGE_MODE_PIN_WAIT overrides it. Any %1 becomes the PIN edit's text, which outside
// AP mode holds the device PIN received in WndProc.
QString TFrameWPSMethod::WaitHint() const
{
    const bool apMode = g_Var.DeviceMode == DEVICE_AP;
    const bool pbc = g_Var.WPSMethod == 1;
    QString def;
    if (apMode)
        def = pbc ? QStringLiteral("Now press the WPS button of your wireless adapter (within two "
                                   "minutes).")
                  : QStringLiteral("Now start the PIN method in your wireless adapter's WPS "
                                   "utility (within two minutes).");
    else
        def = pbc ? QStringLiteral("Now press the WPS button of the access point to join (within "
                                   "two minutes).")
                  : QStringLiteral("Now enter this device's PIN, %1, in the WPS settings of the "
                                   "access point to join (within two minutes).");
    const QString key = QStringLiteral("WPSMethod_%1_%2_WAIT")
                            .arg(apMode ? QLatin1String("AP_MODE") : QLatin1String("BRIDGE_MODE"),
                                 pbc ? QLatin1String("PBC") : QLatin1String("PIN"));
    // The progress window covers the page's PIN: the hint repeats it.
    return g_Var.ReadString(QStringLiteral("String"), key, def)
        .replace(QLatin1String("%1"), EdtPIN->text());
}

bool TFrameWPSMethod::AttemptRunning() const
{
    return m_attempt && !m_attempt->Ended();
}

bool TFrameWPSMethod::WaitStatus() const
{
    return m_attempt && m_attempt->WaitingForStatus();
}

void TFrameWPSMethod::WndProc(TMessage &msg)
{
    // While the survey dialog is open, messages are posted to its survey frame and this page
    // ignores them.
    if (m_surveyDialog) {
        // The dialog's survey acts on the engine's replies meanwhile.
        PostMessage(m_surveyDialog->FrameWPSSiteSurvey1, msg.Msg, msg.WParam, msg.LParam);
        return;
    }
    // During an attempt every message goes only to it, so a late PIN reply is not applied then.
    if (m_running) {
        if (m_attempt)
            m_attempt->HandleMessage(msg);
        return;
    }
    // The device's PIN fills both the label and the hidden edit, so the edit's change handler can
    // run updateinfo's eight-character test and BtnNextClick can read the PIN.
    if (msg.Msg == UM_UDP_REPLY && msg.WParam == WAIT_STATION_GET_CONFIG) {
        const QString pin = FieldString(g_Var.APClientPIN);
        LbDevPINCode->setText(pin);
        EdtPIN->setText(pin);
    }
}

void TFrameWPSMethod::BtnSelectClick()
{
    // The dialog is owned here; m_surveyDialog points to it only while it is shown, so WndProc
    // reroutes messages meanwhile.
    auto dialog = std::make_unique<TFormWPSSurvey>(window());
    m_surveyDialog = dialog.get();
    const int result = dialog->ShowCentered(this);
    if (result == MR_OK)
        EdtSSID->setText(dialog->FrameWPSSiteSurvey1->SelectedSSID());
    // Cleared before the dialog is destroyed at the end of scope.
    m_surveyDialog = nullptr;
}
