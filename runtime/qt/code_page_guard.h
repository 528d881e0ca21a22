#pragma once
// Keeps characters the records cannot hold out of the entries and text boxes. The records keep
// their text in Windows-1252; a character outside it ("Ł", "日") typed or pasted is refused
// where it is typed: what stood in the control before stays, and a message names the character.

class QLineEdit;
class QPlainTextEdit;
class QString;

namespace rt::qt {

void guardCodePage(QLineEdit* entry);
void guardCodePage(QPlainTextEdit* text);

// `text` in capitals as the records write them: each character Windows-1252 holds takes its
// capital there ("é" -> "É"; "ß" and "µ", which have none there, stay), whatever the
// toolkit's own rules say; any other character is left for the guard to refuse.
QString upperInCodePage(const QString& text);

}  // namespace rt::qt
