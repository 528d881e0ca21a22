// The printer set-up dialog in real widgets: it offers the printers it is given and nothing
// else, answers what the user confirmed with keys alone, and asks the print service nothing.
#include "runtime/qt/printer_setup_dialog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <atomic>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/text/printer_names.h"
#include "runtime/ui/dialogs.h"
#include "tests/runtime/qt/qt_test_support.h"
#include "tests/support/silent_print_service.h"
#include "tests/support/temp_dir.h"

namespace {

using rt::qt::PrinterSetupDialog;

// As the print service lists them, in the Windows code page ("Béta").
const std::vector<std::string> kPrinters = {"Alpha", "B\xE9ta", "Gamma"};

// "Select A Printer" opened by the program with `printers` over `settings`; the answer and
// the settings it confirmed are kept once the program goes on.
class SelectAPrinter {
  public:
    SelectAPrinter(const std::vector<std::string>& printers, rt::PrinterSettings settings)
        : settings_(std::move(settings)) {
        session_.start([this, printers] {
            answer_ = rt::printerDialog("Select A Printer", settings_, printers) ? 1 : 0;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] {
            session_.settle();
            dialog_ = dynamic_cast<PrinterSetupDialog*>(qttest::shownDialog());
            return dialog_ != nullptr && dialog_->isVisible();
        }));
    }

    PrinterSetupDialog* dialog() const { return dialog_; }
    template <typename W>
    W* part(const char* name) const {
        return dialog_->findChild<W*>(name);
    }
    // A key as the user types it, to whatever part of the dialog has the keyboard.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* to = dialog_->focusWidget() ? dialog_->focusWidget() : dialog_;
        QTest::keyClick(to, key, modifiers);
    }
    void type(const QString& text) { QTest::keyClicks(dialog_->focusWidget(), text); }
    QWidget* focused() const { return dialog_->focusWidget(); }

    // The dialog's answer (1 OK, 0 cancelled) once the program has it.
    int finish() {
        EXPECT_TRUE(QTest::qWaitFor([&] {
            session_.settle();
            return answer_ >= 0;
        }));
        EXPECT_TRUE(session_.finish());
        return answer_;
    }
    const rt::PrinterSettings& settings() const { return settings_; }

  private:
    rt::PrinterSettings settings_;  // before the session, which ends the program first
    std::atomic<int> answer_{-1};
    qttest::QtSession session_;
    PrinterSetupDialog* dialog_ = nullptr;
};

