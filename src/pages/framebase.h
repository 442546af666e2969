// The page contract: every wizard step is a page of fixed size that the host
// window shows one at a time, driving it through six operations.
#pragma once

#include "platform/messages.h"

#include <QRect>
#include <QWidget>

class QGroupBox;
class QLabel;
class QRadioButton;
class TImage;
class TTrifaceBtn;

constexpr int PAGE_WIDTH = 600;
constexpr int PAGE_HEIGHT = 324;
constexpr int DIR_FORWARD = 0;
constexpr int DIR_BACKWARD = 1;

class TFrameBase : public QWidget, public IMessageHandler {
    Q_OBJECT
public:
    explicit TFrameBase(QWidget *parent = nullptr);
    ~TFrameBase() override;

    // The page from which this one was last entered going forward.
    TFrameBase *ReturnPage = nullptr;

    virtual void InitPage();
    virtual void ClosePage();
    virtual bool EnterPage(TFrameBase *prevPage, int direction, LPARAM arg);
    virtual void AfterEnterPage(TFrameBase *prevPage, int direction, LPARAM arg);
    virtual bool LeavePage(TFrameBase *nextPage, int direction, LPARAM arg);
    virtual void AfterLeavePage(TFrameBase *nextPage, int direction, LPARAM arg);

    // Engine notifications forwarded by the host; the base ignores them.
    void WndProc(TMessage &msg) override;

    // The class name, which also names the page's text section.
    QString ClassName() const;
    // A text of the page's section that is looked up when used (a caption
    // that changes with the device's mode or the user's choice).
    QString PageText(const char *key, const QString &def) const;

    TImage *ImgBG = nullptr;
    TTrifaceBtn *BtnExit = nullptr;
    TTrifaceBtn *BtnBack = nullptr;
    TTrifaceBtn *BtnNext = nullptr;

protected:
    bool event(QEvent *e) override;

    // Builders for the controls every page has. Each control gets its
    // component name as object name.
    void CreateBackground();
    // Exit at the left, Back and Next at the right of the button row; each
    // posts its navigation request when clicked.
    void CreateStandardButtons(const QString &exitCaption = QStringLiteral("Exit"),
                               const QString &backCaption = QStringLiteral("Back"),
                               const QString &nextCaption = QStringLiteral("Next"));
    TTrifaceBtn *CreateButton(const QString &name, const QString &caption, const QRect &rect);
    // The white frame most pages gather their controls in.
    QGroupBox *CreateGroupBox(const QString &name, const QString &title, const QRect &rect);
    QLabel *CreateLabel(QWidget *parent, const QString &name, const QString &text,
                        const QRect &rect, bool wordWrap = false);
    QRadioButton *CreateRadio(QWidget *parent, const QString &name, const QString &text,
                              const QRect &rect);

    // Skin: ImgBG from ImgFrameBG, the three faces on every skinned button of
    // the page given.
    void SkinBackground();
    static void SkinButton(TTrifaceBtn *button);

    // Posts UM_NAVIGATE to the application's main window.
    static void Navigate(WPARAM what);

    // Standard button rectangles of the bottom row.
    static QRect ExitRect();
    static QRect BackRect();
    static QRect NextRect();
};
