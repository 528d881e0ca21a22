#pragma once
// An IPP message as bytes, read and changed without the print service's own library, so
// that a test can make the answers a broken or hostile service gives: another status, an
// attribute dropped or of another type, another job's id. Values are kept as they came
// (collections included); only what is changed is written anew.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// IPP value tags the tests change values to.
inline constexpr int kIppInteger = 0x21;
inline constexpr int kIppEnum = 0x23;
inline constexpr int kIppKeyword = 0x44;

class IppMessage {
  public:
    // None when `bytes` do not start with a whole IPP message; the document that follows the
    // attributes is kept as its data.
    static std::optional<IppMessage> parse(std::string_view bytes);
    std::string bytes() const;

    int code() const { return code_; }  // the operation of a request, the status of an answer
    void setCode(int code) { code_ = code; }

    // The first integer value of the first attribute named `name`; none when it has no such.
    std::optional<int> integer(std::string_view name) const;
    // The text values of every attribute named `name`, in order.
    std::vector<std::string> texts(std::string_view name) const;
    // Every attribute's name, in order (repeated names repeated: one a job in a job list).
    std::vector<std::string> names() const;
    // The `index`th attribute named `name` (from 0) gets `value` as its only value, as an
    // integer of `tag`; false when there is no such attribute.
    bool setInteger(std::string_view name, int value, int tag = kIppInteger, int index = 0);
    // The `index`th attribute named `name` gets the one text `value` of `tag`.
    bool setText(std::string_view name, std::string_view value, int tag = kIppKeyword,
                 int index = 0);
    // Drops the `index`th attribute named `name` with all its values.
    bool drop(std::string_view name, int index = 0);
    // The attributes' count.
    std::size_t size() const;

  private:
    struct Entry {
        int tag = 0;  // a group's delimiter (below 0x10) or a value's tag
        std::string name;
        std::string value;
    };
    // The first entry of the `index`th attribute named `name`, and the end of its values.
    std::optional<std::pair<std::size_t, std::size_t>> find(std::string_view name, int index) const;

    std::string head_;  // version and request id (code left out)
    int code_ = 0;
    std::vector<Entry> entries_;
    std::string data_;
};

}  // namespace testsupport
