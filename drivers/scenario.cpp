// Scenario files: one driver step a line, "#" starts a comment, texts in double quotes, the
// file in UTF-8.
#include <sstream>
#include <vector>

#include "drivers/driver.h"
#include "runtime/text/codepage.h"

namespace rt {
namespace {

// Words and quoted texts; a quoted token keeps its quotes so that control names can tell a
// text from a field name.
std::vector<std::string> tokens(const std::string& line) {
    // Splits a line into words, keeping quoted texts whole with their quotes, so a text may hold
    // spaces and '#'. For example, `type "Name" "A # b"  # note` gives the three tokens type,
    // "Name" and "A # b".
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        // A '#' starts a comment only where a token would begin; inside an unquoted word it stays,
        // because a word ends only at a space, a tab or a carriage return.
        if (line[i] == '#') break;
        if (line[i] == '"') {
            // The closing quote is simply the next quote, so a text cannot contain a double quote.
            std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos) throw DriverError("a text has no closing quote");
            out.push_back(line.substr(i, end - i + 1));
            i = end + 1;
            continue;
        }
        std::size_t end = line.find_first_of(" \t\r", i);
        if (end == std::string::npos) end = line.size();
        out.push_back(line.substr(i, end - i));
        i = end;
    }
    return out;
}

// Quotes are removed only when the token both starts and ends with one; any other token is
// returned as it is.
std::string unquoted(const std::string& token) {
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"')
        return token.substr(1, token.size() - 2);
    return token;
}

int number(const std::string& token) {
    try {
        std::size_t used = 0;
        // std::stoi skips leading spaces and reads a sign. Checking `used` then rejects trailing
        // characters: for "12a", `used` is 2 and the size is 3, so the step fails. A value outside
        // the int range throws inside stoi and ends in the same error.
        int n = std::stoi(token, &used);
        if (used == token.size()) return n;
    } catch (const std::exception&) {
    }
    throw DriverError("\"" + token + "\" is not a number");
}

void need(const std::vector<std::string>& t, std::size_t count, const char* form) {
    if (t.size() != count) throw DriverError(std::string("expected: ") + form);
}

// Scenario files are UTF-8, as typed text reaches the program from the window system; the
// program's texts are its code page. The file name an answer gives stays the file system's.
std::vector<std::string> inCodePage(std::vector<std::string> t) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        // The word after "answer" stays UTF-8, even when it names a button rather than a file. The
        // verb at index 0 is converted too, but plain ASCII verbs come out unchanged.
        if (t[0] == "answer" && i == 1) continue;
        Cp1252Conversion converted = utf8ToCp1252Exactly(t[i]);
        if (!converted.refused.empty())
            throw DriverError("the text " + t[i] + " holds the character " +
                              codePointName(converted.refused) +
                              ", which the program's code page lacks");
        t[i] = std::move(converted.text);
    }
    return t;
}

