// Checks added by several stations at once: a check being added belongs to its station until
// it is saved or cancelled, and a station killed while adding leaves no check behind.

#include <gtest/gtest.h>

#include "checks/check_procedures.h"
#include "records/checks.h"
#include "tests/checks/check_test_support.h"
#include "tests/support/adding_stations.h"
#include "tests/support/temp_dir.h"

namespace {

const testsupport::AddingFormName kCheckForm("check", &checktest::addingCheckForm);

TEST(AddingChecks, TwoStationsAddingAtOnceEachKeepTheirOwnCheck) {
    testsupport::TempDir dir{/*enter=*/true};
    testsupport::raceTwoStations(kCheckForm, [] { checktest::makeChecks({}); });
}

TEST(AddingChecks, StationsKilledWhileAddingLeaveNoCheckBehind) {
    testsupport::TempDir dir{/*enter=*/true};
    checktest::makeChecks({});
    testsupport::killWhileAdding(kCheckForm, 25);
}

}  // namespace
