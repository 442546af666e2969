// The program in this process, its windows made as its entry makes them
// (skin holder, launcher as the main window, the engine posting to the
// launcher), and a user who drives it with the mouse and the keyboard only:
// the launcher's Setup Wizard button, the controls of the page on show and
// of the dialogs it opens. Message boxes go to a recorder that answers OK
// and Yes. Steps return false (and say why with qWarning) when the user
// cannot do them, so tests write QVERIFY(user.Click("BtnNext")).
#pragma once

#include "platform_ui/dialogs.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QDialog;
class QWidget;
class TFormAutorun;
class TFormMain;
class TFormRes;
class TFormUDP;
class TFrameBase;

class CWizardUser {
public:
    // How long a step waits for the program to get where it should be.
    static constexpr int kWaitMs = 10000;

    // Makes the windows for the profile loaded in g_Var and shows the
    // launcher.
    CWizardUser();
    ~CWizardUser();
    CWizardUser(const CWizardUser &) = delete;
    CWizardUser &operator=(const CWizardUser &) = delete;

    TFormAutorun &Launcher() const { return *m_launcher; }
    TFormMain *Wizard() const;
    TFormUDP &Engine() const { return *m_engine; }
    CRecordingAnswerer &Answers() { return m_answers.recorder; }
    // The texts of the message boxes shown so far.
    QStringList Boxes() const;

    // Clicks the launcher's Setup Wizard button; `script` runs queued inside
    // the wizard's modal loop. Returns when the wizard has closed; a script
    // that ends with the wizard still open (a failed check) has it closed.
    // False when the wizard did not open.
    bool OpenWizard(const std::function<void()> &script);

    // The page on show, the profile container's sub-page when that is on
    // show: its component name ("FrameDevList1", "FrameWlProfPSK1").
    QString Page() const;
    bool WaitForPage(const QString &name, int timeoutMs = kWaitMs) const;
    // A control of the page on show (or of the open dialog) by name.
    QWidget *Control(const QString &name) const;
    template <class T> T *Control(const QString &name) const
    {
        return qobject_cast<T *>(Control(name));
    }

    // What a control shows (its text); empty when there is no such control.
    QString Text(const QString &name) const;
    // Waits until the control shows `text`.
    bool Shows(const QString &name, const QString &text, int timeoutMs = kWaitMs) const;

    // Clicks a button, radio button or check box where it takes the click,
    // once it is shown and enabled.
    bool Click(const QString &name);
    // Replaces the text of an edit by typing.
    bool Type(const QString &edit, const QString &text);
    // Types a dotted address into an address edit, from its first box.
    bool TypeAddress(const QString &edit, const QString &dotted);
    // Picks the item `text` of a drop-down list with the keyboard.
    bool Choose(const QString &combo, const QString &text);
    // Clicks the row of a list whose `column` reads `text`, once listed.
    bool PickRow(const QString &list, const QString &text, int column = 0);
    // Clicks `name`, which opens a modal dialog; `inDialog` runs inside it
    // (and the dialog is cancelled if it is still open afterwards).
    bool ClickOpening(const QString &name, const std::function<void(QDialog &)> &inDialog);
    // Exit, then Yes: true once the wizard has closed.
    bool Exit();

private:
    TFrameBase *PageOnShow() const;
    QWidget *Scope() const;
    QWidget *Find(const QString &name) const;
    bool Activate(QWidget *w) const;

    CScopedAnswerer m_answers;
    std::unique_ptr<TFormRes> m_res;
    std::unique_ptr<TFormAutorun> m_launcher;
    std::unique_ptr<TFormUDP> m_engine;
    QDialog *m_dialog = nullptr; // the dialog ClickOpening works in
};
