#pragma once

#include <QSize>

class QPrinter;
class QWidget;

// The screen print of a form: asks "Afdruk scherm naar <printer>?" (confirmation, OK and Cancel) and prints the
// form's image as one job at the page's top left corner, as large as fits the page in both directions.

// The size of an image of `image` scaled to fit `page` in both directions, in whole device pixels.
[[nodiscard]] QSize PrintImageSize(QSize image, QSize page);

// On the default printer; with no printer installed an information box says so. True when printed.
bool PrintForm(QWidget* form);
// On the given printer (the print-to-file printer of tests and of the preview). A job the printer cannot start is
// reported with ShowErrorMessage and gives false.
bool PrintForm(QWidget* form, QPrinter& printer);
