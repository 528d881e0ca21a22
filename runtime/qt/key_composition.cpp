/*
 * Composes dead-key and compose sequences with xkbcommon for the key router, and decides at
 * start-up whether the router or Qt composes. takeOverFromToolkit must run before the application
 * object exists, so that Qt reads the changed variables; toolkitStarted then puts them back from
 * the shared saved values. Each instance loads its compose table lazily and is fed key symbols one
 * at a time.
 */
#include "runtime/qt/key_composition.h"

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::qt {
namespace {

// The language whose compose table the toolkit reads too.
const char* composeLocale() {
    // The first of these that is set and not empty wins; with none of them set, the C locale is
    // used.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return "C";
}

bool routerComposes = false;
// The names of input methods as the user left them (nullopt: not set).
std::optional<std::string> userModules;
std::optional<std::string> userModule;

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void restore(const char* name, const std::optional<std::string>& value) {
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

}  // namespace

void KeyComposition::takeOverFromToolkit() {
    // The toolkit's own composition is its choice when no input method is named.
    for (const char* name : {"QT_IM_MODULES", "QT_IM_MODULE"})
        if (const char* value = std::getenv(name);
            value && *value && std::string_view(value) != "compose")
            return;
    // Saved before any change, so that toolkitStarted can put back set and unset values alike.
    userModules = variable("QT_IM_MODULES");
    userModule = variable("QT_IM_MODULE");
    unsetenv("QT_IM_MODULES");
    setenv("QT_IM_MODULE", "none", 1);
    routerComposes = true;
}

void KeyComposition::toolkitStarted() {
    // Without a takeover the environment was never changed, so nothing is restored.
    if (!routerComposes) return;
    restore("QT_IM_MODULES", userModules);
    restore("QT_IM_MODULE", userModule);
}

bool KeyComposition::ours() {
    return routerComposes;
}

KeyComposition::KeyComposition() = default;

KeyComposition::~KeyComposition() {
    xkb_compose_state_unref(state_);
    xkb_compose_table_unref(table_);
    xkb_context_unref(context_);
}

bool KeyComposition::ready() {
    if (!tried_) {
        // Read when first needed: most sessions never hand on a key of a sequence.
        tried_ = true;
        // Each step runs only if the one before it succeeded. tried_ is set first, so after any
        // failure state_ stays null and ready returns false without trying again.
        context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        if (context_)
            table_ = xkb_compose_table_new_from_locale(context_, composeLocale(),
                                                       XKB_COMPOSE_COMPILE_NO_FLAGS);
        if (table_) state_ = xkb_compose_state_new(table_, XKB_COMPOSE_STATE_NO_FLAGS);
    }
    return state_ != nullptr;
}

KeyComposition::Step KeyComposition::feed(std::uint32_t keySymbol) {
    text_.clear();
    if (keySymbol == 0 || !ready()) return Step::Plain;
    xkb_compose_state_feed(state_, keySymbol);
    switch (xkb_compose_state_get_status(state_)) {
        case XKB_COMPOSE_COMPOSING:
            composing_ = true;
            return Step::Composing;
        case XKB_COMPOSE_COMPOSED: {
            // Called first with no buffer, the function gives the length without the terminating
            // zero; one more byte is allocated before the second call writes the text.
            const int size = xkb_compose_state_get_utf8(state_, nullptr, 0);
            std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
            xkb_compose_state_get_utf8(state_, buffer.data(), buffer.size());
            text_ = QString::fromUtf8(buffer.data());
            // Reset at once, so that the next key starts a fresh sequence.
            reset();
            return Step::Composed;
        }
        case XKB_COMPOSE_CANCELLED:
            reset();
            return Step::Cancelled;
        case XKB_COMPOSE_NOTHING:
        default:
            // The key was part of no sequence, so nothing is pending.
            composing_ = false;
            return Step::Plain;
    }
}

void KeyComposition::reset() {
    if (state_) xkb_compose_state_reset(state_);
    composing_ = false;
}

}  // namespace rt::qt
