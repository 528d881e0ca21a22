#include "runtime/qt/code_page_guard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QValidator>
#include <algorithm>
#include <memory>

#include "runtime/text/codepage.h"
#include "runtime/text/fixed_text.h"

namespace rt::qt {
namespace {

// The first character of `text` that Windows-1252 cannot hold; empty when there is none.
QString firstRefused(const QString& text) {
    const std::string utf8 = text.toStdString();
    Cp1252Conversion converted = utf8ToCp1252Exactly(utf8);
    return QString::fromStdString(converted.refused);
}

// From a refused character until its message is answered, the window it was typed in takes
// no more typing: the message says that what was typed before the character is kept, and the
// keys that follow it (the rest of the word, a Tab, the next field) were meant to come after
// it. Keys for the message itself pass.
class TypingStop : public QObject {
  public:
    explicit TypingStop(QWidget* window) : window_(window) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    static void begin(QWidget* control) {
        if (!current() && control && control->window())
            current() = new TypingStop(control->window());
    }
    // The stop ends when `box`, the message that tells of it, is answered.
    static void endWith(QWidget* box) {
        if (!current()) return;
        current()->setParent(box);
        current()->box_ = box;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::InputMethod:
                break;
            default:
                return false;
        }
        if (!window_ || (box_ && !box_->isVisible())) {
            QCoreApplication::instance()->removeEventFilter(this);
            if (current() == this) current() = nullptr;
            deleteLater();
            return false;
        }
        if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != window_)
            return false;
        event->accept();  // an override taken here keeps a button's letter from pressing it
        return true;
    }

  private:
    static QPointer<TypingStop>& current() {
        static QPointer<TypingStop> stop;
        return stop;
    }

    QPointer<QWidget> window_;
    QPointer<QWidget> box_;
};

// One message at a time: a pasted text with several such characters names the first.
void tellRefused(QWidget* control, const QString& character) {
    static QPointer<QMessageBox> shown;
    if (shown) {
        TypingStop::endWith(shown);
        return;
    }
    const char32_t code = character.isEmpty() ? 0 : character.toUcs4().value(0);
    const QString hex = QString::number(static_cast<unsigned>(code), 16).toUpper();
    auto* box = new QMessageBox(
        QMessageBox::Information, QStringLiteral("Character Not Accepted"),
        QStringLiteral("\u201C%1\u201D (U+%2) cannot be kept: the records hold the characters "
                       "of Western European languages only. What was typed before it is kept; "
                       "the rest of the typing was not taken.")
            .arg(character, hex.rightJustified(4, QLatin1Char('0'))),
        QMessageBox::Ok, control ? control->window() : nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    TypingStop::endWith(box);
    shown = box;
    box->open();
}

class CodePageValidator : public QValidator {
  public:
    explicit CodePageValidator(QLineEdit* entry) : QValidator(entry), entry_(entry) {}

    State validate(QString& input, int& /*position*/) const override {
        const QString refused = firstRefused(input);
        if (refused.isEmpty()) return Acceptable;
        TypingStop::begin(entry_);
        // Told after the edit is undone, outside the validation.
        QPointer<QLineEdit> entry = entry_;
        QTimer::singleShot(0, entry_, [entry, refused] { tellRefused(entry, refused); });
        return Invalid;
    }

  private:
    QLineEdit* entry_;
};

}  // namespace

void guardCodePage(QLineEdit* entry) {
    entry->setValidator(new CodePageValidator(entry));
}

void guardCodePage(QPlainTextEdit* text) {
    // A text box has no validator: the last text that could be kept is put back.
    auto kept = std::make_shared<QString>(text->toPlainText());
    QObject::connect(text, &QPlainTextEdit::textChanged, text, [text, kept] {
        const QString now = text->toPlainText();
        const QString refused = firstRefused(now);
        if (refused.isEmpty()) {
            *kept = now;
            return;
        }
        const int position = std::max(
            0, text->textCursor().position() - static_cast<int>(now.size() - kept->size()));
        {
            const QSignalBlocker block(text);
            text->setPlainText(*kept);
        }
        text->document()->setModified(true);
        QTextCursor cursor = text->textCursor();
        cursor.setPosition(std::min(position, static_cast<int>(kept->size())));
        text->setTextCursor(cursor);
        TypingStop::begin(text);
        tellRefused(text, refused);
    });
}

QString upperInCodePage(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const char32_t code : text.toUcs4()) {
        const QString one = QString::fromUcs4(&code, 1);
        const Cp1252Conversion converted = utf8ToCp1252Exactly(one.toStdString());
        out += converted.refused.empty() && converted.text.size() == 1
                   ? QString::fromStdString(cp1252ToUtf8(upper(converted.text)))
                   : one;
    }
    return out;
}

}  // namespace rt::qt