QStringList itemsOf(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

// The printer chosen is the one the settings name when it is listed, otherwise the first;
// only the printers given are offered. Every text shows whole, and Escape answers nothing
// and leaves the settings as they were.
TEST(PrinterSetupDialog, OffersThePrintersListedWithTheCurrentOneChosen) {
    struct Case {
        std::string device;
        QString chosen;
    };
    const Case cases[] = {
        {"Gamma", "Gamma"}, {"B\xE9ta", "B\u00e9ta"}, {"", "Alpha"}, {"Removed Printer", "Alpha"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        rt::PrinterSettings given;
        given.device = c.device;
        given.copies = 4;
        SelectAPrinter shown(kPrinters, given);
        ASSERT_NE(shown.dialog(), nullptr);
        EXPECT_EQ(shown.dialog()->windowTitle(), "Select A Printer");
        auto* printer = shown.part<QComboBox>("printer");
        ASSERT_NE(printer, nullptr);
        EXPECT_EQ(itemsOf(*printer), QStringList({"Alpha", "B\u00e9ta", "Gamma"}));
        EXPECT_EQ(printer->currentText(), c.chosen);
        EXPECT_EQ(shown.part<QSpinBox>("copies")->value(), 4);
        EXPECT_EQ(shown.focused(), printer);
        for (auto* button : shown.dialog()->findChildren<QAbstractButton*>())
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        for (auto* label : shown.dialog()->findChildren<QLabel*>())
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        EXPECT_GE(printer->width(), printer->sizeHint().width());
        shown.press(Qt::Key_Escape);
        EXPECT_EQ(shown.finish(), 0);
        EXPECT_EQ(shown.settings().device, c.device);
        EXPECT_EQ(shown.settings().copies, 4);
    }
}

// A queue named in a script the records' code page lacks is shown by its own name and chosen
// by the name the print backend gave, so that the job goes to that queue.
TEST(PrinterSetupDialog, AQueueNamedInAnyScriptIsShownAndChosenByItsOwnName) {
    const std::string kept = rt::printerNameOfQueue("Печать");
    rt::PrinterSettings given;
    given.device = "Alpha";
    SelectAPrinter shown({"Alpha", kept}, given);
    ASSERT_NE(shown.dialog(), nullptr);
    EXPECT_EQ(itemsOf(*shown.part<QComboBox>("printer")), QStringList({"Alpha", "Печать"}));
    shown.press(Qt::Key_Down);
    shown.press(Qt::Key_Return);
    ASSERT_EQ(shown.finish(), 1);
    EXPECT_EQ(shown.settings().device, kept);
}

// A printer, copies and collation chosen with the keyboard alone (Tab goes from the printer
// to printing into a file, past the file's name while it does not apply, to the copies and to
// collation); Enter confirms them.
TEST(PrinterSetupDialog, EnterAnswersThePrinterCopiesAndCollationChosen) {
    rt::PrinterSettings given;
    given.device = "Alpha";
    SelectAPrinter shown(kPrinters, given);
    ASSERT_NE(shown.dialog(), nullptr);
    shown.press(Qt::Key_Down);  // the next printer
    shown.press(Qt::Key_Tab);
    EXPECT_EQ(shown.focused(), shown.part<QCheckBox>("printToFile"));
    shown.press(Qt::Key_Tab);
    ASSERT_EQ(shown.focused(), shown.part<QSpinBox>("copies"));
    shown.press(Qt::Key_A, Qt::ControlModifier);
    shown.type("12");
    shown.press(Qt::Key_Tab);
    ASSERT_EQ(shown.focused(), shown.part<QCheckBox>("collate"));
    shown.press(Qt::Key_Space);
    shown.press(Qt::Key_Return);
    ASSERT_EQ(shown.finish(), 1);
    EXPECT_EQ(shown.settings().device, "B\xE9ta");
    EXPECT_FALSE(shown.settings().printToFile);
    EXPECT_EQ(shown.settings().fileName, "");
    EXPECT_EQ(shown.settings().copies, 12);
    EXPECT_TRUE(shown.settings().collate);
}

// The copies offered are the caller's range: 20 cannot be typed where 15 is the most, so
// that nothing is made into another number behind the user's back.
TEST(PrinterSetupDialog, OffersTheCopiesOfTheCallersRange) {
    rt::PrinterSettings given;
    given.device = "Alpha";
    given.mostCopies = 15;
    SelectAPrinter shown(kPrinters, given);
    ASSERT_NE(shown.dialog(), nullptr);
    auto* copies = shown.part<QSpinBox>("copies");
    EXPECT_EQ(copies->minimum(), 1);
    EXPECT_EQ(copies->maximum(), 15);
    shown.press(Qt::Key_Tab);
    shown.press(Qt::Key_Tab);
    ASSERT_EQ(shown.focused(), copies);
    shown.press(Qt::Key_A, Qt::ControlModifier);
    shown.type("20");
    EXPECT_NE(copies->text(), "20");
    shown.press(Qt::Key_Return);
    ASSERT_EQ(shown.finish(), 1);
    EXPECT_GE(shown.settings().copies, 1);
    EXPECT_LE(shown.settings().copies, 15);
}

// Printing into a file: the box ticked makes the name apply; the name typed is the answer,
// and the printer stays the one given.
TEST(PrinterSetupDialog, EnterAnswersPrintingIntoTheFileNamed) {
    testsupport::TempDir dir;
    const std::string file = (dir.path() / "into a file.pdf").string();
    rt::PrinterSettings given;
    given.device = "Gamma";
    given.copies = 2;
    given.collate = true;
    SelectAPrinter shown(kPrinters, given);
    ASSERT_NE(shown.dialog(), nullptr);
    shown.press(Qt::Key_Tab);
    shown.press(Qt::Key_Space);
    EXPECT_FALSE(shown.part<QComboBox>("printer")->isEnabled());
    shown.press(Qt::Key_Tab);
    ASSERT_EQ(shown.focused(), shown.part<QLineEdit>("fileName"));
    shown.type(QString::fromStdString(file));
    shown.press(Qt::Key_Return);
    ASSERT_EQ(shown.finish(), 1);
    EXPECT_TRUE(shown.settings().printToFile);
    EXPECT_EQ(shown.settings().fileName, file);
    EXPECT_EQ(shown.settings().device, "Gamma");
    EXPECT_EQ(shown.settings().copies, 2);
    EXPECT_TRUE(shown.settings().collate);
}

// OK pressed in the dialog; a box it shows is answered with `button` as it shows. Answers
// the box's text (empty when none showed).
std::string okAnswering(SelectAPrinter& shown, QMessageBox::StandardButton button) {
    QString said;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                answering.stop();
                said = box->text();
                box->button(button)->click();
                return;
            }
    });
    answering.start(10);
    QTest::mouseClick(shown.dialog()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
    return said.toStdString();
}

