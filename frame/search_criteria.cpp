/*
 * Keeps a match type and an optional limit for each search control, and snapshots the record
 * buffer's criteria in save(). Each change of type, limit or snapshot rebuilds the prepared tests.
 * Each Test points into fields_ and saved_, and activeTests_ and imageTests_ point into tests_, so
 * prepareTests must run after every change to those containers. run() reads the current record
 * through the indexes saved once, then compares it with the saved value using TestMemoMatch,
 * TestNumberMatch or a prepared StringMatch. Before save() nothing is saved, no tests exist, and
 * every passes() call answers true.
 */
#include "frame/search_criteria.h"

#include <algorithm>

#include "runtime/text/fixed_text.h"
#include "runtime/text/number_text.h"

namespace {

bool isTextKind(FieldKind k) {
    return k == FieldKind::Text || k == FieldKind::Choice || k == FieldKind::Check;
}
bool isNumberKind(FieldKind k) {
    return k == FieldKind::Number || k == FieldKind::NumberPicture || k == FieldKind::Date;
}

// The digits of a text as one number; 0 when it holds none.
double digitsOf(std::string_view text) {
    double number = 0;
    for (char c : text)
        if (c >= '0' && c <= '9') number = number * 10 + (c - '0');
    return number;
}

}  // namespace

SearchCriteria::SearchCriteria(rt::RecordFile& file, std::vector<SearchField> fields)
    : file_(&file), fields_(std::move(fields)) {
    // Sorting by control number puts tests_ and active_ in control order, because save() and
    // prepareTests both walk fields_.
    std::sort(fields_.begin(), fields_.end(),
              [](const SearchField& a, const SearchField& b) { return a.control < b.control; });
}

// This is a linear search. It returns null for a control that is not a search field.
const SearchField* SearchCriteria::find(int control) const {
    for (const auto& f : fields_)
        if (f.control == control) return &f;
    return nullptr;
}

int SearchCriteria::type(int control) const {
    auto it = types_.find(control);
    // A control that was never given a type counts as Ignore, which leaves it out of active_.
    return it == types_.end() ? MATCH::Ignore : it->second;
}

void SearchCriteria::setType(int control, int type) {
    types_[control] = type;
    prepareTests();
}

std::string SearchCriteria::limitText(int control) const {
    auto it = limitTexts_.find(control);
    return it == limitTexts_.end() ? std::string() : it->second;
}

double SearchCriteria::limitNumber(int control) const {
    auto it = limitNumbers_.find(control);
    return it == limitNumbers_.end() ? 0.0 : it->second;
}

void SearchCriteria::setLimitText(int control, std::string text) {
    limitTexts_[control] = std::move(text);
    // limits_ records that a limit was set, even one equal to the default 0 or empty text, so
    // hasLimit can tell a set limit from one never set.
    limits_[control] = true;
    prepareTests();
}

void SearchCriteria::setLimitNumber(int control, double number) {
    limitNumbers_[control] = number;
    limits_[control] = true;
    prepareTests();
}

bool SearchCriteria::isMemo(const SearchField& f) const {
    return f.kind == FieldKind::Memo;
}

std::string SearchCriteria::textOf(const SearchField& f) const {
    rt::RecordBuffer& buf = file_->buf();
    if (isMemo(f)) return buf.memoText(buf.memo(f.name));
    return buf.text(buf.field(f.name));
}

double SearchCriteria::numberOf(const SearchField& f) const {
    return numberAt(f, file_->buf().field(f.name));
}

double SearchCriteria::numberAt(const SearchField& f, int index) const {
    rt::RecordBuffer& buf = file_->buf();
    if (buf.decl().fields()[index].type == rt::FieldType::String) {
        // A text entered through a picture ("555-123-4567") reads as the number its digits
        // make, not as the number it starts with.
        if (f.kind == FieldKind::NumberPicture) return digitsOf(buf.raw(index));
        return rt::textToNumber(buf.raw(index)).toDouble();
    }
    return buf.real(index);
}

