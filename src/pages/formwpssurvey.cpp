/*
 * Provides a WPS access point survey dialog. The frame subclass takes its rows from the UDP
 * engine's WPS survey list through CopyEntries. The dialog hosts that frame with Select and Cancel
 * buttons below it. The first time the dialog is shown it skins everything and starts a survey.
 * ShowCentered reduces every outcome to MR_OK or MR_CANCEL.
 */
#include "formwpssurvey.h"

#include "controls/trifacebtn.h"
#include "core/debug.h"
#include "core/globalvar.h"
#include "pages/formprogress.h"
#include "pages/wlhelpers.h"
#include "protocol/formudp.h"

namespace {
constexpr int DIALOG_W = 580;
constexpr int DIALOG_H = 300;
} // namespace

TFrameWPSSiteSurvey::TFrameWPSSiteSurvey(QWidget *parent)
    : TSurveyFrameBase(SurveyTexts::WPSDialog, QStringLiteral("WPS AP List"), parent)
{
    // The frame is 262 high, so the dialog's button row at y 268 sits below it inside the 300
    // pixel dialog.
    resize(DIALOG_W, 262);
    PlaceList(QRect(10, 8, 560, 218));
    BtnRefresh->setGeometry(485, 234, 85, 21);
}

TFrameWPSSiteSurvey::~TFrameWPSSiteSurvey()
{
    // The frame's survey is cleared when it is destroyed.
    ClearSurvey();
}

void TFrameWPSSiteSurvey::InitPage()
{
    SkinButton(BtnRefresh);
    TFrameBase::InitPage();
}

QString TFrameWPSSiteSurvey::SelectedSSID() const
{
    const SurveyEntry *entry = SurveyList->SelectedEntry();
    return entry ? FieldString(entry->SSID) : QString();
}

void TFrameWPSSiteSurvey::BtnRefreshClick()
{
    LogPrintf("TFrameWPSSiteSurvey::BtnRefreshClick(TObject *Sender)");
    StartSurvey();
}

void TFrameWPSSiteSurvey::CopyEntries(std::vector<SurveyEntry> &entries) const
{
    // Without the engine, `entries` is left as the caller passed it.
    if (FormUDP)
        FormUDP->CopyWPSSurveyList(entries);
}

TFormWPSSurvey::TFormWPSSurvey(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FormWPSSurvey"));
    setWindowTitle(QStringLiteral("WPS AP site survey"));
    setModal(true);
    setFixedSize(DIALOG_W, DIALOG_H);
    FrameWPSSiteSurvey1 = new TFrameWPSSiteSurvey(this);
    FrameWPSSiteSurvey1->setObjectName(QStringLiteral("FrameWPSSiteSurvey1"));
    FrameWPSSiteSurvey1->move(0, 0);
    // Each button ends the modal loop with its own result: Select gives MR_OK and Cancel gives
    // MR_CANCEL.
    auto makeButton = [this](const char *name, const char *caption, int left, int result) {
        auto *b = new TTrifaceBtn(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromLatin1(caption));
        b->setGeometry(left, 268, 85, 21);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        return b;
    };
    BtnSelect = makeButton("BtnSelect", "Select", 390, MR_OK);
    BtnCancel = makeButton("BtnCancel", "Cancel", 485, MR_CANCEL);
}

int TFormWPSSurvey::ShowCentered(QWidget *over)
{
    if (QWidget *holder = over ? over->window() : nullptr) {
        const QRect g = holder->frameGeometry();
        move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
    }
    const int result = exec();
    // Anything but Select counts as cancel.
    return result == MR_OK ? MR_OK : MR_CANCEL;
}

void TFormWPSSurvey::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show, so skinning and the first survey happen only once per dialog.
    if (m_shown)
        return;
    m_shown = true;
    FrameWPSSiteSurvey1->InitPage();
    TFrameWPSSiteSurvey::SkinButton(BtnSelect);
    TFrameWPSSiteSurvey::SkinButton(BtnCancel);
    FrameWPSSiteSurvey1->BtnRefreshClick();
}

void TFormWPSSurvey::reject()
{
    // Escape and the close box end with MR_CANCEL rather than QDialog's 0.
    done(MR_CANCEL);
}
