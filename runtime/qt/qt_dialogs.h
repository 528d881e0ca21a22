#pragma once
// Message boxes, popup menus, file dialogs and the printer set-up through Qt. Each opens
// without a nested event loop and answers the model's dialog when the user is done.

#include <QWidget>
#include <functional>

#include "runtime/ui/backend.h"

namespace rt::qt {

struct DialogHooks {
    std::function<void()> answered;         // the user has answered
    std::function<void(QWidget*)> closing;  // a message box is about to close
};

// On the GUI thread; `parent` is the active window (nullptr for none). The dialog is no
// modal window of the toolkit's: the backend keeps the windows below it from input itself.
// Returns the window shown: the message box or dialog (nullptr for a popup menu).
QWidget* presentDialog(const DialogPtr& dialog, QWidget* parent, const DialogHooks& hooks = {});

}  // namespace rt::qt
