#pragma once
// Dead keys and compose sequences, by the X compose tables of the user's language, for the
// key router (key_routing.h): it composes keys in the order it hands them on, held behind a
// command or not, from each key's X key symbol (which the toolkit keeps as a key's native
// virtual key). A key without a key symbol composes nothing.
//
// The toolkit composes on its own as keys arrive, before the router has seen them (a dead
// key typed behind a command would be taken in the window the command leaves); where that
// is all it would do (no input method of the user's named), the router composes instead.

#include <QString>
#include <cstdint>

struct xkb_context;
struct xkb_compose_table;
struct xkb_compose_state;

namespace rt::qt {

class KeyComposition {
  public:
    enum class Step {
        Plain,      // no sequence: the key goes on as it is
        Composing,  // the key began or went on with a sequence: it writes nothing yet
        Composed,   // the key ended a sequence: `text()` is written instead of it
        Cancelled,  // the key broke a sequence: the sequence is dropped, the key goes on
    };

    // Called before the application object is made: leaves composition to the router unless
    // the user named an input method of their own.
    static void takeOverFromToolkit();
    // Called once the application object is made: the programs the program starts find the
    // environment as the user left it.
    static void toolkitStarted();
    // True when the router composes.
    static bool ours();

    KeyComposition();
    ~KeyComposition();
    KeyComposition(const KeyComposition&) = delete;
    KeyComposition& operator=(const KeyComposition&) = delete;

    Step feed(std::uint32_t keySymbol);
    bool composing() const { return composing_; }
    const QString& text() const { return text_; }
    void reset();

  private:
    bool ready();

    bool tried_ = false;
    bool composing_ = false;
    QString text_;
    xkb_context* context_ = nullptr;
    xkb_compose_table* table_ = nullptr;
    xkb_compose_state* state_ = nullptr;
};

}  // namespace rt::qt
