/*
 * Shows the printer set-up dialog and turns the user's choices into PrinterSettings. The
 * constructor fills the controls from the given settings and printer list, and `showWhatApplies`
 * enables either the printer or the file controls. The file entry keeps two names: the bytes of
 * the name given or picked (`chosenFile_`) and the text shown for it (`chosenShown_`).
 * `fileSystemName` uses those bytes only while the entry still shows that text. `accept` checks
 * the file before closing, and `confirmed` reads the answer afterwards, over the settings given.
 */
#include "runtime/qt/printer_setup_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "runtime/qt/file_system_path.h"
#include "runtime/qt/names_not_shown.h"
#include "runtime/text/codepage.h"
#include "runtime/text/file_names.h"
#include "runtime/text/printer_names.h"
#include "runtime/text/user_files.h"

namespace rt::qt {
namespace {

// Messages built from the program's strings are in code page 1252; they are converted to UTF-8
// before Qt shows them.
QString fromCodePage(const std::string& s) {
    return QString::fromStdString(cp1252ToUtf8(s));
}

}  // namespace

PrinterSetupDialog::PrinterSetupDialog(const std::vector<std::string>& printers,
                                       const PrinterSettings& settings, QWidget* parent)
    : QDialog(parent), given_(settings) {
    printer_ = new QComboBox(this);
    printer_->setObjectName("printer");
    // Each printer shown by its queue's own name, and chosen by the name the program keeps.
    for (const std::string& name : printers)
        printer_->addItem(QString::fromStdString(queueOfPrinterName(name)),
                          QByteArray::fromStdString(name));
    // When the device is not listed, the combo box stays on the first printer it added, or at
    // index -1 when the list is empty.
    const auto current = std::find(printers.begin(), printers.end(), settings.device);
    if (current != printers.end())
        printer_->setCurrentIndex(static_cast<int>(current - printers.begin()));
    printer_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    printer_->setMinimumContentsLength(24);

    printToFile_ = new QCheckBox("Print to &file", this);
    printToFile_->setObjectName("printToFile");
    printToFile_->setChecked(settings.printToFile);

    // Seeded with the given name's bytes, so an unchanged entry hands them back exactly, even when
    // the UTF-8 reading of them shows something else.
    chosenFile_ = settings.fileName;
    chosenShown_ = QString::fromStdString(settings.fileName);
    fileName_ = new QLineEdit(chosenShown_, this);
    fileName_->setObjectName("fileName");
    fileName_->setMinimumWidth(fileName_->fontMetrics().averageCharWidth() * 40);
    chooseFile_ = new QPushButton("...", this);
    chooseFile_->setObjectName("chooseFile");
    chooseFile_->setAutoDefault(false);
    chooseFile_->setToolTip("Choose the file to print into");

    copies_ = new QSpinBox(this);
    copies_->setObjectName("copies");
    // The range needs an upper bound of at least 1. For example, with mostCopies 0 and copies 5,
    // the range is 1..1 and the value is 1.
    const int mostCopies = std::max(1, settings.mostCopies);
    copies_->setRange(1, mostCopies);
    copies_->setValue(std::clamp(settings.copies, 1, mostCopies));
    collate_ = new QCheckBox("C&ollate", this);
    collate_->setObjectName("collate");
    collate_->setChecked(settings.collate);

    auto* printerLabel = new QLabel("&Printer:", this);
    printerLabel->setBuddy(printer_);
    auto* fileLabel = new QLabel("File &name:", this);
    fileLabel->setBuddy(fileName_);
    auto* copiesLabel = new QLabel("&Copies:", this);
    copiesLabel->setBuddy(copies_);

    auto* grid = new QGridLayout;
    grid->addWidget(printerLabel, 0, 0);
    grid->addWidget(printer_, 0, 1, 1, 2);
    grid->addWidget(printToFile_, 1, 1, 1, 2);
    grid->addWidget(fileLabel, 2, 0);
    grid->addWidget(fileName_, 2, 1);
    grid->addWidget(chooseFile_, 2, 2);
    grid->addWidget(copiesLabel, 3, 0);
    auto* copiesRow = new QHBoxLayout;
    copiesRow->addWidget(copies_);
    copiesRow->addSpacing(12);
    copiesRow->addWidget(collate_);
    copiesRow->addStretch();
    grid->addLayout(copiesRow, 3, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);  // Enter confirms, Escape cancels
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetMinimumSize);  // nothing shown cut off

    setTabOrder(printer_, printToFile_);
    setTabOrder(printToFile_, fileName_);
    setTabOrder(fileName_, chooseFile_);
    setTabOrder(chooseFile_, copies_);
    setTabOrder(copies_, collate_);
    setTabOrder(collate_, buttons->button(QDialogButtonBox::Ok));
    setTabOrder(buttons->button(QDialogButtonBox::Ok), buttons->button(QDialogButtonBox::Cancel));

