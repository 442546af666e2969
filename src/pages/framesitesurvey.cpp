/*
 * Runs the AP-client site survey page, which lists networks, lets the user pick one and then
 * continue. Each entry clears the previous choice and list and starts a new survey, which the base
 * class fills through CopyEntries from FormUDP. Connect, WPS and Manual set g_Var.WlMethod to 1, 0
 * and 2 before navigating, and Connect and WPS first copy the selected network into
 * g_Var.SurveyChoice through TakeChoice. In demonstration mode (g_Var.NonWorking) the fixed
 * TestEntry network is used as the choice.
 */
#include "framesitesurvey.h"

#include "controls/trifacebtn.h"
#include "core/globalvar.h"
#include "pages/wlhelpers.h"
#include "protocol/formudp.h"

#include <cstring>

TFrameSiteSurvey::TFrameSiteSurvey(QWidget *parent)
    : TSurveyFrameBase(SurveyTexts::Page, QStringLiteral("Site Survey"), parent)
{
    CreateBackground();
    PlaceList(QRect(20, 8, 560, 272), 28);
    BtnRefresh->setGeometry(465, 248, 85, 21);
    CreateStandardButtons(QStringLiteral("Exit"), QStringLiteral("Back"),
                          QStringLiteral("Connect"));
    BtnWPS = CreateButton(QStringLiteral("BtnWPS"), QStringLiteral("WPS"), QRect(205, 290, 85, 21));
    BtnManual = CreateButton(QStringLiteral("BtnManual"), QStringLiteral("Manual"),
                             QRect(300, 290, 85, 21));
    OnClick(BtnNext, this, [this] { BtnNextClick(); });
    connect(BtnWPS, &QPushButton::clicked, this, [this] { BtnWPSClick(); });
    connect(BtnManual, &QPushButton::clicked, this, [this] { BtnManualClick(); });
    // Every change, also losing the selection, offers Connect.
    connect(SurveyList, &QTreeWidget::itemSelectionChanged, this,
            [this] { BtnNext->setEnabled(true); });
    // Connect and WPS stay disabled until a survey result is shown or a row is selected.
    BtnNext->setEnabled(false);
    BtnWPS->setEnabled(false);
}

void TFrameSiteSurvey::InitPage()
{
    SkinBackground();
    for (TTrifaceBtn *b : {BtnNext, BtnBack, BtnExit, BtnRefresh, BtnWPS, BtnManual})
        SkinButton(b);
    TFrameBase::InitPage();
}

void TFrameSiteSurvey::ClosePage()
{
    ClearSurvey();
    TFrameBase::ClosePage();
}

bool TFrameSiteSurvey::EnterPage(TFrameBase *prevPage, int direction, LPARAM arg)
{
    // The previous choice is cleared so a later page never sees a network from an earlier visit;
    // Manual leaves it empty.
    g_Var.SurveyChoice = SurveyEntry{};
    ClearSurvey();
    BtnRefreshClick();
    return TFrameBase::EnterPage(prevPage, direction, arg);
}

SurveyEntry TFrameSiteSurvey::TestEntry()
{
    SurveyEntry e;
    e.Highlighted = false;
    StoreField(e.SSID, QStringLiteral("NonWorkingTestMode"));
    std::memcpy(e.BSSID, "123456", 6);
    e.Signal = 80;
    e.Channel = 1;
    e.Cipher = 0;
    e.Auth = 0;
    e.IconFlag = 1;
    e.WPS = true;
    return e;
}

void TFrameSiteSurvey::CopyEntries(std::vector<SurveyEntry> &entries) const
{
    if (FormUDP)
        FormUDP->CopySurveyList(entries);
}

void TFrameSiteSurvey::SurveyShown()
{
    BtnWPS->setEnabled(true);
    // In demonstration mode Connect works without a selection, because TakeChoice then returns
    // TestEntry.
    if (g_Var.NonWorking) {
        BtnNext->setEnabled(true);
        BtnWPS->setEnabled(true);
    }
}

void TFrameSiteSurvey::BtnRefreshClick()
{
    SurveyList->clearSelection();
    SurveyList->setCurrentItem(nullptr);
    // Connect is disabled after the selection is cleared, because clearing fires
    // itemSelectionChanged, whose handler enables it again.
    BtnNext->setEnabled(false);
    BtnWPS->setEnabled(false);
    StartSurvey();
}

bool TFrameSiteSurvey::TakeChoice()
{
    if (g_Var.NonWorking) {
        g_Var.SurveyChoice = TestEntry();
        return true;
    }
    const SurveyEntry *entry = SurveyList->SelectedEntry();
    if (entry == nullptr)
        return false;
    g_Var.SurveyChoice = *entry;
    return true;
}

void TFrameSiteSurvey::BtnNextClick()
{
    g_Var.WlMethod = 1;
    // Connect moves on only when a network is chosen; with no selection, the click only sets
    // WlMethod.
    if (TakeChoice())
        Navigate(NAV_NEXT);
}

void TFrameSiteSurvey::BtnWPSClick()
{
    g_Var.WlMethod = 0;
    // WPS moves on with or without a selection; with none, SurveyChoice stays as EnterPage cleared
    // it.
    TakeChoice();
    Navigate(NAV_NEXT);
}

void TFrameSiteSurvey::BtnManualClick()
{
    // Manual entry needs no chosen network, so TakeChoice is not called.
    g_Var.WlMethod = 2;
    Navigate(NAV_NEXT);
}
