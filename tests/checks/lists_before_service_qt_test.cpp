// The lists that settle the claims of an earlier print run when they open (checks to print,
// monthly drafts, invoices), in real widgets: where that run's job was in doubt, the opening
// asks the print service about it, which a silent service makes last its whole limit. By the
// time the question reaches the service, the list's window is on the screen with its rows
// painted.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "checks/check_claims.h"
#include "checks/check_procedures.h"
#include "frame/print_claims.h"
#include "frame/record_report.h"
#include "invoices/invoice_claims.h"
#include "invoices/invoice_procedures.h"
#include "records/checks.h"
#include "records/orders.h"
#include "runtime/qt/qt_list.h"
#include "tests/checks/check_test_support.h"
#include "tests/frame/program_run.h"
#include "tests/frame/run_in_doubt.h"
#include "tests/invoices/invoice_fixture.h"
#include "tests/runtime/qt/qt_test_support.h"
#include "tests/support/short_wait_seconds.h"
#include "tests/support/silent_print_service.h"
#include "tests/support/temp_dir.h"

namespace {

// A list painted on the screen: its window's title, whether that window showed, its rows.
struct PaintedList {
    std::string window;
    bool windowVisible = false;
    int rows = 0;
};

// Notes each paint of a list's rows as it reaches the list (GUI thread); another thread reads
// the last one.
class ListPaints : public QObject {
  public:
    ListPaints() { QApplication::instance()->installEventFilter(this); }
    ~ListPaints() override { QApplication::instance()->removeEventFilter(this); }

    std::optional<PaintedList> last() const {
        std::lock_guard lock(mutex_);
        return last_;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        auto* list = dynamic_cast<rt::qt::ListView*>(watched->parent());
        if (!list || watched != list->viewport()) return false;
        std::lock_guard lock(mutex_);
        last_ = PaintedList{list->window()->windowTitle().toStdString(),
                            list->window()->isVisible(), list->rowCount()};
        return false;
    }

  private:
    mutable std::mutex mutex_;
    std::optional<PaintedList> last_;
};

// A print service silent from its first request, which notes what `asked` does at the moment
// the program's question reaches it.
class WatchedSilence : public testsupport::SilentPrintService {
  public:
    explicit WatchedSilence(std::function<void()> asked)
        : SilentPrintService(testsupport::SilentAt::LookUp), asked_(std::move(asked)) {}
    ~WatchedSilence() override { stop(); }

  private:
    void onConnection(const ucred&) override { asked_(); }

    std::function<void()> asked_;
};

// A run that claimed the record at `pointer` onto a job and then lost the service: its claim
// stays, with the job, for the next opening to ask about.
void leaveRunInDoubt(rt::RecordFile& file, const ClaimWords& words, std::int64_t pointer,
                     const std::function<void()>& change) {
    testsupport::ProgramRun run;
    run.run([&] {
        file.open();
        PrintClaims claims(file, words);
        ASSERT_EQ(file.getPointer(pointer), 0);
        ASSERT_EQ(claims.claim([] { return PrintClaims::Verdict::Claim; }, change),
                  PrintClaims::Outcome::Claimed);
        claims.placeLast(0);
        EXPECT_EQ(testsupport::settleJobInDoubt(claims).size(), 1u);
        file.close();
    });
}

struct ListCase {
    const char* window;
    std::function<void()> leaveRunInDoubt;  // the records, and a run in doubt over one
    std::function<void()> open;
    int rows;  // the rows the list shows
};

TEST(ListsBeforeTheService, EachListShowsItsRowsBeforeAskingAboutARunInDoubt) {
    const std::vector<ListCase> cases = {
        {"Post Checks To Print",
         [] {
             const auto checks = checktest::makeChecks({{"Ann", "Smith", "Acme", "12.00"},
                                                        {"Bob", "Jones", "Bolt", "20.00"},
                                                        {"Cy", "Brown", "Core", "30.00"}});
             leaveRunInDoubt(CHECKS, checkClaimWords(), checks[0], [] { CHE::DONE.setText("Y"); });
         },
         [] { PostChecksToPrint(); }, 2},
        {"Print Monthly Drafts",
         [] {
             const auto drafts = checktest::makeChecks({{"Ann", "Smith", "Acme", "12.00", "", "3"},
                                                        {"Bob", "Jones", "Bolt", "20.00", "", "2"},
                                                        {"Cy", "Brown", "Core", "30.00", "", "1"}});
             leaveRunInDoubt(CHECKS, draftClaimWords(), drafts[0],
                             [] { CHE::CHECKNUMBER.setText("1002"); });
         },
         [] { BrowseMonthlyDrafts(); }, 3},
        {"Browse Invoice Records",
         [] {
             const auto invoices = invoicetest::makeInvoices(
                 {{"Ann", "Smith", 101}, {"Bob", "Jones", 102}, {"Cy", "Brown", 103}});
             leaveRunInDoubt(ORDERS, invoiceClaimWords(), invoices[0],
                             [] { ORD::PRINTED.setText("Y"); });
         },
         [] { BrowseInvoices(); }, 3},
    };
    RegisterCheckProcedures();
    RegisterInvoiceProcedures();
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.window);
        testsupport::TempDir dir{/*enter=*/true};
        c.leaveRunInDoubt();

        qttest::QtSession session;
        ListPaints paints;
        std::mutex mutex;
        std::optional<PaintedList> whenAsked;
        bool asked = false;
        WatchedSilence service([&] {
            std::lock_guard lock(mutex);
            if (asked) return;
            asked = true;
            whenAsked = paints.last();
        });
        ASSERT_TRUE(service.start().empty());
        testsupport::ShortWaitSeconds seconds(10);  // the question gives up within a moment
        // The GUI thread goes on with its events while the list opens, as the program's does.
        rt::Scheduler::instance().startProgram(session.backend(), c.open);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                std::lock_guard lock(mutex);
                return asked;
            },
            10000));
        {
            std::lock_guard lock(mutex);
            EXPECT_TRUE(whenAsked) << "no list was painted before the print service was asked";
            if (whenAsked) {
                EXPECT_EQ(whenAsked->window, c.window);
                EXPECT_TRUE(whenAsked->windowVisible);
                EXPECT_EQ(whenAsked->rows, c.rows);
            }
        }
        EXPECT_TRUE(session.finish());
    }
}

}  // namespace
