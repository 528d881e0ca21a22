#include "frame/window_resizer.h"

#include <algorithm>
#include <map>
#include <optional>

#include "runtime/ui/codes.h"

namespace {

WindowResizerRect windowRect(const rt::Window& window) {
    rt::Rect at = window.position(0);
    return {at.x, at.y, at.width, at.height};
}

// Ratios are decimals with 4 places: kept as ten-thousandths, rounded half away from zero.
constexpr long long kOne = 10000;

long long ratioOf(long current, long initial) {
    if (initial == 0) return kOne;
    long long scaled = static_cast<long long>(current) * kOne * 2 / initial;
    return scaled >= 0 ? (scaled + 1) / 2 : (scaled - 1) / 2;
}

// value × ratio, truncated to a whole number.
long scaled(long value, long long ratio) {
    return static_cast<long>(static_cast<long long>(value) * ratio / kOne);
}

void defaultStrategies(WindowResizerControl& entry) {
    switch (static_cast<rt::ControlKind>(entry.TYPE)) {
        case rt::ControlKind::Button:
            entry.POSITIONALSTRATEGY = RESIZE::NearestEdgeX | RESIZE::NearestEdgeY;
            entry.RESIZESTRATEGY = RESIZE::FixedWidth | RESIZE::FixedHeight;
            break;
        case rt::ControlKind::Check:
        case rt::ControlKind::Radio:
            entry.RESIZESTRATEGY = RESIZE::FixedWidth | RESIZE::FixedHeight;
            break;
        case rt::ControlKind::Entry:
        case rt::ControlKind::Combo:
        case rt::ControlKind::Spin:
        case rt::ControlKind::DropList:
            entry.RESIZESTRATEGY = RESIZE::FixedHeight;
            break;
        default:
            break;
    }
}

// One direction of one control: its recorded place and size, the window's initial and
// current extent, the ratio, the strategy (1 fixed, 2 far edge, 4 near edge, 8 centre,
// 0x10 nearest edge) and whether the size stays fixed. Answers the new place.
long place(long recorded, long size, long initialExtent, long currentExtent, long long ratio,
           unsigned strategy, bool fixedSize) {
    if (strategy == RESIZE::NearestEdgeX) {
        long toNear = recorded;
        long toFar = initialExtent - (recorded + size);
        strategy = toNear <= toFar ? RESIZE::NearEdgeX : RESIZE::FarEdgeX;
    }
    long at = scaled(recorded, ratio);
    if (ratio == kOne) return at;
    switch (strategy) {
        case RESIZE::FixedX:
            return recorded;
        case RESIZE::FarEdgeX: {
            long d = initialExtent - recorded;
            return currentExtent - (fixedSize ? d : scaled(d, ratio));
        }
        case RESIZE::NearEdgeX:
            return fixedSize ? recorded : scaled(recorded, ratio);
        case RESIZE::CentreX: {
            long d = recorded - initialExtent / 2;
            return currentExtent / 2 + (fixedSize ? d : scaled(d, ratio));
        }
        default:
            return at;
    }
}

// Controls that show lines of text keep room for one line of the window's font (8 dialog
// units), a list for its header and one row, however small the window: below that their
// text would be cut in half.
int readableHeight(const WindowResizerControl& c) {
    switch (static_cast<rt::ControlKind>(c.TYPE)) {
        case rt::ControlKind::String:
        case rt::ControlKind::Prompt:
            return static_cast<int>(std::min(c.POS.HEIGHT, 8L));
        case rt::ControlKind::List:
            return static_cast<int>(std::min(c.POS.HEIGHT, 20L));
        default:
            return 0;
    }
}

bool within(const rt::Rect& r, const rt::Rect& area) {
    return r.x >= area.x && r.y >= area.y && r.x + r.width <= area.x + area.width &&
           r.y + r.height <= area.y + area.height;
}

// One direction of keeping a control within its area: no larger than the area, moved in
// from the far edge, then from the near one.
void keepWithin(int& at, int& size, int areaAt, int areaSize) {
    size = std::min(size, std::max(0, areaSize));
    if (at + size > areaAt + areaSize) at = areaAt + areaSize - size;
    at = std::max(at, areaAt);
}

rt::Rect rectOf(const WindowResizerRect& r) {
    return {static_cast<int>(r.XPOS), static_cast<int>(r.YPOS), static_cast<int>(r.WIDTH),
            static_cast<int>(r.HEIGHT)};
}

// The sheet a control stands on through its tab (0 when none).
int sheetOf(const rt::Window& window, int control) {
    const rt::ControlState* c = window.control(control);
    for (int depth = 0; c && c->structure.parent && depth < 8; ++depth) {
        c = window.control(c->structure.parent);
        if (c && c->structure.kind == rt::ControlKind::Sheet) return c->structure.number;
    }
    return 0;
}

// Where a control may stand: the client area, or for a control of a sheet's page that page,
// below the row of tabs (as far below the sheet's top as the page's highest control stood
// when the window opened, and one unit more on a resized page: the tabs keep their height in
// pixels, which the page's new top, rounded to pixels, may otherwise miss by one). `opened` and
// `now` hold each control's rectangle then and now.
struct Areas {
    rt::Rect client, openedClient;
    std::map<int, int> sheet;   // control -> its sheet
    std::map<int, int> tabRow;  // sheet -> the band its tabs take at its top
    std::map<int, rt::Rect> opened, now;