    connect(printToFile_, &QCheckBox::toggled, this, [this] { showWhatApplies(); });
    connect(chooseFile_, &QPushButton::clicked, this, [this] { chooseFile(); });
    showWhatApplies();
    (settings.printToFile ? static_cast<QWidget*>(fileName_) : printer_)->setFocus();
}

// The printer applies to printing on paper, the name to printing into a file.
void PrinterSetupDialog::showWhatApplies() {
    const bool intoFile = printToFile_->isChecked();
    // With no printers listed there is nothing to choose, so the box stays disabled even when
    // printing to a device.
    printer_->setEnabled(!intoFile && printer_->count() > 0);
    fileName_->setEnabled(intoFile);
    chooseFile_->setEnabled(intoFile);
}

// The toolkit's save dialog, as the program's file dialogs are shown; replacing a file is
// asked on OK, in the program's words, whichever way the name was given.
void PrinterSetupDialog::chooseFile() {
    auto* dialog = new QFileDialog(this, "Select A File...", QString(), "PDF File (*.pdf)");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Replacing a file is asked in `accept` instead, so that a typed name gets the same question.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!fileName_->text().isEmpty()) dialog->selectFile(fileName_->text());
    sayNamesNotShown(*dialog);
    // Only a name that `fileSystemPath` can map back to its bytes is taken. Otherwise the entry
    // keeps its earlier text and the warning says why.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& file) {
        if (const std::optional<std::string> name = fileSystemPath(file)) {
            chosenFile_ = *name;
            chosenShown_ = file;
            fileName_->setText(file);
        } else {
            QMessageBox::warning(this, windowTitle(),
                                 "The name " + file +
                                     " cannot be used: the bytes of its name are not UTF-8 and "
                                     "could not be found again.");
        }
    });
    // `open` returns at once and the choice arrives through `fileSelected`; WA_DeleteOnClose frees
    // the dialog once it closes.
    dialog->open();
}

// The name the entry gives as the file system's bytes: those of the name given or chosen
// while the entry still shows it, otherwise the text typed.
std::string PrinterSetupDialog::fileSystemName() const {
    const QString text = fileName_->text();
    // If the user picked "a.pdf" and then typed "b.pdf", the texts differ and the typed text is
    // converted instead.
    if (text == chosenShown_) return chosenFile_;
    // Typed text that `fileSystemPath` cannot map falls back to its UTF-8 bytes.
    return fileSystemPath(text).value_or(text.toStdString());
}

void PrinterSetupDialog::accept() {
    if (printToFile_->isChecked()) {
        const std::string name = fileSystemName();
        // The dialog stays open with the focus on the name, so the user can correct it.
        if (name.empty()) {
            QMessageBox::warning(this, windowTitle(),
                                 "Printing into a file needs the name of a file.");
            fileName_->setFocus();
            return;
        }
        // A file that cannot be replaced is said before any question.
        if (const std::string refusal = replaceRefusal(name); !refusal.empty()) {
            QMessageBox::warning(this, windowTitle(), fromCodePage(refusal));
            fileName_->setFocus();
            return;
        }
        std::error_code ec;
        // The error code keeps `exists` from throwing: a name it cannot check is treated as not
        // existing, and no question is asked. The question is asked only when `userFileKind`
        // returns nothing, and it defaults to No, so Enter keeps the file.
        const std::filesystem::path path = givenFilePath(name);
        if (std::filesystem::exists(path, ec) && userFileKind(path).empty() &&
            QMessageBox::question(
                this, windowTitle(),
                fromCodePage(shownFileName(name) + " already exists" + replacedFileFacts(path)) +
                    ".\nDo you want to replace it?",
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
            fileName_->setFocus();
            return;
        }
    }
    // Only this line closes the dialog as accepted, after the checks above have passed.
    QDialog::accept();
}

PrinterSettings PrinterSetupDialog::confirmed() const {
    PrinterSettings answer = given_;
    answer.printToFile = printToFile_->isChecked();
    // The name is cleared when printing to a device, so that it does not stay in the settings.
    answer.fileName = answer.printToFile ? fileSystemName() : std::string();
    // While printing into a file, or with no printer listed, the given device is kept.
    if (!answer.printToFile && printer_->currentIndex() >= 0)
        answer.device = printer_->currentData().toByteArray().toStdString();
    answer.copies = copies_->value();
    answer.collate = collate_->isChecked();
    return answer;
}

}  // namespace rt::qt
