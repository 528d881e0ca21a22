// BrowseMAIL: "Names And Information", the main contacts list.

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "contacts/contact_procedures.h"
#include "contacts/contacts_list.h"
#include "contacts/contacts_list_window.h"
#include "contacts/hand_overs.h"
#include "frame/browse_engine.h"
#include "frame/globals.h"
#include "frame/procedure_registry.h"
#include "frame/start_program.h"
#include "frame/tagging.h"
#include "records/mail.h"
#include "records/plf.h"
#include "records/tag_file.h"
#include "runtime/text/day_number.h"
#include "runtime/text/number_text.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/program.h"

namespace {

using namespace windows::contacts_list;
using namespace ContactsControl;

// Icon numbers of the list.
constexpr int kIconNone = 1, kIconToday = 2, kIconTagged = 3, kIconAppointmentAhead = 4,
              kIconFollowUpAhead = 5, kIconPast = 6;

// The status of a contact: its follow-up day and appointment against today.
int StatusIcon(long followUp, long appointment, long today) {
    if (followUp > 0 && followUp > today) return kIconFollowUpAhead;
    if (appointment > 0 && appointment > today) return kIconAppointmentAhead;
    if (followUp == today) return kIconToday;
    if (appointment == today) return kIconToday;
    if (followUp > 0 && followUp < today) return kIconPast;
    if (appointment > 0 && appointment < today) return kIconPast;
    return kIconNone;
}

// Ties a button to a procedure that is looked up by name when the button is pressed; REQ::None
// means the procedure is called with no request.
struct CalledProcedure {
    int control;
    const char* name;
    long request;
};

// Buttons that call another procedure; a button whose procedure the program lacks is
// disabled.
constexpr CalledProcedure kCalls[] = {
    {ToolChecksToPrint, "PostChecksToPrint", REQ::None},
    {ToolCheckRegister, "BrowseCheckRegister", REQ::None},
    {ToolMonthlyDrafts, "BrowseMonthlyDrafts", REQ::None},
    {ToolInvoice, "SelectInvoiceCompany", REQ::Select},
    {ToolHelp, "HelpBrowse", REQ::None},
    {ToolEnvelope, "SelectEnvelopeCompany", REQ::Select},
    {ToolContacts, "BrowseContacts", REQ::None},
    {ToolAppointments, "BrowseAppointments", REQ::None},
    {ToolZipCodes, "ZipCode", REQ::None},
    {ToolAreaCodes, "AreaCodes", REQ::None},
    {ToolBusinessCards, "BrowsePrintBusinessCards", REQ::None},
    {MlmPanel, "DownlinePanel", REQ::None},
    {PrintTaggedLabels, "SelectLabelType", REQ::None},
    {PrintTaggedReport, "PrintMAILReport", REQ::None},
    {PhoneNumbers, "DialPhoneNumbers", REQ::None},
};

// The columns that follow the status icon, in the order of the row. extraColumns appends them and
// RecordFromShownFields reads them back, so both depend on this order.
constexpr const rt::Field* kShownAfterFirstName[] = {
    &MAI::LASTNAME, &MAI::COMPANYNAME, &MAI::CITY,     &MAI::STATE,
    &MAI::ZIP,      &MAI::HOMEPHONE,   &MAI::WORKPHONE};

// The shown fields of a row (laid out by extraColumns) back into the buffer.
void RecordFromShownFields(const std::vector<rt::Value>& row) {
    // Row layout: [0] tag mark, [1] tag icon, [2] first name, [3] status icon, [4..10] the seven
    // fields above. A row needs 11 values, and a shorter row leaves the buffer unchanged.
    constexpr std::size_t kFirstName = 2;  // after the tag mark and its icon
    if (row.size() < kFirstName + 2 + std::size(kShownAfterFirstName)) return;
    MAI::FIRSTNAME.setText(row[kFirstName].asText());
    std::size_t i = kFirstName + 2;  // after the status icon
    for (const rt::Field* f : kShownAfterFirstName)
        f->setText(row[i++].asText());
}

}  // namespace

