// The dialog service: every message box, save-file and print dialog of the
// program goes through here. Tests install an answerer that records what
// would have been shown and returns a scripted answer, so nothing blocks.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QMessageBox;
class QWidget;
class QPrinter;

// Message-box flags and answers, as the Windows API numbers them.
constexpr unsigned MB_OK = 0x00;
constexpr unsigned MB_YESNO = 0x04;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

class IDialogAnswerer {
public:
    virtual ~IDialogAnswerer() = default;
    virtual int MessageBox(QWidget *parent, const QString &text, const QString &caption,
                           unsigned flags) = 0;
    // The chosen file name, or the empty text when cancelled.
    virtual QString SaveFileName(QWidget *parent, const QString &defaultExt,
                                 const QString &filter) = 0;
    // True when the user confirmed; `printer` is set up as chosen.
    virtual bool PrintDialog(QWidget *parent, QPrinter *printer) = 0;
};

// Install an answerer (null restores the real dialogs). Returns the previous.
IDialogAnswerer *SetDialogAnswerer(IDialogAnswerer *answerer);

int ShowMessageBox(QWidget *parent, const QString &text, const QString &caption, unsigned flags);
// The message box ShowMessageBox runs, built but not shown. It is at least
// as wide as its caption needs in the title bar, so a short text does not
// cut the product's name off.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget *parent, const QString &text,
                                            const QString &caption, unsigned flags);
// The width a window needs to show `caption` uncut in its title bar.
int TitleBarWidth(const QString &caption);
QString GetSaveFileName(QWidget *parent, const QString &defaultExt, const QString &filter);
bool RunPrintDialog(QWidget *parent, QPrinter *printer);

// For tests: records every request and answers from a script.
class CRecordingAnswerer : public IDialogAnswerer {
public:
    struct Box {
        QString text;
        QString caption;
        unsigned flags;
    };
    QList<Box> boxes;
    QList<int> boxAnswers;    // consumed in order; IDOK/IDYES when empty
    QStringList saveAnswers;  // consumed in order; cancel when empty
    QList<bool> printAnswers; // consumed in order; cancel when empty
    int saveRequests = 0;
    int printRequests = 0;
    QString printToPdf; // when set, confirmed print dialogs print here

    int MessageBox(QWidget *parent, const QString &text, const QString &caption,
                   unsigned flags) override;
    QString SaveFileName(QWidget *parent, const QString &defaultExt,
                         const QString &filter) override;
    bool PrintDialog(QWidget *parent, QPrinter *printer) override;
};

// Installs a recorder for the life of this object.
class CScopedAnswerer {
public:
    CScopedAnswerer() : m_previous(SetDialogAnswerer(&recorder)) {}
    ~CScopedAnswerer() { SetDialogAnswerer(m_previous); }
    CRecordingAnswerer recorder;

private:
    IDialogAnswerer *m_previous;
};