    rt::Rect page(int sheetNumber, const std::map<int, rt::Rect>& rects, int slack) const {
        rt::Rect r = rects.at(sheetNumber);
        const int band = std::min(tabRow.at(sheetNumber) + slack, r.height);
        return {r.x, r.y + band, r.width, r.height - band};
    }
    // The page when the control stood within it when the window opened, else the client
    // area when it stood within that; nothing for a control that stood over the window's edge.
    std::optional<rt::Rect> areaOf(int control) const {
        if (auto s = sheet.find(control);
            s != sheet.end() && within(opened.at(control), page(s->second, opened, 0)))
            return page(s->second, now, 1);
        if (within(opened.at(control), openedClient)) return client;
        return std::nullopt;
    }
};

}  // namespace

void InitWindowResizer(WindowResizerData& resizer, rt::Window& window, long mode) {
    resizer.window = &window;
    resizer.CONTROLQUEUE = std::make_unique<std::vector<WindowResizerControl>>();
    resizer.ORIGWIN = windowRect(window);
    resizer.PREVIOUSWIN = resizer.ORIGWIN;
    for (int number : window.controlNumbers()) {
        long type = window.prop(number, PROP::ControlType);
        if (type == 0 || type == static_cast<long>(rt::ControlKind::Menu) ||
            type == static_cast<long>(rt::ControlKind::Item))
            continue;
        rt::Rect at = window.position(number);
        WindowResizerControl entry;
        entry.ID = number;
        entry.TYPE = type;
        entry.POS = {at.x, at.y, at.width, at.height};
        if (mode == RESIZE::ByControlType) defaultStrategies(entry);
        // A tool bar keeps its buttons in their row, whatever the window's size.
        if (const rt::ControlState* c = window.control(number); c && c->structure.toolbar) {
            entry.POSITIONALSTRATEGY = RESIZE::FixedX | RESIZE::FixedY;
            entry.RESIZESTRATEGY = RESIZE::FixedWidth | RESIZE::FixedHeight;
        }
        resizer.CONTROLQUEUE->push_back(entry);
    }
    std::stable_sort(resizer.CONTROLQUEUE->begin(), resizer.CONTROLQUEUE->end(),
                     [](const auto& a, const auto& b) { return a.ID < b.ID; });
}