// Each handler looks its procedure up when it is pressed, so a procedure missing from the program
// only makes the click do nothing; setUpWindow disables those buttons as well.
ContactsList::ContactsList() : BrowseProcedure(contactsWindow(), sheet(), {&TagFile, &PLF}) {
    for (const CalledProcedure& c : kCalls) {
        const std::string name = c.name;
        // A request of REQ::None is turned into std::nullopt below, so the procedure is called
        // without a request rather than with REQ::None.
        const long request = c.request;
        OnButton(c.control, [this, name, request] {
            if (ProcedureEntry p = FindProcedure(name))
                Call(p, request == REQ::None ? std::nullopt : std::optional<long>(request));
        });
    }
    OnButton(ToolFileManager, [this] {
        StartDesktopProgram("winfile.exe ");
        // Sets the same pending-refresh flag that search() sets when the tagged view is already
        // shown.
        LOC.RefreshPending = 1;
    });
    OnButton(ToolWordProcessor, [this] {
        StartDesktopProgram("write.exe ");
        LOC.RefreshPending = 1;
    });
    // Unlike the side MlmPanel button, which goes through kCalls and Call, this tool starts
    // DownlinePanel with rt::start.
    OnButton(ToolMlmPanel, [] {
        // The panel runs beside the list, on a thread of its own.
        if (ProcedureEntry panel = FindProcedure("DownlinePanel")) rt::start(panel, 25000);
    });
    OnButton(EMail, [] { SendEMail(MAI::NOTE2.text()); });
    OnButton(Web, [] { OpenWebSite(MAI::WEBSITE.text()); });
    OnButton(PostNewDistributor, [this] {
        // With no contact highlighted there is no distributor to count.
        if (rowCount() == 0) return;
        // LevelWalk is invoked directly, with no request.
        if (ProcedureEntry walk = FindProcedure("LevelWalk")) walk();
    });
    // true steps to the next tagged contact and false to the previous one, through the
    // TAG::Contacts table.
    OnButton(NextTag, [this] { GoToNextTagged(TAG::Contacts, true); });
    OnButton(PrevTag, [this] { GoToNextTagged(TAG::Contacts, false); });
    OnButton(Search, [this] { search(); });
}

namespace {

// A larger window gives the room to the sheet and its list; the side buttons keep to the
// right edge, the other buttons keep their size and spread with the window.
void ResizeStrategies(std::vector<WindowResizerControl>& controls) {
    // These are the side group, its buttons and Add/Open/Delete/Close. In the window structure
    // they all sit at x 350 or more.
    constexpr int kRightColumn[] = {SideGroup,
                                    MlmPanel,
                                    PrintTaggedLabels,
                                    PrintTaggedReport,
                                    PhoneNumbers,
                                    EMail,
                                    Web,
                                    Add,
                                    Open,
                                    Delete,
                                    Close};
    for (WindowResizerControl& c : controls) {
        const bool right = std::find(std::begin(kRightColumn), std::end(kRightColumn), c.ID) !=
                           std::end(kRightColumn);
        // The sheet keeps its left edge.
        if (c.ID == Sheet) {
            c.POSITIONALSTRATEGY = RESIZE::FixedX;
        } else if (right) {
            c.POSITIONALSTRATEGY = RESIZE::FarEdgeX;
            // |= keeps the strategy flags the control already has.
            c.RESIZESTRATEGY |= RESIZE::FixedWidth;
        } else if (c.TYPE == static_cast<long>(rt::ControlKind::Prompt) ||
                   c.TYPE == static_cast<long>(rt::ControlKind::String)) {
            c.RESIZESTRATEGY |= RESIZE::FixedHeight;  // level with the entry beside it
        } else if (c.TYPE == static_cast<long>(rt::ControlKind::Button) &&
                   (c.ID < ToolChecksToPrint || c.ID > ToolBusinessCards)) {
            c.POSITIONALSTRATEGY = RESIZE::Scale;  // the tool bar's keep their row
        }
    }
}

}  // namespace

BrowseSheet ContactsList::sheet() {
    BrowseSheet s;
    s.file = &MAIL;
    s.displayName = "MAIL";
    s.list = List;
    s.tabs = Sheet;
    // The six keys must follow the tab order of kOrders in the window file (first name, last name,
    // company, city, state, zip), because order i uses locator entry FirstLocator + i. Only the
    // first-name order stops on text.
    const int keys[] = {MAI::KEYFIRSTNAME, MAI::KEYLASTNAME, MAI::KEYCOMPANYNAME,
                        MAI::KEYCITY,      MAI::KEYSTATE,    MAI::KEYZIP};
    for (int i = 0; i < 6; ++i) {
        BrowseOrder o = BrowseOrder::keyed(keys[i], LocatorKind::Entry,
                                           i == 0 ? StopKind::Text : StopKind::None);
        o.entryControl = FirstLocator + i;
        s.orders.push_back(o);
    }
    s.quickScanFills = true;
    s.resizable = true;
    s.resizeStrategies = ResizeStrategies;
    s.buttons.insert = Add;
    s.buttons.change = Open;
    s.buttons.remove = Delete;
    s.buttons.close = Close;
    s.buttons.copy = Copy;
    s.rowControls = {Open, Delete, Copy};
    s.updateForm = [] { SearchMAIL(); };
    s.popupText = "&Add|&Open|&Delete|-|Cop&y";
    // In the text used for an empty list, '~' marks Open, Delete and Copy, the same three controls
    // as rowControls.
    s.popupTextEmpty = "&Add|~&Open|~&Delete|-|~Cop&y";
    s.popupButtons = {Add, Open, Delete, Copy};
    s.tagging.table = TAG::Contacts;
    s.tagging.valueField = MAI::FIRSTNAME.index();
    s.tagging.tag = Tag;
    s.tagging.untag = Untag;
    s.tagging.tagAll = TagAll;
    s.tagging.untagAll = UntagAll;
    s.tagging.showTagged = ShowTagged;
    s.tagging.showAllText = "Sho&w All";
    s.tagging.showTaggedText = "Sho&w Tagged";
    return s;
}

