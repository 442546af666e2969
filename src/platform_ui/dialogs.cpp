/*
 * Routes every message box, save dialog and print dialog through one global answerer pointer. When
 * it is set, the call goes to the answerer and nothing is shown; when it is null, the real Qt
 * dialog runs modally. MakeMessageBox builds the box from Windows-style flags, and realMessageBox
 * maps the pressed button back to IDOK, IDYES or IDNO. CRecordingAnswerer logs each request and
 * replies from queues. When a queue is empty, it falls back to confirming a message box and
 * cancelling file and print dialogs.
 */
#include "dialogs.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace {

IDialogAnswerer *g_answerer = nullptr;

// The window icon, the close button and the window manager's padding.
constexpr int TITLE_BAR_EXTRA = 120;

int realMessageBox(QWidget *parent, const QString &text, const QString &caption, unsigned flags)
{
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(parent, text, caption, flags);
    const int result = box->exec();
    // The low four bits select the button set. Only MB_YESNO yields a yes/no answer, and any
    // result other than No reads as IDYES.
    if ((flags & 0x0F) == MB_YESNO)
        return result == QMessageBox::No ? IDNO : IDYES;
    return IDOK;
}

} // namespace

int TitleBarWidth(const QString &caption)
{
    const QFontMetrics fm(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    return fm.horizontalAdvance(caption) + TITLE_BAR_EXTRA;
}

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget *parent, const QString &text,
                                            const QString &caption, unsigned flags)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(caption);
    box->setText(text);
    // When both icon bits are set, the information icon wins.
    if (flags & MB_ICONINFORMATION)
        box->setIcon(QMessageBox::Information);
    else if (flags & MB_ICONQUESTION)
        box->setIcon(QMessageBox::Question);
    if ((flags & 0x0F) == MB_YESNO) {
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Yes is the default button, so Enter answers IDYES.
        box->setDefaultButton(QMessageBox::Yes);
    } else {
        box->setStandardButtons(QMessageBox::Ok);
    }
    // The box sizes itself to its text; a spacer across its grid is the
    // one minimum width it keeps.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout()))
        grid->addItem(
            new QSpacerItem(TitleBarWidth(caption), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
            grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

IDialogAnswerer *SetDialogAnswerer(IDialogAnswerer *answerer)
{
    IDialogAnswerer *old = g_answerer;
    g_answerer = answerer;
    return old;
}

int ShowMessageBox(QWidget *parent, const QString &text, const QString &caption, unsigned flags)
{
    if (g_answerer)
        return g_answerer->MessageBox(parent, text, caption, flags);
    return realMessageBox(parent, text, caption, flags);
}

QString GetSaveFileName(QWidget *parent, const QString &defaultExt, const QString &filter)
{
    if (g_answerer)
        return g_answerer->SaveFileName(parent, defaultExt, filter);
    QFileDialog dlg(parent);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(defaultExt);
    dlg.setNameFilter(filter);
    // Cancelling and an empty selection both give the empty text.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

bool RunPrintDialog(QWidget *parent, QPrinter *printer)
{
    if (g_answerer)
        return g_answerer->PrintDialog(parent, printer);
    QPrintDialog dlg(printer, parent);
    return dlg.exec() == QDialog::Accepted;
}

int CRecordingAnswerer::MessageBox(QWidget *, const QString &text, const QString &caption,
                                   unsigned flags)
{
    boxes.append(Box{text, caption, flags});
    // Scripted answers are used in order; once they run out, a yes/no box gets IDYES and any other
    // box gets IDOK.
    if (!boxAnswers.isEmpty())
        return boxAnswers.takeFirst();
    return (flags & 0x0F) == MB_YESNO ? IDYES : IDOK;
}

QString CRecordingAnswerer::SaveFileName(QWidget *, const QString &, const QString &)
{
    ++saveRequests;
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}

bool CRecordingAnswerer::PrintDialog(QWidget *, QPrinter *printer)
{
    ++printRequests;
    // && stops early, so takeFirst runs only on a non-empty list.
    const bool ok = !printAnswers.isEmpty() && printAnswers.takeFirst();
    // A confirmed dialog sends output to the PDF file when printToPdf is set, so a test can
    // inspect the printout.
    if (ok && !printToPdf.isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printToPdf);
    }
    return ok;
}
