# Run by ctest for each test program: gives the program's longest tests their cost, their rough
# seconds under the sanitizers. Once ctest has timed a run it starts the costliest tests first;
# on a machine where it has timed none (a fresh clone) it starts them in the order they are
# declared, and a test of minutes met last would run alone at the end. So that they start
# first, each takes the cost named here. A parameterised test's name covers all its cases.
# Expects tovik_tests: the names of the program's tests.
set(tovik_long_tests
    "PrintPathRounds.RegressionRoundsHoldTheirAccount=250"
    "KilledRuns.EveryCheckIsOnPaperAndMarkedOrBackAmongTheChecksToPrint=140"
    "PopupKeys.RandomSessionsMatchTheModelOfThePopups=135"
    "Seeds/PrintPathShards.EveryRoundHoldsItsAccount=100"
    "InvoiceArithmeticTest.GeneratedInvoicesAgreeOnTheRecordAndThePrintedInvoice=70"
    "FirstStart.AKillAtAnyMomentLeavesAFolderThatStarts=65"
    "PrintingStations.APrintRunPrintsAndMarksEachCheckOnceWhileAnotherStationSavesThem=65"
    "PdfOutput.AFullDiskIsSaidAsAFullDisk=55"
    "TwoStationsClearing.PassesCompleteAndKeepEverySaveOfAStationWritingMeanwhile=50"
    "FirstStart.TwoStationsStartingTogetherInAnEmptyFolderBothStart=45"
    "PopupKeys.KeysInAnOpenListActOnTheListAloneAndOkStoresTheChoice=40")
foreach(entry IN LISTS tovik_long_tests)
  string(FIND "${entry}" "=" split REVERSE)
  string(SUBSTRING "${entry}" 0 ${split} long_name)
  math(EXPR split "${split} + 1")
  string(SUBSTRING "${entry}" ${split} -1 long_cost)
  foreach(test IN LISTS tovik_tests)
    # The test itself or one of its cases (NAME/case).
    string(FIND "${test}/" "${long_name}/" at)
    if(at EQUAL 0)
      set_tests_properties("${test}" PROPERTIES COST ${long_cost})
    endif()
  endforeach()
endforeach()
