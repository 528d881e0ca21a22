/*
 * Turns a "|"-separated menu description into PopupItem records, and strips "&" mnemonic markers
 * from text. parsePopupMenu splits the text at each "|" and reads leading "~", "-" and "+" flags.
 * It collapses "%%" and numbers only the non-separator items, starting at 1. withoutMnemonic works
 * apart from the parser, on text as the items hold it.
 */
#include "runtime/ui/popup_menu.h"

namespace rt {

std::vector<PopupItem> parsePopupMenu(std::string_view text) {
    std::vector<PopupItem> items;
    if (text.empty()) return items;
    int number = 0;
    std::size_t start = 0;
    for (;;) {
        std::size_t bar = text.find('|', start);
        std::string_view part = text.substr(
            start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        PopupItem item;
        if (part == "-") {
            item.separator = true;
        } else {
            // Flags may come in any order and may repeat, and the last "-" or "+" decides the
            // check mark: "~+Save" gives a greyed, checked item with the text "Save".
            for (bool more = true; more && !part.empty();) {
                switch (part.front()) {
                    case '~':
                        item.greyed = true;
                        break;
                    case '-':
                        item.checkable = true;
                        item.checked = false;
                        break;
                    case '+':
                        item.checkable = true;
                        item.checked = true;
                        break;
                    default:
                        more = false;
                        continue;
                }
                part.remove_prefix(1);
            }
            // "%%" writes one "%".
            for (std::size_t at = 0; at < part.size(); ++at) {
                item.text += part[at];
                // Only the first "%" of a pair is kept, so "50%%" gives "50%", and a lone "%"
                // stays as written.
                if (part[at] == '%' && at + 1 < part.size() && part[at + 1] == '%') ++at;
            }
            // Separators take no number, so "A|-|B" gives A the number 1 and B the number 2. An
            // empty middle part, as in "A||B", still takes a number.
            item.number = ++number;
        }
        items.push_back(std::move(item));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    // A trailing "|" leaves an empty last item: drop it.
    if (!items.empty() && !items.back().separator && items.back().text.empty()) items.pop_back();
    return items;
}

std::string withoutMnemonic(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            // A doubled "&" gives one "&". A single "&", even at the end, is dropped: "Save &&
            // &Quit" gives "Save & Quit".
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

}  // namespace rt
