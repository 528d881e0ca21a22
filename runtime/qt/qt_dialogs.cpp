/*
 * Shows each kind of model dialog as a non-modal Qt window and answers the model's dialog when the
 * user is done with it. presentDialog picks a builder by the dialog's kind. Each builder creates a
 * widget that deletes itself on close, connects its end signal to a DialogAnswer, shows it and
 * returns at once. DialogAnswer keeps a flag shared by all its copies, so the dialog is answered
 * once: by the user's choice, or with a fallback when the widget is destroyed first. The file and
 * printer dialogs write their result into the dialog object before they answer 1.
 */
#include "runtime/qt/qt_dialogs.h"

#include <QCursor>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <optional>

#include "runtime/qt/file_system_path.h"
#include "runtime/qt/key_routing.h"
#include "runtime/qt/names_not_shown.h"
#include "runtime/qt/printer_setup_dialog.h"
#include "runtime/qt/qt_window.h"
#include "runtime/text/codepage.h"
#include "runtime/ui/codes.h"
#include "runtime/ui/popup_menu.h"

namespace rt::qt {
namespace {

// Model text is code-page text; it is converted to UTF-8 before Qt sees it.
QString qs(const std::string& s) {
    return QString::fromStdString(cp1252ToUtf8(s));
}

// Answers a dialog once; a dialog destroyed unanswered (its parent window closed under it)
// answers `fallback`, so the thread waiting for it goes on.
class DialogAnswer {
  public:
    // Copies of a DialogAnswer are captured by value in several lambdas, and all of them share
    // state_. The destroyed handler captures that flag, not this, because the DialogAnswer that
    // made it may be gone by the time the widget dies.
    DialogAnswer(DialogPtr dialog, QObject* widget, int fallback, std::function<void()> answered)
        : dialog_(std::move(dialog)), answered_(std::move(answered)) {
        QObject::connect(widget, &QObject::destroyed, [state = state_, d = dialog_, fallback] {
            // The fallback path answers without running answered_; only a real answer runs that
            // hook.
            if (!*state) answerDialog(d, fallback);
            *state = true;
        });
    }
    // The first call wins. For example, a popup's action answers its number, and the deferred
    // answer(0) from aboutToHide then finds the flag set and returns.
    void operator()(int answer) const {
        if (*state_) return;
        *state_ = true;
        if (answered_) answered_();
        answerDialog(dialog_, answer);
    }
    // Lets a finished handler skip writing results into the dialog once it has been answered, for
    // example by the fallback.
    bool done() const { return *state_; }

  private:
    DialogPtr dialog_;
    std::function<void()> answered_;
    std::shared_ptr<bool> state_ = std::make_shared<bool>(false);
};

struct ButtonRole {
    int code;
    QMessageBox::StandardButton button;
};
// Buttons are added in this order. With Yes, No and Cancel, No first becomes the escape button and
// Cancel then replaces it.
constexpr ButtonRole kButtons[] = {
    {BUTTON::Ok, QMessageBox::Ok},         {BUTTON::Yes, QMessageBox::Yes},
    {BUTTON::No, QMessageBox::No},         {BUTTON::Abort, QMessageBox::Abort},
    {BUTTON::Retry, QMessageBox::Retry},   {BUTTON::Ignore, QMessageBox::Ignore},
    {BUTTON::Cancel, QMessageBox::Cancel}, {BUTTON::Help, QMessageBox::Help}};

// Any other icon code gives no icon.
QMessageBox::Icon iconOf(int icon) {
    switch (icon) {
        case ICON::Asterisk:
            return QMessageBox::Information;
        case ICON::Exclamation:
            return QMessageBox::Warning;
        case ICON::Hand:
            return QMessageBox::Critical;
        case ICON::Question:
            return QMessageBox::Question;
        default:
            return QMessageBox::NoIcon;
    }
}

// A message box that says when it is about to close, before it is hidden.
class MessageBox : public QMessageBox {
  public:
    MessageBox(Icon icon, const QString& title, const QString& text, QWidget* parent,
               std::function<void(QWidget*)> closing)
        : QMessageBox(icon, title, text, NoButton, parent), closing_(std::move(closing)) {}

    // Fires only on a visible-to-hidden change, while the box is still shown, so the hook sees the
    // box before it goes.
    void setVisible(bool visible) override {
        if (!visible && isVisible() && closing_) closing_(this);
        QMessageBox::setVisible(visible);
    }