void ResizeWindowControls(WindowResizerData& resizer) {
    if (!resizer.window || !resizer.CONTROLQUEUE) return;
    rt::Window& window = *resizer.window;
    const WindowResizerRect now = windowRect(window);
    if (now.WIDTH == resizer.PREVIOUSWIN.WIDTH && now.HEIGHT == resizer.PREVIOUSWIN.HEIGHT) return;
    resizer.PREVIOUSWIN = now;
    const WindowResizerRect& initial = resizer.ORIGWIN;
    const long long ratioX = ratioOf(now.WIDTH, initial.WIDTH);
    const long long ratioY = ratioOf(now.HEIGHT, initial.HEIGHT);

    // The runtime defers the repaint while the controls move.
    const long long keptDefer = window.prop(0, PROP::DeferRepaint);
    window.setProp(0, PROP::DeferRepaint, static_cast<long long>(resizer.CONTROLQUEUE->size()));

    Areas areas;
    areas.client = {0, 0, static_cast<int>(now.WIDTH), static_cast<int>(now.HEIGHT)};
    areas.openedClient = {0, 0, static_cast<int>(initial.WIDTH), static_cast<int>(initial.HEIGHT)};
    for (const WindowResizerControl& c : *resizer.CONTROLQUEUE)
        areas.opened[static_cast<int>(c.ID)] = rectOf(c.POS);
    for (const WindowResizerControl& c : *resizer.CONTROLQUEUE) {
        const int id = static_cast<int>(c.ID);
        const int sheet = sheetOf(window, id);
        if (!sheet || !areas.opened.count(sheet) ||
            c.TYPE == static_cast<long>(rt::ControlKind::Tab) ||
            !within(areas.opened[id], areas.opened[sheet]))
            continue;
        areas.sheet[id] = sheet;
        const int below = static_cast<int>(c.POS.YPOS) - areas.opened[sheet].y;
        auto [row, fresh] = areas.tabRow.emplace(sheet, below);
        if (!fresh) row->second = std::min(row->second, below);
    }
    for (auto& [sheet, band] : areas.tabRow)
        band = std::max(band, 0);

    for (const WindowResizerControl& c : *resizer.CONTROLQUEUE) {
        const bool fixedWidth = c.RESIZESTRATEGY & RESIZE::FixedWidth;
        const bool fixedHeight = c.RESIZESTRATEGY & RESIZE::FixedHeight;
        rt::Rect at;
        at.width = static_cast<int>(fixedWidth ? c.POS.WIDTH : scaled(c.POS.WIDTH, ratioX));
        at.height = static_cast<int>(fixedHeight ? c.POS.HEIGHT : scaled(c.POS.HEIGHT, ratioY));
        at.x = static_cast<int>(place(c.POS.XPOS, c.POS.WIDTH, initial.WIDTH, now.WIDTH, ratioX,
                                      c.POSITIONALSTRATEGY & 0xFF, fixedWidth));
        at.y = static_cast<int>(place(c.POS.YPOS, c.POS.HEIGHT, initial.HEIGHT, now.HEIGHT, ratioY,
                                      (c.POSITIONALSTRATEGY >> 8) & 0xFF, fixedHeight));
        if (!fixedHeight && (ratioX != kOne || ratioY != kOne))
            at.height = std::max(at.height, readableHeight(c));
        areas.now[static_cast<int>(c.ID)] = at;
    }
    // A window smaller than it opened keeps every control that stood within its area there:
    // fixed sizes and the readable heights above would otherwise push controls past the
    // window's edge, or a page's controls over its tabs. Sheets come first, as their pages
    // hold the rest.
    const bool resized = ratioX != kOne || ratioY != kOne;
    for (int pass = 0; pass < 2 && resized; ++pass)
        for (const WindowResizerControl& c : *resizer.CONTROLQUEUE) {
            const int id = static_cast<int>(c.ID);
            const bool isSheet = c.TYPE == static_cast<long>(rt::ControlKind::Sheet);
            if (isSheet != (pass == 0)) continue;
            if (c.TYPE == static_cast<long>(rt::ControlKind::Tab)) continue;  // placed by its sheet
            if (const rt::ControlState* s = window.control(id); s && s->structure.toolbar) continue;
            const std::optional<rt::Rect> area = areas.areaOf(id);
            if (!area) continue;
            rt::Rect& at = areas.now[id];
            keepWithin(at.x, at.width, area->x, area->width);
            keepWithin(at.y, at.height, area->y, area->height);
        }
    for (const WindowResizerControl& c : *resizer.CONTROLQUEUE) {
        rt::Rect at = areas.now[static_cast<int>(c.ID)];
        if (c.TYPE == static_cast<long>(rt::ControlKind::String) && c.POS.WIDTH == 1)
            at.width = RESIZE::ContentWidth;
        window.setPosition(static_cast<int>(c.ID), at);
    }

    if (keptDefer < 0) window.setProp(0, PROP::DeferRepaint, keptDefer);
}

void KillWindowResizer(WindowResizerData& resizer) {
    resizer.CONTROLQUEUE.reset();
    resizer.window = nullptr;
}
