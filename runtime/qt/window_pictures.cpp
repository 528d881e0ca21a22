/*
 * Saves a picture of each window frame as a PNG in one folder, named after the window's title, and
 * gathers lines on what of its client area the user would have to scroll to. nameFor keeps one
 * name per module, label and title; titles that give the same file name form a group whose names
 * gain the module, or the label when another window shares the module, and pictures already on
 * disk are renamed when a newcomer makes their names longer. save names the window, writes the
 * picture and adds each new clipped-part line to clipped_.
 */
#include "runtime/qt/window_pictures.h"

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <algorithm>

#include "runtime/text/codepage.h"
#include "runtime/ui/window_structure.h"

namespace rt::qt {
namespace {

// A title as a file name: characters a file name or a shell would trip on become '_', and
// runs of blanks one blank.
std::string asFileName(const std::string& title) {
    // The title is turned from code page 1252 into UTF-8 first, so the test below sees whole
    // characters rather than bytes.
    QString file = QString::fromStdString(cp1252ToUtf8(title));
    for (QChar& ch : file)
        if (!ch.isLetterOrNumber() && !QStringLiteral(" -.()'&,").contains(ch)) ch = '_';
    // simplified() trims both ends and makes each run of blanks one blank; a title of blanks alone
    // gives an empty name, which nameIn shows as "(untitled)".
    return file.simplified().toStdString();
}

// What of the frame's client area the user cannot see at once: its scroll bars, and each push
// button not wholly within the part of the area shown. Nothing for a frame that takes the
// screen's free area in either direction, less a title bar and edges: there the area scrolls
// by design.
std::vector<std::string> clippedParts(QWidget& frame) {
    std::vector<std::string> faults;
    const QScreen* screen = frame.screen();
    if (!screen) return faults;
    const int titleBar = frame.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &frame);
    // The same guess as frameMargins makes before a window is shown: 8 pixels of edges and a title
    // bar as high as the style draws one.
    const QSize room = screen->availableGeometry().size() - QSize(8, titleBar + 8);
    if (frame.width() >= room.width() || frame.height() >= room.height()) return faults;
    // Only a scroll area that is a direct child of the frame is checked.
    auto* area = frame.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    if (!area || !area->widget()) return faults;
    if (area->horizontalScrollBar()->isVisible()) faults.push_back("a horizontal scroll bar");
    if (area->verticalScrollBar()->isVisible()) faults.push_back("a vertical scroll bar");
    QWidget* viewport = area->viewport();
    const QRect shown(QPoint(0, 0), viewport->size());
    for (QPushButton* button : area->widget()->findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(&frame)) continue;
        // The button's corner in viewport coordinates, so a button scrolled away or only partly
        // shown is outside `shown`.
        const QRect at(button->mapTo(viewport, QPoint(0, 0)), button->size());
        if (shown.contains(at)) continue;
        faults.push_back("button \"" + button->text().toStdString() + "\" at (" +
                         std::to_string(at.x()) + ", " + std::to_string(at.y()) + ", " +
                         std::to_string(at.width()) + " x " + std::to_string(at.height()) +
                         ") past the " + std::to_string(shown.width()) + " x " +
                         std::to_string(shown.height()) + " shown");
    }
    return faults;
}

}  // namespace

WindowPictures::WindowPictures(std::string folder) : folder_(std::move(folder)) {}

std::string WindowPictures::nameIn(const std::vector<Shown>& group, const Shown& shown) const {
    const std::string base = asFileName(shown.title);
    // For example, two windows titled "Open" in modules A and B become "Open - A" and "Open - B";
    // in module A alone, under labels L1 and L2, they become "Open - L1" and "Open - L2".
    if (group.size() == 1 && !base.empty()) return base;
    bool moduleShared = false;
    for (const Shown& other : group)
        moduleShared = moduleShared || (other.module == shown.module && other.label != shown.label);
    const std::string which = asFileName(moduleShared ? shown.label : shown.module);
    return base.empty() ? "(untitled) " + which : base + " - " + which;
}

std::string WindowPictures::nameFor(const std::string& module, const std::string& label,
                                    const std::string& title) {
    const Shown shown{module, label, title};
    // A window seen before keeps its name and is not added to its group again.
    if (auto it = names_.find(shown); it != names_.end()) return it->second;
    std::vector<Shown>& group = byTitle_[asFileName(title)];
    group.push_back(shown);
    // The newcomer may give the title's earlier pictures a longer name.
    for (const Shown& earlier : group) {
        auto it = names_.find(earlier);
        if (it == names_.end()) continue;
        const std::string now = nameIn(group, earlier);
        // The newcomer is not yet in names_, so only earlier pictures can be renamed here.
        if (now != it->second) rename(it->second, now);
        it->second = now;
    }
    return names_[shown] = nameIn(group, shown);
}

void WindowPictures::rename(const std::string& from, const std::string& to) const {
    const QString dir = QString::fromStdString(folder_) + "/";
    // Any picture already under the new name is removed first, so the moved picture takes its
    // place.
    QFile::remove(dir + QString::fromStdString(to) + ".png");
    QFile::rename(dir + QString::fromStdString(from) + ".png",
                  dir + QString::fromStdString(to) + ".png");
}

void WindowPictures::save(QWidget& frame, const WindowStructure& structure,
                          const std::string& title) {
    const std::string name = nameFor(structure.module, structure.label, title);
    QDir().mkpath(QString::fromStdString(folder_));
    frame.grab().save(QString::fromStdString(folder_ + "/" + name + ".png"));
    for (const std::string& fault : clippedParts(frame)) {
        const std::string line = "\"" + cp1252ToUtf8(title) + "\" (" + structure.module + " " +
                                 structure.label + ", " + std::to_string(frame.width()) + " x " +
                                 std::to_string(frame.height()) + "): " + fault;
        // Each line is kept once, in the order it was first found.
        if (std::find(clipped_.begin(), clipped_.end(), line) == clipped_.end())
            clipped_.push_back(line);
    }
}

}  // namespace rt::qt
