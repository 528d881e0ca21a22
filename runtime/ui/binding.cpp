/*
 * Makes Binding objects out of closures. Each binding is a FunctionBinding that holds a name, a
 * getter, a setter that answers whether it took the value, and optionally a number range or a text
 * capacity. bindFixedText, bindText and bindLong wrap direct access to a variable in
 * bindFunctions. bindFunctions turns a setter that never refuses into one for
 * bindRefusingFunctions. The bindings capture spans or references, so the variable must outlive
 * its binding.
 */
#include "runtime/ui/binding.h"

#include "runtime/text/fixed_text.h"

namespace rt {
namespace {

// The single concrete Binding here: every answer comes from the callbacks and values it was built
// with.
class FunctionBinding : public Binding {
  public:
    FunctionBinding(std::string name, std::function<Value()> get,
                    std::function<bool(const Value&)> set, std::optional<NumberRange> range,
                    std::optional<std::size_t> capacity = std::nullopt)
        : name_(std::move(name)),
          get_(std::move(get)),
          set_(std::move(set)),
          range_(range),
          capacity_(capacity) {}
    const std::string& name() const override { return name_; }
    Value get() const override { return get_(); }
    bool set(const Value& value) override { return set_(value); }
    std::optional<NumberRange> numberRange() const override { return range_; }
    std::optional<std::size_t> textCapacity() const override { return capacity_; }

  private:
    std::string name_;
    std::function<Value()> get_;
    std::function<bool(const Value&)> set_;
    std::optional<NumberRange> range_;
    std::optional<std::size_t> capacity_;
};

long long toWhole(const Value& value) {
    // Whole-number variables truncate as an assignment to LONG does.
    return value.asNumber().toInteger();
}

}  // namespace

BindingPtr bindFixedText(std::string name, std::span<char> field) {
    // The getter returns all field.size() characters, trailing blanks included; cutting and
    // padding on assignment are left to assignFixed.
    return bindFunctions(
        std::move(name), [field] { return Value(std::string(field.begin(), field.end())); },
        [field](const Value& v) { assignFixed(field, v.asText()); });
}

BindingPtr bindText(std::string name, std::string& text) {
    // The text is captured by reference; a binding kept after the string is gone reads and writes
    // freed memory.
    return bindFunctions(
        std::move(name), [&text] { return Value(text); },
        [&text](const Value& v) { text = v.asText(); });
}

BindingPtr bindSizedText(std::string name, std::function<Value()> get,
                         std::function<void(const Value&)> set, std::size_t capacity) {
    // Built directly because bindFunctions passes no capacity. The setter always answers true, so
    // a sized text never refuses a value.
    return std::make_shared<FunctionBinding>(
        std::move(name), std::move(get),
        [set = std::move(set)](const Value& v) {
            set(v);
            return true;
        },
        std::nullopt, capacity);
}

BindingPtr bindLong(std::string name, long& number) {
    return bindFunctions(
        std::move(name), [&number] { return Value(number); },
        [&number](const Value& v) { number = static_cast<long>(toWhole(v)); });
}

BindingPtr bindFunctions(std::string name, std::function<Value()> get,
                         std::function<void(const Value&)> set) {
    // The wrapped setter always answers true, and no range is given.
    return bindRefusingFunctions(std::move(name), std::move(get),
                                 [set = std::move(set)](const Value& v) {
                                     set(v);
                                     return true;
                                 });
}

BindingPtr bindRefusingFunctions(std::string name, std::function<Value()> get,
                                 std::function<bool(const Value&)> set,
                                 std::optional<NumberRange> range) {
    // The range is passed on, and the capacity stays empty.
    return std::make_shared<FunctionBinding>(std::move(name), std::move(get), std::move(set),
                                             range);
}

}  // namespace rt