void step(ScenarioDriver& d, const std::vector<std::string>& words, std::string& log) {
    // The whole line is converted before dispatch, so every text handed to the driver is in the
    // program's code page. A character that cp1252 cannot hold fails the step here, before
    // anything reaches the program.
    const std::vector<std::string> t = inCodePage(words);
    const std::string& verb = t[0];
    if (verb == "window") {
        need(t, 2, "window \"TITLE\"");
        d.waitWindow(unquoted(t[1]));
    } else if (verb == "press") {
        need(t, 2, "press CONTROL");
        d.press(ControlName::parse(t[1]));
    } else if (verb == "type") {
        need(t, 3, "type CONTROL \"TEXT\"");
        d.type(ControlName::parse(t[1]), unquoted(t[2]));
    } else if (verb == "choose") {
        need(t, 3, "choose CONTROL ROW");
        d.choose(ControlName::parse(t[1]), number(t[2]));
    } else if (verb == "key") {
        need(t, 2, "key \"NAME\"");
        d.key(unquoted(t[1]));
    } else if (verb == "clickat") {
        need(t, 5, "clickat CONTROL X Y \"KEY\"");
        d.clickAt(ControlName::parse(t[1]), number(t[2]), number(t[3]), unquoted(t[4]));
    } else if (verb == "click") {
        need(t, 4, "click CONTROL ROW \"KEY\"");
        d.click(ControlName::parse(t[1]), number(t[2]), unquoted(t[3]));
    } else if (verb == "thumb") {
        need(t, 3, "thumb CONTROL POSITION");
        d.thumb(ControlName::parse(t[1]), number(t[2]));
    } else if (verb == "answer") {
        need(t, 2, "answer \"BUTTON\"");
        d.answer(unquoted(t[1]));
    } else if (verb == "cancel") {
        need(t, 1, "cancel");
        d.cancel();
    } else if (verb == "expect" && t.size() >= 2 && t[1] == "message") {
        need(t, 3, "expect message \"TEXT\"");
        d.expectMessage(unquoted(t[2]));
    } else if (verb == "expect" && t.size() >= 2 && t[1] == "rows") {
        need(t, 4, "expect rows CONTROL COUNT");
        d.expectRowCount(ControlName::parse(t[2]), number(t[3]));
    } else if (verb == "expect" && t.size() >= 2 && t[1] == "row") {
        need(t, 5, "expect row CONTROL ROW \"TEXT\"");
        d.expectRow(ControlName::parse(t[2]), number(t[3]), unquoted(t[4]));
    } else if (verb == "expect") {
        need(t, 3, "expect CONTROL \"TEXT\"");
        d.expectText(ControlName::parse(t[1]), unquoted(t[2]));
    } else if (verb == "close") {
        need(t, 1, "close");
        d.close();
    } else if (verb == "timer") {
        need(t, 1, "timer");
        d.timer();
    } else if (verb == "limit") {
        need(t, 2, "limit SECONDS");
        const int seconds = number(t[1]);
        // Zero and negative limits are refused here, so the driver only ever receives a positive
        // number of seconds.
        if (seconds < 1) throw DriverError("a limit is at least 1 second");
        d.setLimit(seconds);
    } else if (verb == "dump") {
        need(t, 1, "dump");
        // Dumps are gathered in `log`, which ends up in the report whether the scenario passes or
        // fails.
        log += d.dump();
    } else {
        throw DriverError("unknown step \"" + verb + "\"");
    }
}

// Ends the program; false when it would not end (a procedure that never waits).
bool finishQuietly(ScenarioDriver& driver) {
    try {
        return driver.finish();
    } catch (const DriverError&) {
        return false;
    }
}

}  // namespace

ScenarioResult runScenario(std::istream& script, std::function<void()> programMain,
                           std::string_view name) {
    Driver driver;
    return runScenarioWith(driver, script, std::move(programMain), name);
}

ScenarioResult runScenarioWith(ScenarioDriver& driver, std::istream& script,
                               std::function<void()> programMain, std::string_view name) {
    ScenarioResult result;
    std::string log;
    std::string line;
    int lineNumber = 0;
    // A DriverError from `start`, from reading or from any step lands in the catch. If `start`
    // itself fails, the reported line is 0.
    try {
        driver.start(std::move(programMain));
        while (std::getline(script, line)) {
            ++lineNumber;
            // Each line is checked for valid UTF-8 before it is split into tokens, so that
            // `inCodePage` only ever converts well-formed text.
            if (!isUtf8(line)) throw DriverError("the line is not UTF-8 text");
            std::vector<std::string> t = tokens(line);
            if (t.empty()) continue;
            step(driver, t, log);
        }
    } catch (const DriverError& e) {
        result.line = lineNumber;
        std::string dump;
        // `dump` may throw in turn; its message then stands in for the dump, so a report is still
        // built.
        try {
            dump = driver.dump();
        } catch (const DriverError& again) {
            dump = again.what();
        }
        result.report = std::string(name) + " failed at line " + std::to_string(lineNumber) + ": " +
                        line + "\n" + e.what() + "\n" + log + dump;
        // After a failure the program is still ended, but whether it ended does not change the
        // result.
        finishQuietly(driver);
        return result;
    }
    // A script whose steps all succeed still fails when the program will not end; `line` then
    // holds the count of lines read.
    if (!finishQuietly(driver)) {
        result.line = lineNumber;
        result.report = std::string(name) + " failed: the program did not end\n" + log;
        return result;
    }
    result.passed = true;
    result.report = std::string(name) + " passed\n" + log;
    return result;
}

}  // namespace rt
