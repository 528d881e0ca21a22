/*
 * Gives each Key the short name that the tests print in traces and failure trails, such as "PgUp"
 * for Key::PageUp.
 */
#include "tests/app/popup_hands.h"

namespace popuptest {

const char* name(Key key) {
    switch (key) {
        case Key::None:
            // None sends no key, so it reads as a step that does not move.
            return "no move";
        case Key::Down:
            return "Down";
        case Key::Up:
            return "Up";
        case Key::Home:
            return "Home";
        case Key::End:
            return "End";
        case Key::PageUp:
            return "PgUp";
        case Key::PageDown:
            return "PgDn";
        case Key::Letter:
            return "a letter";
        case Key::Enter:
            return "Enter";
        case Key::Return:
            return "Return";
        case Key::KeypadEnter:
            return "keypad Enter";
        case Key::Escape:
            return "Escape";
        case Key::Tab:
            return "Tab";
        case Key::AltDown:
            return "Alt+Down";
    }
    // Reached only for a value outside the listed enumerators, such as an integer cast to Key.
    return "?";
}

}  // namespace popuptest
