/*
 * Implements the common base of the wizard pages. It supplies default lifecycle operations, with
 * ReturnPage recording the page a forward entry came from. It provides builders that place
 * standard controls and skin them from FormRes, and a Navigate helper through which buttons ask
 * the main window to change page. Texts come from the ini section named after the page's runtime
 * class, so every subclass reads its own section.
 */
#include "framebase.h"

#include "controls/groupbox.h"
#include "controls/image.h"
#include "controls/trifacebtn.h"
#include "core/globalvar.h"
#include "ui/formres.h"
#include "ui/widgetutility.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {
constexpr int BUTTON_W = 85;
constexpr int BUTTON_H = 21;
constexpr int BUTTON_TOP = 290;
} // namespace

TFrameBase::TFrameBase(QWidget *parent) : QWidget(parent)
{
    SetOwnsComponents(this);
    resize(PAGE_WIDTH, PAGE_HEIGHT);
}

TFrameBase::~TFrameBase() = default;

QString TFrameBase::ClassName() const
{
    // metaObject() gives the most derived Q_OBJECT class, so a page like TFrameDevIPCfg reads its
    // own section.
    return QString::fromLatin1(metaObject()->className());
}

QString TFrameBase::PageText(const char *key, const QString &def) const
{
    // Read at call time, so the value reflects the ini as it is now rather than at InitPage.
    return g_Var.ReadString(ClassName(), QString::fromLatin1(key), def);
}

void TFrameBase::InitPage()
{
    // Without an ini the page keeps the captions its constructor set.
    if (!g_Var.Ini)
        return;
    CIniLock lock(*g_Var.Ini);
    LoadTexts(this, ClassName(), lock.file());
}

void TFrameBase::ClosePage() {}

bool TFrameBase::EnterPage(TFrameBase *prevPage, int direction, LPARAM)
{
    if (direction == DIR_FORWARD)
        ReturnPage = prevPage;
    return true;
}

void TFrameBase::AfterEnterPage(TFrameBase *, int, LPARAM) {}

bool TFrameBase::LeavePage(TFrameBase *, int direction, LPARAM)
{
    if (direction == DIR_BACKWARD)
        ReturnPage = nullptr;
    return true;
}

void TFrameBase::AfterLeavePage(TFrameBase *, int, LPARAM) {}

void TFrameBase::WndProc(TMessage &) {}

bool TFrameBase::event(QEvent *e)
{
    // Message events are dispatched before Qt's own handling and end there when handled.
    if (DispatchMessageEvent(e, this))
        return true;
    return QWidget::event(e);
}

void TFrameBase::CreateBackground()
{
    ImgBG = new TImage(this);
    ImgBG->setObjectName(QStringLiteral("ImgBG"));
    ImgBG->setGeometry(0, 0, PAGE_WIDTH, PAGE_HEIGHT);
    // Lowered so that controls created before or after it stay on top.
    ImgBG->lower();
}

QRect TFrameBase::ExitRect()
{
    return QRect(20, BUTTON_TOP, BUTTON_W, BUTTON_H);
}

QRect TFrameBase::BackRect()
{
    // Back sits 10 pixels left of Next: 600 − 20 − 170 − 10 = 400, with Next at 495 and Exit at
    // 20, all at y 290.
    return QRect(PAGE_WIDTH - 20 - 2 * BUTTON_W - 10, BUTTON_TOP, BUTTON_W, BUTTON_H);
}

QRect TFrameBase::NextRect()
{
    return QRect(PAGE_WIDTH - 20 - BUTTON_W, BUTTON_TOP, BUTTON_W, BUTTON_H);
}

TTrifaceBtn *TFrameBase::CreateButton(const QString &name, const QString &caption,
                                      const QRect &rect)
{
    auto *b = new TTrifaceBtn(this);
    b->setObjectName(name);
    b->setText(caption);
    b->setGeometry(rect);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void TFrameBase::CreateStandardButtons(const QString &exitCaption, const QString &backCaption,
                                       const QString &nextCaption)
{
    BtnExit = CreateButton(QStringLiteral("BtnExit"), exitCaption, ExitRect());
    BtnBack = CreateButton(QStringLiteral("BtnBack"), backCaption, BackRect());
    BtnNext = CreateButton(QStringLiteral("BtnNext"), nextCaption, NextRect());
    // The buttons connect with this page as context, so a page can drop these connections with
    // disconnect(this) and wire its own.
    connect(BtnExit, &QPushButton::clicked, this, [] { Navigate(NAV_EXIT); });
    connect(BtnBack, &QPushButton::clicked, this, [] { Navigate(NAV_BACK); });
    connect(BtnNext, &QPushButton::clicked, this, [] { Navigate(NAV_NEXT); });
}

QGroupBox *TFrameBase::CreateGroupBox(const QString &name, const QString &title, const QRect &rect)
{
    auto *box = new TGroupBox(title, this);
    box->setObjectName(name);
    box->setGeometry(rect);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, Qt::white);
    // A white window colour for the box, matching the white frame.
    box->setPalette(pal);
    return box;
}

QLabel *TFrameBase::CreateLabel(QWidget *parent, const QString &name, const QString &text,
                                const QRect &rect, bool wordWrap)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(rect);
    l->setWordWrap(wordWrap);
    // Wrapped text is top-aligned so lines start at the top; single lines are centred vertically
    // in their rectangle.
    l->setAlignment(wordWrap ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QRadioButton *TFrameBase::CreateRadio(QWidget *parent, const QString &name, const QString &text,
                                      const QRect &rect)
{
    auto *r = new QRadioButton(text, parent);
    r->setObjectName(name);
    r->setGeometry(rect);
    return r;
}

void TFrameBase::SkinBackground()
{
    if (ImgBG && FormRes)
        ImgBG->SetPicture(FormRes->Picture(QStringLiteral("ImgFrameBG")));
}

void TFrameBase::SkinButton(TTrifaceBtn *button)
{
    // Without FormRes the button keeps its plain face.
    if (button == nullptr || FormRes == nullptr)
        return;
    button->SetFace(FormRes->Picture(QStringLiteral("ImgBtnN")));
    button->SetFaceOver(FormRes->Picture(QStringLiteral("ImgBtnH")));
    button->SetFaceDown(FormRes->Picture(QStringLiteral("ImgBtnD")));
    // Magenta in the faces is treated as transparent, and auto shape fits the button to that
    // outline.
    button->SetTransColor(QColor(255, 0, 255));
    button->SetAutoShape(true);
}

void TFrameBase::Navigate(WPARAM what)
{
    PostMessage(MainForm(), UM_NAVIGATE, what, 0);
}
