// The report previews' spin boxes on the real widgets (offscreen): a number typed past either
// end of a box's range becomes that end, as it does on the window model; the toolkit's own
// spin box would refuse the keystroke (15 typed into a box of 1 to 10 left 1).
#include <gtest/gtest.h>

#include <string>

#include "drivers/qt/qt_driver.h"
#include "frame/report_preview.h"
#include "frame/report_preview_window.h"
#include "runtime/print/page_spool.h"
#include "runtime/qt/page_painter.h"
#include "runtime/text/fixed_text.h"
#include "tests/frame/report_test_pages.h"

namespace {

struct SpinCase {
    int control;
    const char* typed;
    const char* shown;
};

// Types each case into the preview's spin box and reads what the box shows then.
void typePastTheEnds(bool basic, std::initializer_list<SpinCase> cases) {
    rt::qt::ensureApplication();
    rt::PageSpool spool;
    std::string error;
    ASSERT_TRUE(spool.create(error)) << error;
    rt::PageList pages;
    testsupport::writeTestPages(spool, 12, pages);
    rt::qt::QtDriver d;
    d.start([&] {
        if (basic) {
            PreviewReportBasic(pages);
        } else {
            PreviewReport(pages, "", false);
        }
    });
    try {
        d.waitWindow("Report Preview");
        for (const SpinCase& c : cases) {
            const rt::ControlName box{rt::ControlName::By::Number, c.control, {}};
            d.type(box, c.typed);
            EXPECT_EQ(rt::clip(d.text(box)), c.shown)
                << "control " << c.control << " typed " << c.typed;
        }
        d.press(rt::ControlName{rt::ControlName::By::Number,
                                basic ? windows::report_preview::BasicPreviewControl::Exit
                                      : windows::report_preview::PreviewControl::Exit,
                                {}});
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what() << "\n" << d.dump();
    }
    EXPECT_TRUE(d.finish());
}

TEST(PreviewSpinBoxesQt, ANumberTypedPastEitherEndBecomesThatEnd) {
    namespace F = windows::report_preview::PreviewControl;
    typePastTheEnds(false, {{F::Across, "15", "10"}, {F::Down, "0", "1"}, {F::Down, "99", "10"}});
}

TEST(PreviewSpinBoxesQt, ThePlainPreviewsPageBoxTakesItsLastPageForOnePastIt) {
    namespace B = windows::report_preview::BasicPreviewControl;
    typePastTheEnds(true, {{B::Page, "40", "12"}, {B::Across, "12", "10"}});
}

}  // namespace
