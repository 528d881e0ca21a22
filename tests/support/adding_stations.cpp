// The bodies of the adding stations: each rebuilds its form from the name it was given.

#include "tests/support/adding_stations.h"

#include <unistd.h>

#include <string>
#include <vector>

namespace testsupport {
namespace {

// Its words: the form's name and the name it adds as; its descriptor: the signal to start.
int addAsAnother(const std::vector<std::string>& words) {
    if (words.size() != 2) return 10;
    const auto make = namedAddingForms().find(words[0]);
    if (make == namedAddingForms().end()) return 11;
    return addAsAnotherStation(make->second(), kFirstStationDescriptor, words[1]);
}

// Its word: the form's name; its descriptor, written once its form is open. It waits there
// to be killed.
int addUntilKilled(const std::vector<std::string>& words) {
    if (words.size() != 1) return 10;
    const auto make = namedAddingForms().find(words[0]);
    if (make == namedAddingForms().end()) return 11;
    const AddingForm form = make->second();
    rt::Driver d;
    openInsert(d, form);
    d.type(form.typedField, "Half");
    if (write(kFirstStationDescriptor, "x", 1) != 1) return 1;
    pause();  // killed here, its form open
    return 2;
}

const StationName kAdding("adding", &addAsAnother);
const StationName kAddingThenKilled("adding-killed", &addUntilKilled);

}  // namespace
}  // namespace testsupport
