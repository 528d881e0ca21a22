/*
 * Builds the invoice page as a report structure: a page header with the company details and order
 * date, a page footer, a form of boxes and column bars, and one detail band holding the client
 * block, eight item lines, the memo and the totals. Controls get their values through ValueSource
 * closures that read the ORDERS buffer or the company globals only when the page is printed, so
 * the structure is built before any record is read. The unprintedRun flag changes only the header:
 * where the order date sits and one extra empty bold text. The detail band is wrapped in a break
 * group whose header band has height but no controls.
 */
#include "invoices/invoice_document_report.h"

#include <string>

#include "frame/globals.h"
#include "frame/report_parts.h"
#include "invoices/invoice_amounts.h"
#include "records/orders.h"
#include "runtime/text/fixed_text.h"
#include "runtime/text/number_text.h"

namespace windows::invoice_document {

namespace {

using namespace report_parts;
using rt::TextAlign;

// kGap is the space a client field leaves before whatever follows it on its line; kBandEnd is the
// right edge, equal to the band width of 7500, used by fields that run to the end of their line.
constexpr int kGap = 42, kBandEnd = 7500;
// The order date ends a tenth of an inch inside the blue heading box (52 + 7417).
constexpr int kDateRight = 7369;
// The item table: its frame's left edge, the left edges of its first two column bars and
// their width.
constexpr int kFrameLeft = 31, kFirstBar = 844, kSecondBar = 2542, kBarWidth = 63;
// The colours of the company name, the INVOICE title, the box outlines and fills, and the invoice
// number. The column bars in form() use their own literal shades.
constexpr rt::Rgb kDarkBlue = 0x0000A0, kPurple = 0x800040, kBlue = 0x0000FF, kLightBlue = 0xC6C6FF,
                  kRed = 0xFF0000;

// Captures the field by reference, so the field object must outlive the report. Each call reads
// whatever record is current at print time.
rt::ValueSource field(const rt::Field& f) {
    return [&f] { return f.value(); };
}

// The field index is looked up once, when the report is built. Each print then reads that slot of
// the ORDERS buffer, so the closure depends on ORDERS' declaration rather than on a Field object.
rt::ValueSource fieldNamed(const std::string& name) {
    const int index = ORDERS.decl().fieldIndex(name);
    return [index] { return ORDERS.buf().value(index); };
}

// A number of item line `n`, or a blank text on an empty line (no item, no description, its
// numbers zero), so that the line prints blank rather than as zeros.
rt::ValueSource lineNumber(const std::string& name, const std::string& n) {
    const rt::ValueSource own = fieldNamed(name + n);
    const rt::ValueSource item = fieldNamed("ORD:ITEMNO" + n),
                          description = fieldNamed("ORD:DISC" + n);
    // A line counts as empty only if all three of quantity, price and total are zero, besides a
    // blank item and a blank description.
    const rt::ValueSource numbers[] = {fieldNamed("ORD:Q" + n), fieldNamed("ORD:P" + n),
                                       fieldNamed("ORD:T" + n)};
    return [=] {
        bool empty = rt::clip(item().asText()).empty() && rt::clip(description().asText()).empty();
        for (const rt::ValueSource& number : numbers)
            empty = empty && number().asNumber().isZero();
        return empty ? rt::Value(std::string()) : own();
    };
}

// Captures the global by reference and copies its current text at print time, so a changed company
// name shows on the next page.
template <std::size_t N>
rt::ValueSource global(const rt::FixedString<N>& g) {
    return [&g] { return rt::Value(std::string(g.view())); };
}

// Takes the control by value and returns the changed copy, so it can wrap a freshly built control
// inline. The colour defaults to black.
rt::ReportControl styled(rt::ReportControl c, rt::PageFont f, rt::Rgb colour = rt::kBlack) {
    c.font = std::move(f);
    c.colour = colour;
    return c;
}

// Band id 1 at 500,500. Both placements of the order date end at kDateRight. In the unprinted run
// it is 6469 + 900 = 7369 at y 208; otherwise it is 6569 + 800 = 7369 at y 229. Control id 9 is
// added in exactly one of the two branches.
rt::ReportBand pageHeader(bool unprintedRun) {
    rt::ReportBand h;
    h.id = 1;
    h.at = {500, 500, 7500, 1802};
    // In the unprinted run, the date and an empty zero-sized bold text are pushed ahead of the
    // other header controls.
    if (unprintedRun) {
        h.controls.push_back(value(9, {kDateRight - 900, 208, 900, 208}, field(ORD::ORDERDATE),
                                   "@D1", TextAlign::Right));
        h.controls.push_back(styled(text(10, {6677, 208, 0, 0}, ""), font(10, rt::kFontBold)));
    }
    h.controls.push_back(
        styled(value(1, {615, 438, 6260, 400}, global(GLO::CompanyName), "@s30", TextAlign::Centre),
               font(24, rt::kFontBold), kDarkBlue));
    h.controls.push_back(styled(
        value(2, {2406, 844, 2700, 208}, global(GLO::CompanyAddress), "@s30", TextAlign::Centre),
        font(10, rt::kFontBold)));
    // The Phone and Fax captions use the structure's default font. Their numbers below are styled
    // bold.
    h.controls.push_back(text(3, {167, 875, 0, 0}, "Phone"));
    h.controls.push_back(text(4, {6500, 854, 0, 0}, "Fax"));
    h.controls.push_back(styled(value(5, {2406, 1073, 2700, 208}, global(GLO::CompanyCityStateZip),
                                      "@s30", TextAlign::Centre),
                                font(10, rt::kFontBold)));
    h.controls.push_back(
        styled(value(6, {6490, 1073, 0, 0}, global(GLO::CompanyFax), "@P###-###-####Pb"),
               font(10, rt::kFontBold)));
    h.controls.push_back(
        styled(value(7, {167, 1073, 0, 0}, global(GLO::CompanyPhone), "@P###-###-####Pb"),
               font(10, rt::kFontBold)));
    h.controls.push_back(
        styled(text(8, {3083, 177, 0, 0}, "INVOICE"), font(18, rt::kFontBold), kPurple));
    // In the tagged run, the date is pushed after every other header control.
    if (!unprintedRun)
        h.controls.push_back(value(9, {kDateRight - 800, 229, 800, 208}, field(ORD::ORDERDATE),
                                   "@D1", TextAlign::Right));
    return h;
}

// Each call to client gives a field a width that runs from its x to kGap short of the given end.
// For example, the company at 1063 with end 5146 is 5146 − 42 − 1063 = 4041 wide, and the state at
// 2302 with end 2635 is 291 wide.
void clientBlock(rt::ReportBand& d) {
    const rt::PageFont bold = font(10, rt::kFontBold);
    // Each field ends a gap before the next item on its line (or the band's right edge): a
    // longer value is drawn smaller rather than over its neighbour.
    auto client = [&](int id, rt::ReportRect at, int end, const rt::Field& f, const char* picture) {
        at.width = end - kGap - at.x;
        d.controls.push_back(styled(value(id, at, field(f), picture), bold, kDarkBlue));
    };
    d.controls.push_back(text(11, {583, 542, 188, 208}, "To"));
    client(12, {1063, 542, 0, 0}, 5146, ORD::COMPANY, "@s30");
    client(14, {1063, 760, 0, 0}, 2229, ORD::FIRSTNAME, "@s15");
    client(13, {2229, 750, 0, 0}, 5594, ORD::LASTNAME, "@s15");
    client(17, {1063, 979, 0, 0}, 5146, ORD::ADDRESS, "@s30");
    client(21, {1063, 1188, 0, 0}, 2302, ORD::CITY, "@s15");
    client(22, {2302, 1188, 0, 0}, 2635, ORD::STATE, "@s2");
    client(23, {2635, 1188, 0, 0}, 4969, ORD::ZIP, "@s5");
    d.controls.push_back(text(15, {5740, 542, 1031, 208}, "Invoice Number"));
    // The invoice number is not sized by client: it has a fixed width, is larger and red, and is
    // right-aligned.
    d.controls.push_back(styled(
        value(20, {5594, 719, 1177, 260}, field(ORD::INVOICENUMBER), "@n-14", TextAlign::Right),
        font(14, rt::kFontBold), kRed));
    d.controls.push_back(text(18, {5146, 1000, 948, 208}, "Payment Type"));
    // Runs to the band's end: 7500 − 42 − 6188 = 1270 wide.
    client(19, {6188, 1010, 0, 0}, kBandEnd, ORD::PAYMENTTYPE, "@s12");
    client(24, {4969, 1271, 0, 0}, kBandEnd, ORD::CARDNUMBER, "@s30");
    d.controls.push_back(text(31, {4958, 1510, 333, 208}, "Ship"));
    client(16, {5354, 1510, 0, 0}, 6135, ORD::SHIPPINGTYPE, "@s10");
    client(25, {6135, 1510, 0, 0}, kBandEnd, ORD::SPEED, "@s12");
}

// Five bold column headings, then eight item lines of five controls each. Line n reads
// ORD:ITEMNOn, ORD:DISCn, ORD:Qn, ORD:Pn and ORD:Tn.
void itemTable(rt::ReportBand& d) {
    const rt::PageFont bold = font(10, rt::kFontBold);
    d.controls.push_back(styled(text(26, {229, 1917, 490, 208}, "Item #"), bold));
    d.controls.push_back(styled(text(27, {1063, 1917, 1177, 208}, "Item Description"), bold));
    d.controls.push_back(styled(text(28, {2823, 1917, 719, 208}, "Quantity"), bold));
    d.controls.push_back(styled(text(29, {4229, 1906, 729, 208}, "Price Each"), bold));
    d.controls.push_back(styled(text(30, {6208, 1917, 0, 0}, "Total"), bold));
    // The line tops are about 448 apart, from 2323 to 5458.
    const int ys[] = {2323, 2771, 3219, 3667, 4115, 4563, 5010, 5458};
    // The item number and the description take the whole room between the table's frame
    // and its column bars, so that the longest of them, drawn smaller, keeps every letter.
    constexpr int kItemStart = kFrameLeft + 52, kDescriptionStart = kFirstBar + kBarWidth + 31,
                  kBeforeBar = 21;
    int id = 100;
    for (int line = 1; line <= 8; ++line) {
        const std::string n = std::to_string(line);
        const int y = ys[line - 1];
        d.controls.push_back(value(
            id++, {kItemStart, line == 1 ? 2313 : y, kFirstBar - kBeforeBar - kItemStart, 208},
            fieldNamed("ORD:ITEMNO" + n), "@s8"));
        // The description starts at 844 + 63 + 31 = 938 and is 2542 − 21 − 938 = 1583 wide, ending
        // 21 short of the second bar.
        d.controls.push_back(
            value(id++, {kDescriptionStart, y, kSecondBar - kBeforeBar - kDescriptionStart, 208},
                  fieldNamed("ORD:DISC" + n), "@s20"));
        // Only quantity, price and total go through lineNumber. The item number and the
        // description print their own text, which is already blank on an empty line.
        d.controls.push_back(
            value(id++, {2979, y, 400, 208}, lineNumber("ORD:Q", n), "@n3", TextAlign::Right));
        d.controls.push_back(value(id++, {3854, y, 1000, 208}, lineNumber("ORD:P", n), "@n-10.2",
                                   TextAlign::Decimal));
        d.controls.push_back(value(id++, {line == 4 ? 5698 : 5708, y, 1000, 208},
                                   lineNumber("ORD:T", n), "@n-10.2", TextAlign::Decimal));
    }
}

// A purple memo control holding the order's memo text, then six caption and value pairs. The
// values are bold and decimal-aligned.
void memoAndTotals(rt::ReportBand& d) {
    rt::ReportControl memo;
    memo.id = 66;
    memo.kind = rt::ReportControlKind::Memo;
    memo.at = {125, 6823, 4385, 1240};
    // Copies the memo text each time the page is printed.
    memo.value = [] { return rt::Value(ORD::MEMO.text()); };
    memo.colour = kPurple;
    d.controls.push_back(memo);
    const rt::PageFont bold = font(10, rt::kFontBold);
    // Adds the caption as plain text, then its value, bold and aligned on the decimal point, under
    // the given picture.
    auto amount = [&](int label, rt::ReportRect labelAt, const char* caption, int id,
                      rt::ReportRect at, rt::ValueSource source, const char* picture) {
        d.controls.push_back(text(label, labelAt, caption));
        d.controls.push_back(
            styled(value(id, at, std::move(source), picture, TextAlign::Decimal), bold));
    };
    amount(67, {4990, 6844, 0, 0}, "Subtotal", 68, {5688, 6844, 1000, 208}, field(ORD::SUBTOTAL),
           "@n-10.2");
    amount(69, {4917, 7042, 698, 208}, "Sales Tax", 70, {5896, 7042, 800, 208}, field(ORD::TAX),
           "@n-7.2");
    amount(78, {5010, 7229, 0, 0}, "Shipping", 71, {5896, 7229, 800, 208}, field(ORD::SHIPPING),
           "@n-7.2");
    amount(77, {5198, 7427, 333, 208}, "Total", 72, {5698, 7427, 1000, 208}, field(ORD::TOTAL),
           "@n-10.2");
    // Amount Paid and Balance are held as text: PaidAmount and textToNumber turn them into
    // numbers. The other four totals read their numeric fields directly.
    amount(
        76, {4750, 7615, 0, 0}, "Amount Paid", 73, {5677, 7625, 1020, 208},
        [] { return rt::Value(PaidAmount(ORD::PAID.text())); }, "@n-10.2");
    amount(
        74, {5042, 7802, 0, 0}, "Balance", 75, {5677, 7802, 1020, 208},
        [] { return rt::Value(rt::textToNumber(ORD::BALANCE.text())); }, "@n-13.2");
}

// Band id 4 covers the whole 10000-high page area. Box 1 is the light-blue heading box (52 to
// 7469) that the order date is aligned inside. Box 2 is a white box of the same size lower down.
// Box 3 is the item table's frame. Boxes 4–7 are the four column bars, each 63 wide and 4990 high
// from 2854. Box 8 is the last box.
rt::ReportBand form() {
    rt::ReportBand f;
    f.id = 4;
    f.at = {500, 500, 7500, 10000};
    f.controls.push_back(box(1, {52, 42, 7417, 1354}, kBlue, kLightBlue, true));
    f.controls.push_back(box(2, {52, 1510, 7417, 1354}, kBlue, rt::kWhite, true));
    f.controls.push_back(box(3, {kFrameLeft, 3260, 7396, 4573}, rt::kBlack, rt::kWhite));
    f.controls.push_back(box(4, {kFirstBar, 2854, kBarWidth, 4990}, rt::kBlack, 0xC6C6FF));
    f.controls.push_back(box(5, {kSecondBar, 2854, kBarWidth, 4990}, rt::kBlack, 0xC8C8FF));
    f.controls.push_back(box(6, {3688, 2854, 63, 4990}, rt::kBlack, 0xCECEFF));
    f.controls.push_back(box(7, {5323, 2854, 63, 4990}, rt::kBlack, 0xC6C6FF));
    f.controls.push_back(box(8, {4646, 7865, 2792, 1458}, rt::kBlack, rt::kWhite));
    return f;
}

}  // namespace

// Builds a new structure on every call, choosing the header with unprintedRun. It uses letter
// paper and a default 10-point font.
ReportStructurePtr invoiceDocumentReport(bool unprintedRun) {
    rt::ReportStructure s;
    s.paper = rt::kLetterPaper;
    s.area = {500, 1500, 7500, 8750};
    s.font = font(10);
    s.pageHeader = pageHeader(unprintedRun);
    rt::ReportBand footer;
    footer.id = 2;
    footer.at = {500, 10250, 7500, 406};
    // A dark-blue filled box across the footer, with the thanks drawn on it in white bold 14
    // point.
    footer.controls.push_back(box(1, {63, 31, 7396, 344}, rt::kBlack, kDarkBlue, true));
    footer.controls.push_back(styled(text(2, {302, 52, 3156, 271}, "Thank You For Your Business"),
                                     font(14, rt::kFontBold), rt::kWhite));
    s.pageFooter = footer;
    s.form = form();
    rt::ReportBand detail;
    detail.id = 10;
    // All three builders append to this one band. Their control ids do not overlap: 11–25 and 31,
    // 26–30 and 100–139, then 66–78.
    detail.at = {0, 0, 7490, 8063};
    clientBlock(detail);
    itemTable(detail);
    memoAndTotals(detail);
    s.details.push_back(detail);
    // The break group is numbered 20 and is given the detail band's id, 10.
    rt::BreakGroup once = onceAround(20, {10});
    // The break's header keeps its height but prints nothing: a dot there stood on the
    // heading beside the telephone number.
    rt::ReportBand header;
    header.id = 21;
    header.at = {0, 0, 7500, 52};
    once.header = header;
    s.breaks.push_back(once);
    // Moves the finished structure onto the heap, owned by the returned pointer.
    return ReportStructurePtr(new rt::ReportStructure(std::move(s)));
}

}  // namespace windows::invoice_document
