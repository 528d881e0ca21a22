#pragma once
// The printer set-up dialog: a printer among those the print service listed when asked, or
// printing into a PDF file, copies and collation; exactly what its answer carries. It is built
// from the list it is given and asks the print service nothing, so a service that stops
// answering after the list cannot hold it (the toolkit's own print dialog asks for the printers
// again, without a time limit).

#include <QDialog>
#include <string>
#include <vector>

#include "runtime/ui/backend.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace rt::qt {

class PrinterSetupDialog : public QDialog {
  public:
    // `printers` as the program keeps their names (printer_names.h), as `settings.device`; the
    // device is chosen when listed, otherwise the first printer.
    PrinterSetupDialog(const std::vector<std::string>& printers, const PrinterSettings& settings,
                       QWidget* parent = nullptr);

    // What the user confirmed, over the settings given: a printer is kept only when printing
    // to a device, a file name only when printing into a file.
    PrinterSettings confirmed() const;

    void accept() override;

  private:
    void chooseFile();
    void showWhatApplies();
    std::string fileSystemName() const;

    PrinterSettings given_;
    QComboBox* printer_;
    QCheckBox* printToFile_;
    QLineEdit* fileName_;
    QPushButton* chooseFile_;
    QSpinBox* copies_;
    QCheckBox* collate_;
    std::string chosenFile_;  // the file system's name of the file chosen, as its bytes
    QString chosenShown_;     // and as the entry shows it
};

}  // namespace rt::qt
