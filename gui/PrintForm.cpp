/*
 * Prints a screen image of a form. The form is grabbed into an image, the user confirms the
 * printer, and the image is drawn scaled at the page's top left in one painter session.
 * PrintImageSize does the scaling, and the default-printer overload only finds a printer and hands
 * over.
 */
#include "gui/PrintForm.h"

#include "base/MessageBox.h"
#include "base/wtAlg32.h"
#include "platform/PrinterService.h"
#include "platform/QtText.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// A job the printer refused is reported, never dropped in silence.
void reportPrintFailure(const QPrinter& printer)
{
    ShowErrorMessage("Fout bij afdrukken scherm:\r\nDe afdruk naar " + Cp1252FromQt(printer.printerName()) +
                         " kon niet worden gestart.",
                     false);
}

} // namespace

QSize PrintImageSize(QSize image, QSize page)
{
    // Any empty size gives 0 x 0, which also keeps the divisions below from dividing by zero.
    if (image.width() <= 0 || image.height() <= 0 || page.width() <= 0 || page.height() <= 0)
        return {0, 0};
    // A tall form on a portrait page must not run off its bottom: the smaller of the two scales wins.
    const double scale = std::min(static_cast<double>(page.width()) / image.width(),
                                  static_cast<double>(page.height()) / image.height());
    // Example: an 800 x 1200 image on a 4800 x 6000 page scales by 6 across and 5 down, and the
    // smaller factor gives 4000 x 6000. The min with the page stops rounding from passing the
    // edge.
    const int width = std::min(page.width(), static_cast<int>(std::lround(image.width() * scale)));
    const int height = std::min(page.height(), static_cast<int>(std::lround(image.height() * scale)));
    return {width, height};
}

bool PrintForm(QWidget* form, QPrinter& printer)
{
    if (form == nullptr)
        return false;
    const QImage image = form->grab().toImage();
    const std::string question = "Afdruk scherm naar " + Cp1252FromQt(printer.printerName()) + "?";
    if (ShowMessageBox(question, TMsgDlgType::mtConfirmation, mbOK | mbCancel, 0) != mrOk)
        return false;
    QPainter painter;
    if (!painter.begin(&printer)) {
        reportPrintFailure(printer);
        return false;
    }
    // The printable area in device pixels at the printer's resolution; the image is fitted to this
    // size.
    const QSize page = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    painter.drawImage(QRect(QPoint(0, 0), PrintImageSize(image.size(), page)), image);
    // end() finishes the job, and a false here is reported in the same way as a refused start.
    if (!painter.end()) {
        reportPrintFailure(printer);
        return false;
    }
    return true;
}

bool PrintForm(QWidget* form)
{
    const std::unique_ptr<QPrinter> printer = CurrentPrinterService().DefaultPrinter(QPrinter::HighResolution);
    // A null printer from the service means none is installed.
    if (!printer) {
        ShowMessageBox("Er is geen printer ge\xEFnstalleerd.", TMsgDlgType::mtInformation, mbOK, 0);
        return false;
    }
    return PrintForm(form, *printer);
}