void SearchCriteria::save() {
    // Clearing saved_ leaves the old tests pointing at freed entries until the prepareTests at the
    // end rebuilds them.
    active_.clear();
    saved_.clear();
    for (const auto& f : fields_) {
        Saved s;
        s.text = textOf(f);
        // Only Text fields and memos are upper-cased; Choice and Check values keep their case.
        if (f.kind == FieldKind::Text || isMemo(f)) s.text = rt::upper(s.text);
        if (isNumberKind(f.kind)) s.number = numberOf(f);
        rt::RecordBuffer& buf = file_->buf();
        s.index = isMemo(f) ? buf.memo(f.name) : buf.field(f.name);
        saved_[f.control] = std::move(s);
        // Fields typed Ignore are still saved, so restore() puts them back, but they are not
        // tested.
        if (type(f.control) != MATCH::Ignore) active_.push_back(f.control);
    }
    prepareTests();
}

void SearchCriteria::prepareTests() {
    tests_.clear();
    activeTests_.clear();
    tests_.reserve(saved_.size());
    for (const auto& f : fields_) {
        auto it = saved_.find(f.control);
        if (it == saved_.end()) continue;
        Test t;
        t.field = &f;
        t.saved = &it->second;
        t.type = type(f.control);
        if (isNumberKind(f.kind)) t.limit = limitNumber(f.control);
        // A StringMatch is built only for Text, Choice and Check fields, from the type, the saved
        // text and the limit text.
        if (!isMemo(f) && !isNumberKind(f.kind) && isTextKind(f.kind))
            t.text.emplace(t.type, t.saved->text, limitText(f.control));
        tests_.push_back(std::move(t));
    }
    // Pointers into tests_ are taken only after tests_ is complete, so no later push can move what
    // they point at.
    for (int control : active_)
        if (const Test* t = testOf(control)) activeTests_.push_back(t);
    imageTests_.clear();
    const auto& fields = file_->decl().fields();
    for (const Test* t : activeTests_) {
        if (!t->text || isMemo(*t->field)) continue;
        const rt::FieldDecl& field = fields[static_cast<std::size_t>(t->saved->index)];
        // Only fields stored as String have their text at a fixed offset and size in the stored
        // image. Other fields get no image test, so imageMayPass never rejects a record on them.
        if (field.type == rt::FieldType::String)
            imageTests_.push_back({&*t->text, static_cast<std::size_t>(field.offset),
                                   static_cast<std::size_t>(field.size)});
    }
}

const SearchCriteria::Test* SearchCriteria::testOf(int control) const {
    for (const Test& t : tests_)
        if (t.field->control == control) return &t;
    return nullptr;
}

void SearchCriteria::restore() {
    rt::RecordBuffer& buf = file_->buf();
    for (const auto& f : fields_) {
        auto it = saved_.find(f.control);
        if (it == saved_.end()) continue;
        // Text and memo criteria were upper-cased by save(), so the buffer gets the upper-cased
        // text back.
        if (isMemo(f))
            buf.setMemo(buf.memo(f.name), it->second.text);
        else
            buf.setText(buf.field(f.name), it->second.text);
    }
}

std::string SearchCriteria::textAt(const SearchField& f, const Saved& s) const {
    rt::RecordBuffer& buf = file_->buf();
    return isMemo(f) ? buf.memoText(s.index) : buf.text(s.index);
}

bool SearchCriteria::run(const Test& t) const {
    const SearchField& f = *t.field;
    const Saved& saved = *t.saved;
    if (isMemo(f)) return TestMemoMatch(t.type, textAt(f, saved), saved.text);
    if (isNumberKind(f.kind))
        return TestNumberMatch(t.type, numberAt(f, saved.index), saved.number, t.limit);
    if (t.text) {
        const rt::RecordBuffer& buf = file_->buf();
        // String fields are tested on their raw stored text, the same bytes imageMayPass sees.
        // Other fields are tested on their formatted text.
        if (buf.decl().fields()[saved.index].type == rt::FieldType::String)
            return t.text->test(buf.raw(saved.index));
        return t.text->test(buf.text(saved.index));
    }
    // A field that is neither a memo, a number kind nor a text kind has no test to fail.
    return true;
}

bool SearchCriteria::passes(int control) const {
    const Test* t = testOf(control);
    // A control with no prepared test, because it is not a search field or was never saved,
    // passes.
    return t == nullptr || run(*t);
}

bool SearchCriteria::imageMayPass(std::string_view image) const {
    for (const ImageTest& t : imageTests_)
        if (!t.match->test(image.substr(t.offset, t.size))) return false;
    return true;
}

bool SearchCriteria::passesAll(int skip) const {
    // Tests run in control order and stop at the first failure.
    for (const Test* t : activeTests_) {
        if (t->field->control == skip) continue;
        if (!run(*t)) return false;
    }
    return true;
}