// The file chosen with "..." in the toolkit's save dialog fills the name. A file that exists is
// replaced only when the user agrees on OK: "No" keeps the dialog open.
TEST(PrinterSetupDialog, AFileChosenOrTypedThatExistsIsReplacedOnlyWhenAgreed) {
    testsupport::TempDir dir;
    const std::string file = (dir.path() / "there.pdf").string();
    std::ofstream(file) << "kept";
    rt::PrinterSettings given;
    given.printToFile = true;
    SelectAPrinter shown(kPrinters, given);
    ASSERT_NE(shown.dialog(), nullptr);
    QTest::mouseClick(shown.part<QPushButton>("chooseFile"), Qt::LeftButton);
    QFileDialog* files = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        files = shown.dialog()->findChild<QFileDialog*>();
        return files != nullptr && files->isVisible();
    }));
    EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
    files->selectFile(QString::fromStdString(file));
    static_cast<QDialog*>(files)->accept();  // as its Save button does
    EXPECT_EQ(shown.part<QLineEdit>("fileName")->text().toStdString(), file);
    // The question comes on OK; its answer is given as it shows.
    for (const auto button : {QMessageBox::No, QMessageBox::Yes}) {
        EXPECT_EQ(okAnswering(shown, button),
                  file + " already exists.\nDo you want to replace it?");
        if (button == QMessageBox::No) {
            EXPECT_TRUE(shown.dialog()->isVisible());
        }
    }
    ASSERT_EQ(shown.finish(), 1);
    EXPECT_TRUE(shown.settings().printToFile);
    EXPECT_EQ(shown.settings().fileName, file);
}

// A file another program holds is refused on OK before any question, in the words every
// entrance of a file to write uses; the dialog stays open and the file keeps its bytes.
TEST(PrinterSetupDialog, AFileThatCannotBeReplacedIsRefusedBeforeAnyQuestion) {
    testsupport::TempDir dir;
    const std::string file = (dir.path() / "held.pdf").string();
    std::ofstream(file) << "kept";
    const int held = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    rt::PrinterSettings given;
    given.printToFile = true;
    given.fileName = file;
    SelectAPrinter shown(kPrinters, given);
    ASSERT_NE(shown.dialog(), nullptr);
    EXPECT_EQ(okAnswering(shown, QMessageBox::Ok), file + " cannot be replaced: Access Denied.");
    EXPECT_TRUE(shown.dialog()->isVisible());
    shown.dialog()->reject();
    EXPECT_EQ(shown.finish(), 0);
    ::close(held);
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
}

// The dialog shows, and is answered, while the print service takes connections and answers
// nothing: it never connects to it.
TEST(PrinterSetupDialog, ShowsAndAnswersWithoutAskingThePrintService) {
    testsupport::SilentPrintService silent(testsupport::SilentAt::LookUp);
    ASSERT_EQ(silent.start(), "");
    rt::PrinterSettings given;
    given.device = "Gamma";
    SelectAPrinter shown(kPrinters, given);
    ASSERT_NE(shown.dialog(), nullptr);
    EXPECT_EQ(silent.connections(), 0);
    shown.press(Qt::Key_Return);
    ASSERT_EQ(shown.finish(), 1);
    EXPECT_EQ(shown.settings().device, "Gamma");
    EXPECT_EQ(silent.connections(), 0);
}

}  // namespace