  private:
    std::function<void(QWidget*)> closing_;
};

QWidget* showMessage(const DialogPtr& d, QWidget* parent, const DialogHooks& hooks) {
    auto* box = new MessageBox(iconOf(d->icon), qs(d->caption), qs(d->text), parent, hooks.closing);
    box->setWindowTitle(shownTitle(d->caption));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);  // a message box is modal to the toolkit by default
    // Maps each Qt button added back to the model's button code. It is shared with the finished
    // handler, which outlives this function.
    auto codes = std::make_shared<std::map<QAbstractButton*, int>>();
    QAbstractButton* escape = nullptr;
    for (const ButtonRole& b : kButtons) {
        if (!(d->buttons & b.code)) continue;
        QPushButton* button = box->addButton(b.button);
        (*codes)[button] = b.code;
        if (b.code == d->defaultButton) box->setDefaultButton(button);
        if (b.code == BUTTON::Cancel || (!escape && b.code == BUTTON::No)) escape = button;
    }
    // A box with a single button, such as Ok alone, lets Esc answer that button.
    if (codes->size() == 1) escape = codes->begin()->first;
    if (escape) box->setEscapeButton(escape);
    // A message that offers a choice confirms what the program is about to do (delete,
    // cancel the changes, replace a file): keys typed ahead never answer it.
    if (codes->size() > 1) KeyRouter::markConfirming(*box);
    // A box destroyed unanswered answers its default button.
    DialogAnswer answer(d, box, d->defaultButton, hooks.answered);
    QObject::connect(box, &QMessageBox::finished, box, [box, d, codes, answer](int) {
        // A box closed without a listed button being clicked also answers the default button.
        auto it = codes->find(box->clickedButton());
        answer(it != codes->end() ? it->second : d->defaultButton);
    });
    box->show();
    return box;
}

void showPopup(const DialogPtr& d, QWidget* parent, const DialogHooks& hooks) {
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A menu destroyed unanswered answers 0, as a menu closed without a choice does.
    DialogAnswer answer(d, menu, 0, hooks.answered);
    for (const PopupItem& item : parsePopupMenu(d->menu)) {
        if (item.separator) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(qs(item.text));
        a->setEnabled(!item.greyed);
        a->setCheckable(item.checkable);
        a->setChecked(item.checked);
        int number = item.number;
        // Each enabled item answers the item's own number, not its position in the menu.
        QObject::connect(a, &QAction::triggered, menu, [answer, number] { answer(number); });
    }
    // A menu closed without a choice answers 0; the choice, if any, comes first.
    QObject::connect(menu, &QMenu::aboutToHide, menu,
                     [answer] { QTimer::singleShot(0, [answer] { answer(0); }); });
    // popup returns at once; the menu opens at the mouse cursor.
    menu->popup(QCursor::pos());
}

// Builds Qt's filter string. For example, "Text files" with "*.txt;*.log" becomes "Text files
// (*.txt *.log)", and the filters are joined with ";;".
QString filterText(const std::vector<FileFilter>& filters) {
    QStringList parts;
    for (const FileFilter& f : filters) {
        QString pattern = qs(f.pattern);
        pattern.replace(';', ' ');
        parts << qs(f.description) + " (" + pattern + ")";
    }
    return parts.join(";;");
}

QWidget* showFileDialog(const DialogPtr& d, QWidget* parent, const DialogHooks& hooks) {
    auto* dialog = new QFileDialog(parent, qs(d->title), QString(), filterText(d->filters));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::NonModal);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The runtime asks before replacing a file, in the program's own words.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setAcceptMode(d->save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An open dialog accepts only a file that exists; a save dialog accepts any name.
    dialog->setFileMode(d->save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // File names are the file system's own (UTF-8), not code-page text.
    if (!d->fileName.empty()) dialog->selectFile(QString::fromStdString(d->fileName));
    sayNamesNotShown(*dialog);
    DialogAnswer answer(d, dialog, 0, hooks.answered);
    QObject::connect(
        dialog, &QFileDialog::finished, dialog, [dialog, d, answer, parent](int result) {
            QStringList files = dialog->selectedFiles();
            // Only the first selected file is used. A dialog that was already answered is left as
            // it is.
            if (result == QDialog::Accepted && !files.isEmpty() && !answer.done()) {
                // The name's own bytes, also where they are not UTF-8; a name whose bytes cannot
                // be found again is named, and nothing is chosen.
                if (const std::optional<std::string> name = fileSystemPath(files.front())) {
                    d->fileName = *name;
                    answer(1);
                } else {
                    // The user is told why the name was refused, and the dialog answers 0 so the
                    // program sees no choice.
                    QMessageBox::warning(parent, shownTitle(d->title),
                                         "The name " + files.front() +
                                             " cannot be used: the bytes of its name are not UTF-8 "
                                             "and could not be found again.");
                    answer(0);
                }
            } else {
                answer(0);
            }
        });
    dialog->show();
    return dialog;
}

QWidget* showPrinterDialog(const DialogPtr& d, QWidget* parent, const DialogHooks& hooks) {
    // Only the printers the service listed when asked are offered: the dialog asks it nothing.
    auto* dialog = new PrinterSetupDialog(d->printers, d->printer, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::NonModal);
    dialog->setWindowTitle(shownTitle(d->title));
    DialogAnswer answer(d, dialog, 0, hooks.answered);
    QObject::connect(dialog, &QDialog::finished, dialog, [d, dialog, answer](int result) {
        if (result == QDialog::Accepted && !answer.done()) {
            // The chosen printer is stored before answer(1), so the waiting side reads it.
            d->printer = dialog->confirmed();
            answer(1);
        } else {
            answer(0);
        }
    });
    dialog->show();
    return dialog;
}

}  // namespace

// Only message boxes, file dialogs and printer dialogs return their window. A popup, or a kind not
// handled here, returns nullptr.
QWidget* presentDialog(const DialogPtr& dialog, QWidget* parent, const DialogHooks& hooks) {
    switch (dialog->kind) {
        case DialogKind::Message:
            return showMessage(dialog, parent, hooks);
        case DialogKind::Popup:
            showPopup(dialog, parent, hooks);
            return nullptr;
        case DialogKind::File:
            return showFileDialog(dialog, parent, hooks);
        case DialogKind::PrinterSetup:
            return showPrinterDialog(dialog, parent, hooks);
    }
    return nullptr;
}

}  // namespace rt::qt
