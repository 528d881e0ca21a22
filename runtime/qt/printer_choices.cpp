#include "runtime/qt/printer_choices.h"

#include <QCheckBox>
#include <QEvent>
#include <QPrintDialog>
#include <QTabWidget>
#include <QWidget>

namespace rt::qt {
namespace {

// Qt's own names for the parts of its dialog that the answer does not carry.
constexpr const char* kUnkeptParts[] = {
    "gbPrintRange",  // print range and page set
    "reverse",       // the last page first
    "properties",    // the printer's page size, margins and job options
};

// Qt shows some parts again when it updates the dialog (on showing it, on another printer):
// a part taken off stays off whenever Qt shows it.
class StaysHidden : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShowToParent)
            if (auto* widget = qobject_cast<QWidget*>(watched)) widget->hide();
        return false;
    }
};

}  // namespace

void offerOnlyKeptPrinterChoices(QPrintDialog& dialog) {
    auto* keeper = new StaysHidden(&dialog);
    for (const char* name : kUnkeptParts) {
        if (auto* part = dialog.findChild<QWidget*>(name)) {
            part->hide();
            part->installEventFilter(keeper);
        }
    }
    // The page order stays the first page first.
    if (auto* reverse = dialog.findChild<QCheckBox*>("reverse")) reverse->setChecked(false);
    // The options tab holds only colour and two-sided printing.
    if (auto* tabs = dialog.findChild<QTabWidget*>("tabs"))
        if (auto* options = dialog.findChild<QWidget*>("optionsTab"))
            if (const int index = tabs->indexOf(options); index >= 0) tabs->removeTab(index);
}

}  // namespace rt::qt
