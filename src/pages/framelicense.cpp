/*
 * Shows a licence file in a read-only text view with a tick box that gates Next. EnterPage decides
 * whether the page is shown at all: a SkipLicense setting, an earlier acceptance, or no licence
 * file named or found each pass straight on. Only when a licence is loaded does m_licenseShown
 * turn true, and LeavePage then refuses to go forward until the box is ticked; a ticked box on
 * leaving sets g_Var.LicenseAccepted, which later entries read.
 */
#include "framelicense.h"

#include "controls/trifacebtn.h"
#include "core/globalvar.h"
#include "pages/rtfreader.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace {
// Line height in per cent of the font's: at its own height the descenders
// of one line run into the capitals of the next.
constexpr int LINE_HEIGHT = 130;
} // namespace

TFrameLicense::TFrameLicense(QWidget *parent) : TFrameBase(parent)
{
    CreateBackground();
    GBoxLicense = CreateGroupBox(QStringLiteral("GBoxLicense"), QStringLiteral("License Agreement"),
                                 QRect(20, 8, 560, 272));
    REdtLicense = new QTextEdit(GBoxLicense);
    REdtLicense->setObjectName(QStringLiteral("REdtLicense"));
    REdtLicense->setGeometry(12, 24, 536, 210);
    REdtLicense->setReadOnly(true);
    REdtLicense->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    REdtLicense->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ChkAccept =
        new QCheckBox(QStringLiteral("I accept the terms in the License Agreement."), GBoxLicense);
    ChkAccept->setObjectName(QStringLiteral("ChkAccept"));
    ChkAccept->setGeometry(12, 242, 536, 20);
    QFont bold = ChkAccept->font();
    bold.setBold(true);
    ChkAccept->setFont(bold);
    CreateStandardButtons();
    connect(ChkAccept, &QCheckBox::clicked, this, [this] { updateNext(); });
}

void TFrameLicense::InitPage()
{
    SkinBackground();
    SkinButton(BtnExit);
    SkinButton(BtnBack);
    SkinButton(BtnNext);
    TFrameBase::InitPage();
}

void TFrameLicense::updateNext()
{
    BtnNext->setEnabled(ChkAccept->isChecked());
}

void TFrameLicense::LoadLicense(const QString &path)
{
    // Cleared first, so a file that cannot be opened leaves an empty view rather than an earlier
    // text.
    REdtLicense->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = file.readAll();
    if (IsRtf(data))
        ReadRtf(data, REdtLicense->document());
    else
        REdtLicense->setPlainText(QString::fromUtf8(data));
    // The line height is merged over the whole document after loading, so it applies to RTF and
    // plain text alike and keeps the other block formatting the reader set.
    QTextCursor all(REdtLicense->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat spacing;
    spacing.setLineHeight(LINE_HEIGHT, QTextBlockFormat::ProportionalHeight);
    all.mergeBlockFormat(spacing);
    // Puts the caret, and so the view, back at the top of the text.
    REdtLicense->moveCursor(QTextCursor::Start);
}

bool TFrameLicense::EnterPage(TFrameBase *prevPage, int direction, LPARAM arg)
{
    const bool skip =
        g_Var.ReadBool(QStringLiteral("Setting"), QStringLiteral("SkipLicense"), false);
    // Reset on each entry, so only the path that loads a licence makes LeavePage insist on the
    // tick.
    m_licenseShown = false;
    if (direction == DIR_BACKWARD) {
        // Coming back with SkipLicense set, the page passes the user further back rather than
        // showing itself.
        if (skip)
            Navigate(NAV_BACK);
        return TFrameBase::EnterPage(prevPage, direction, arg);
    }
    if (skip) {
        // Ticked before moving on so that LeavePage records the acceptance.
        ChkAccept->setChecked(true);
        Navigate(NAV_NEXT);
        return true;
    }
    if (g_Var.LicenseAccepted) {
        Navigate(NAV_NEXT);
        return true;
    }
    const QString name = g_Var.ReadString(QStringLiteral("Product"), QStringLiteral("License"), {});
    if (name.isEmpty() || !QFileInfo::exists(g_Var.AppPath + name)) {
        Navigate(NAV_NEXT); // no licence to show, no acceptance asked
        return true;
    }
    LoadLicense(g_Var.AppPath + name);
    // Each showing starts unticked, even if the user ticked it on an earlier visit without going
    // forward.
    ChkAccept->setChecked(false);
    m_licenseShown = true;
    return TFrameBase::EnterPage(prevPage, direction, arg);
}

void TFrameLicense::AfterEnterPage(TFrameBase *prevPage, int direction, LPARAM arg)
{
    // Brings Next into line with the tick box, which EnterPage may have just cleared.
    updateNext();
    TFrameBase::AfterEnterPage(prevPage, direction, arg);
}

bool TFrameLicense::LeavePage(TFrameBase *nextPage, int direction, LPARAM arg)
{
    if (direction == DIR_FORWARD) {
        // Without a licence on show there is nothing to accept: the page
        // passes on, and only a ticked box records an acceptance.
        if (m_licenseShown && !ChkAccept->isChecked())
            return false;
        if (ChkAccept->isChecked())
            g_Var.LicenseAccepted = true;
    }
    return TFrameBase::LeavePage(nextPage, direction, arg);
}
