// A check form holds the number it claimed as it opened while another station imports checks
// numbered from the highest in the file: the import passes over the number the form holds,
// and the form's OK adds its check under it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "checks/check_procedures.h"
#include "data_exchange/data_exchange_procedures.h"
#include "drivers/driver.h"
#include "records/checks.h"
#include "tests/checks/check_test_support.h"
#include "tests/support/adding_stations.h"
#include "tests/support/file_bytes.h"
#include "tests/support/run_timers.h"
#include "tests/support/station_process.h"
#include "tests/support/temp_dir.h"

namespace {

// The other station, a process of its own: once told to go (its descriptor), imports the
// first names of in.csv as checks (no number column, so the import numbers them); 0 when it
// ended with them added.
int importAsAnotherStation(const std::vector<std::string>&) {
    char c = 0;
    if (read(testsupport::kFirstStationDescriptor, &c, 1) != 1) return 1;
    rt::Driver d;
    d.start(&ImportCHECKS);
    d.answer("in.csv");
    d.waitWindow("Assign fields for Import...");
    d.choose(rt::ControlName::parse("1"), 1);
    d.choose(rt::ControlName::parse("2"), 1);  // CHE:FirstName
    d.press("&Assign");
    d.press("&OK");
    testsupport::runTimersToEnd(d);
    if (!d.backend().pendingDialogs().empty()) return 2;
    return d.finish() ? 0 : 3;
}
const testsupport::StationName kImportingStation("importing", &importAsAnotherStation);

TEST(ImportBesideForm, TheImportPassesOverTheNumberAnOpenCheckFormHolds) {
    testsupport::TempDir dir{/*enter=*/true};
    checktest::makeChecks({checktest::Check("Old", "One", "Acme"),
                           checktest::Check("Old", "Two", "Acme"),
                           checktest::Check("Old", "Three", "Acme")});
    testsupport::writeBytes("in.csv", "Ann\r\nBob\r\nCy\r\nDi\r\nEd\r\n");
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    const pid_t other = testsupport::startStationProcess("importing", {}, {fds[0]});
    ASSERT_GT(other, 0);

    rt::Driver d;
    testsupport::openInsert(d, checktest::addingCheckForm());  // claims number 4
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    close(fds[0]);
    close(fds[1]);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    testsupport::fillIn(d, checktest::addingCheckForm(), "Mine");
    d.press("OK");
    const auto dialogs = d.backend().pendingDialogs();
    if (!dialogs.empty()) {
        ADD_FAILURE() << "OK answered: " << dialogs.front()->text;
        d.answer("OK");
        d.press("Cancel");
        d.answer("No");
    }
    ASSERT_TRUE(d.finish());
    EXPECT_EQ(testsupport::storedByNumber(checktest::addingCheckForm()),
              (std::map<long long, std::string>{{1, "Old"},
                                                {2, "Old"},
                                                {3, "Old"},
                                                {4, "Mine"},
                                                {5, "Ann"},
                                                {6, "Bob"},
                                                {7, "Cy"},
                                                {8, "Di"},
                                                {9, "Ed"}}));
}

}  // namespace
