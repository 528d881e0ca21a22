// Paths the file dialog answers as text, taken back to the file system's names: a name whose
// bytes are not UTF-8 shows with replacement characters and is found again by what it shows.

#include "runtime/qt/file_system_path.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "runtime/qt/names_not_shown.h"
#include "runtime/ui/dialogs.h"
#include "tests/runtime/qt/qt_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(FileSystemPath, NamesWhoseBytesAreNotUtf8AreFoundAgainOrRefusedWhenAmbiguous) {
    testsupport::TempDir dir{/*enter=*/true};
    const std::string folder = dir.path().string() + "/bad\xFFname";
    std::filesystem::create_directory(folder);
    testsupport::writeBytes(folder + "/bad\xFE.csv", "x");
    testsupport::writeBytes(folder + "/two\xFE.csv", "x");
    testsupport::writeBytes(folder + "/two\xFD.csv", "x");
    const auto shown = [](const std::string& bytes) { return QString::fromUtf8(bytes); };

    EXPECT_EQ(rt::qt::fileSystemPath(shown(folder + "/bad\xFE.csv")), folder + "/bad\xFE.csv");
    // A new file in such a folder: the folder is found, the new name is UTF-8.
    EXPECT_EQ(rt::qt::fileSystemPath(shown(folder + "/new.csv")), folder + "/new.csv");
    EXPECT_EQ(rt::qt::fileSystemPath(shown("caf\xC3\xA9.csv")), "caf\xC3\xA9.csv");
    // Two names that show alike, and one that is not there.
    EXPECT_EQ(rt::qt::fileSystemPath(shown(folder + "/two\xFE.csv")), std::nullopt);
    EXPECT_EQ(rt::qt::fileSystemPath(shown(folder + "/gone\xFE.csv")), std::nullopt);

    // Such names as the file dialog says them: the bytes that are not UTF-8 written out.
    auto notUtf8 = rt::qt::namesNotUtf8(folder);
    std::sort(notUtf8.begin(), notUtf8.end());
    EXPECT_EQ(notUtf8, (std::vector<std::string>{"bad\xFE.csv", "two\xFD.csv", "two\xFE.csv"}));
    EXPECT_EQ(rt::qt::namesNotUtf8(dir.path().string()), std::vector<std::string>{"bad\xFFname"});
    EXPECT_EQ(rt::qt::escapedName("bad\xFE.csv"), "bad\\xFE.csv");
    EXPECT_EQ(rt::qt::escapedName("caf\xC3\xA9\xC3"), "caf\xC3\xA9\\xC3");
}

// Through the real file dialog: it lists no name that is not UTF-8, and says which files of
// the folder it leaves out; a file it lists is answered as the user clicked it.
TEST(FileSystemPath, TheFileDialogSaysWhichNamesItCannotList) {
    testsupport::TempDir dir;
    testsupport::writeBytes((dir.path() / "bad\xFE.csv").string(), "a,b\n");
    const std::string good = (dir.path() / "caf\xC3\xA9.csv").string();
    testsupport::writeBytes(good, "a,b\n");
    std::optional<std::string> answer;
    std::atomic<bool> answered{false};
    qttest::QtSession session;
    session.start([&] {
        answer = rt::fileDialog("Import Files", "CSV Files|*.csv|All Files|*.*");
        answered = true;
    });
    QFileDialog* dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        session.settle();
        dialog = qobject_cast<QFileDialog*>(qttest::shownDialog());
        return dialog != nullptr && dialog->isVisible();
    }));
    dialog->setDirectory(QString::fromStdString(dir.path().string()));
    auto* note = dialog->findChild<QLabel*>("namesNotShown");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return note->isVisible(); }));
    EXPECT_EQ(note->text().toStdString(),
              "Not listed, because their names are not UTF-8 text: bad\\xFE.csv. Rename them "
              "to choose them here.");

    auto* list = dialog->findChild<QListView*>("listView");
    ASSERT_NE(list, nullptr);
    QModelIndex entry;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < list->model()->rowCount(root); ++row) {
            const QModelIndex index = list->model()->index(row, 0, root);
            if (index.data().toString() == QString::fromUtf8("caf\xC3\xA9.csv")) entry = index;
        }
        return entry.isValid();
    }));
    list->scrollTo(entry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
    auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
    ASSERT_NE(buttons, nullptr);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        session.settle();
        return answered.load();
    }));
    ASSERT_TRUE(session.finish());
    EXPECT_EQ(answer, good);
}

}  // namespace
