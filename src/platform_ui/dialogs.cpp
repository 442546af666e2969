#include "dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace {

IDialogAnswerer *g_answerer = nullptr;

int realMessageBox(QWidget *parent, const QString &text, const QString &caption, unsigned flags)
{
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(text);
    if (flags & MB_ICONINFORMATION)
        box.setIcon(QMessageBox::Information);
    else if (flags & MB_ICONQUESTION)
        box.setIcon(QMessageBox::Question);
    if ((flags & 0x0F) == MB_YESNO) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::No ? IDNO : IDYES;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return IDOK;
}

} // namespace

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
    const bool ok = !printAnswers.isEmpty() && printAnswers.takeFirst();
    if (ok && !printToPdf.isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printToPdf);
    }
    return ok;
}
