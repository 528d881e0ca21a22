/*
 * Moves the highlight of a list whose rows the window holds itself, in answer to scroll, page,
 * Home and End events. It clamps the new row to the list's rows and posts NewSelection, so the
 * caller reacts as to a chosen row. takeHomeAndEnd must be called on a list first, or its Home and
 * End keys never arrive as alert keys.
 */
#include "data_exchange/list_keys.h"

#include <algorithm>

#include "runtime/ui/codes.h"
#include "runtime/ui/keys.h"

namespace data_exchange {

namespace {

// A page move jumps ten rows, whatever the list's height.
constexpr int kPageRows = 10;

}  // namespace

void takeHomeAndEnd(rt::Window& window, int list) {
    window.addAlertKey(list, KEY::Home);
    window.addAlertKey(list, KEY::End);
}

bool moveListHighlight(rt::Window& window, int event, int list) {
    if (window.field() != list) return false;
    const rt::ControlState* c = window.control(list);
    const int count = c && c->rows ? c->rows->rowCount() : 0;
    const int row = window.choice(list);
    int next = row;
    switch (event) {
        case EVENT::ScrollUp:
            next = row - 1;
            break;
        case EVENT::ScrollDown:
            next = row + 1;
            break;
        case EVENT::PageUp:
            next = row - kPageRows;
            break;
        case EVENT::PageDown:
            next = row + kPageRows;
            break;
        case EVENT::ScrollTop:
            next = 1;
            break;
        case EVENT::ScrollBottom:
            next = count;
            break;
        case EVENT::AlertKey:
            if (rt::keyCode() == KEY::Home) {
                next = 1;
                break;
            }
            if (rt::keyCode() == KEY::End) {
                next = count;
                break;
            }
            return false;
        default:
            return false;
    }
    // An empty list still counts the event as handled but selects nothing.
    if (count == 0) return true;
    // For example, PageDown on row 3 of 8 gives 13, which is clamped to 8.
    next = std::clamp(next, 1, count);
    if (next != row) {
        window.setProp(list, PROP::SelectedRow, next);
        // NewSelection is posted only when the row really changed.
        window.post(EVENT::NewSelection, list);
    }
    return true;
}

}  // namespace data_exchange