// When the list's selection changes, the shown fields of the new row are copied into the MAI
// buffer before the base class handles the event. The highlighted contact is then published after
// every event, whether or not it was consumed.
bool ContactsList::takeEvent() {
    if (window().event() == EVENT::NewSelection && window().field() == List && rowCount() > 0) {
        int row = static_cast<int>(window().prop(List, PROP::SelectedRow));
        // A SelectedRow outside 1..rowCount (for example 0 with 5 rows) falls back to the current
        // row. If that is also out of range, the buffer is left as it is.
        if (row < 1 || row > rowCount()) row = currentRow();
        if (row >= 1 && row <= rowCount()) RecordFromShownFields(rowFields(row));
    }
    const bool consumed = BrowseProcedure::takeEvent();
    publishHighlighted();
    return consumed;
}

// The downline panel, on its own thread too, searches the up-line of this contact.
void ContactsList::publishHighlighted() {
    // With no valid row the global becomes empty, so the panel finds no contact to search.
    const int row = currentRow();
    GLO::HighlightedContact = row >= 1 && row <= rowCount() ? rowPosition(row) : std::string();
}

void ContactsList::finishing() {
    // Cleared before the base class finishes, so the panel stops seeing a contact once the list is
    // gone.
    GLO::HighlightedContact.clear();
    BrowseProcedure::finishing();
}

void ContactsList::setUpWindow() {
    // The base class sets up the window first; the icons and Disable properties below apply to
    // that window.
    BrowseProcedure::setUpWindow();
    const char* icons[] = {"~ ",          "~Blueb.ico",  "~C:\\icon5\\Check.ico",
                           "~Greenb.Ico", "~Greenb.ico", "~Redb.ico"};
    // Icon number i + 1 gets icons[i], which matches the kIcon constants from 1 to 6.
    for (int i = 0; i < 6; ++i)
        window().setListIcon(List, i + 1, icons[i]);
    for (const CalledProcedure& c : kCalls)
        if (!FindProcedure(c.name)) window().setProp(c.control, PROP::Disable, 1);
    // These two buttons are not in kCalls, so they are checked on their own.
    if (!FindProcedure("DownlinePanel")) window().setProp(ToolMlmPanel, PROP::Disable, 1);
    if (!FindProcedure("LevelWalk")) window().setProp(PostNewDistributor, PROP::Disable, 1);
}

// Appends the tag icon, the first name, the status icon and the seven shown fields after the row's
// existing values. A first value of "X" gives kIconTagged (3), and anything else gives kIconNone
// (1). The appointment is parsed from text into a day number, while CONTDAY is read as an integer.
void ContactsList::extraColumns(std::vector<rt::Value>& row) {
    const bool tagged = !row.empty() && row.front().asText() == "X";
    row.emplace_back(rt::Decimal(tagged ? kIconTagged : kIconNone));
    row.emplace_back(MAI::FIRSTNAME.text());
    const long appointment = rt::dayNumberFromText(MAI::APPOINTMENTDATE.text());
    row.emplace_back(rt::Decimal(
        StatusIcon(static_cast<long>(MAI::CONTDAY.integer()), appointment, rt::today())));
    for (const rt::Field* f : kShownAfterFirstName)
        row.emplace_back(f->text());
}

void ContactsList::search() {
    Call(&SearchMAIL, REQ::Search);
    // The response is read and then reset to 0, so a later check does not see this search's
    // answer.
    const long response = GLO::Response;
    GLO::Response = 0;
    // A negative response switches to the tagged view by posting Accepted to ShowTagged. If that
    // view is already shown, a refresh is marked pending instead. Either way the page is refreshed
    // at the end.
    if (response < 0) {
        if (!showingTaggedOnly())
            window().post(EVENT::Accepted, ShowTagged);
        else
            LOC.RefreshPending = 1;
    } else {
        RefreshPage(Refill::KeepPage);
    }
    Refresh();
}

void BrowseMAIL() {
    // Each call builds a new list and runs it until it finishes.
    ContactsList().run();
}
