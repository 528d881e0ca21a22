// The product record: its name and its "What Else Do I Need?" text.

#include <gtest/gtest.h>

#include <string>

#include "drivers/driver.h"
#include "information/information_procedures.h"
#include "records/plf.h"
#include "runtime/text/fixed_text.h"
#include "tests/support/temp_dir.h"

namespace {

class ProductRecordTest : public ::testing::Test {
  protected:
    void TearDown() override { driver.finish(); }

    static void addProduct(const char* name, const char* need) {
        PLF.clear();
        PLF::PRODUCTNAME.setText(name);
        PLF::NEED.setText(need);
        ASSERT_EQ(PLF.add(), 0);
    }

    // From the menu, the form of a new product with its name typed.
    void addProductNamed(const char* name) {
        driver.start(&PrivateLabelMenu);
        driver.waitWindow("");
        driver.press("Press Here To Make A New Private File");
        driver.waitWindow("Software Name");
        driver.key("Insert");
        driver.waitWindow("Adding a PLF Record");
        driver.type("PLF:PRODUCTNAME", name);
    }

    // Cancel in the form, and out through the list and the menu.
    void cancelAndLeave() {
        driver.press("Cancel");
        driver.waitWindow("Software Name");
        driver.press("Close");
        driver.waitWindow("");
        driver.press("Close");
        ASSERT_TRUE(driver.finish());
    }

    testsupport::TempDir dir{/*enter=*/true};
    rt::Driver driver;
};

TEST_F(ProductRecordTest, TheNameAndTheTextAreSavedOnlyBySave) {
    addProductNamed("Star Contacts");
    driver.press("What Else Do I Need Window. Check Paper Etc.");
    driver.waitWindow("Update Records...");
    driver.type("PLF:NEED", "Check paper and a laser printer.");
    driver.press("Add Information");
    driver.waitWindow("Adding a PLF Record");
    driver.press("SAVE");
    driver.waitWindow("Software Name");
    driver.expectRow(rt::ControlName::parse("1"), 1, "Star Contacts");
    // A changed text dropped by Cancel.
    driver.press("&Change Software Name Etc");
    driver.waitWindow("Changing a PLF Record");
    driver.press("What Else Do I Need Window. Check Paper Etc.");
    driver.waitWindow("Update Records...");
    driver.type("PLF:NEED", "Something else");
    driver.close();  // the close box asks nothing and keeps the text for the form
    driver.waitWindow("Changing a PLF Record");
    cancelAndLeave();
    PLF.open();
    ASSERT_EQ(PLF.records(), 1);
    PLF.set();
    ASSERT_EQ(PLF.next(), 0);
    EXPECT_EQ(std::string(rt::clip(PLF::PRODUCTNAME.text())), "Star Contacts");
    EXPECT_EQ(PLF::NEED.text(), "Check paper and a laser printer.");
    PLF.close();
}

// The product form keeps no field history: Ctrl+' in a new product's name brings back
// nothing, not the name saved before.
TEST_F(ProductRecordTest, CtrlQuoteInANewProductsNameBringsNothingBack) {
    addProductNamed("Star Contacts");
    driver.press("SAVE");
    driver.waitWindow("Software Name");
    driver.key("Insert");
    driver.waitWindow("Adding a PLF Record");
    driver.key("Ctrl+'");  // in the name, where the form opens
    EXPECT_EQ(rt::clip(driver.text(rt::ControlName::parse("PLF:PRODUCTNAME"))), "");
    cancelAndLeave();
}

TEST_F(ProductRecordTest, ShowWhatElseNeededShowsTheFirstRecordWhateverTheBufferHolds) {
    PLF.create();
    PLF.open();
    addProduct("First", "The first record's text");
    addProduct("Second", "The second record's text");
    PLF.close();
    driver.start([] {
        PLF.open();
        PLF.set();
        PLF.next();
        PLF.next();  // the second record is in the buffer
        ShowWhatElseNeeded();
        PLF.close();
    });
    driver.waitWindow("");
    driver.expectText(rt::ControlName::parse("3"), "The first record's text");
    driver.press("Close");
    ASSERT_TRUE(driver.finish());
}

}  // namespace
