/*
 * Describes the downline panel's window once: a resizable, uncentred window at 250, 40 holding six
 * buttons in one column, two of them with fonts of their own and four with tips. The structure is
 * built on the first call, and that same structure is handed out by reference on every later call.
 */
#include "genealogy/downline_panel_window.h"

#include "runtime/ui/structure_builder.h"

namespace windows::downline_panel {

const rt::WindowStructure& panelWindow() {
    // The lambda runs only once, on the first call, and C++ makes that initialization of a
    // function-local static thread-safe.
    static const rt::WindowStructure structure = [] {
        using namespace PanelControl;
        rt::WindowStructure w;
        w.module = "Tovik160";
        w.label = "PanelWindow";
        w.title = "Close Panel->";
        // Wide enough for the title beside the title bar's buttons.
        w.at = {250, 40, 144, 139};
        w.centered = false;
        w.frame = rt::FrameKind::Resizable;
        w.resizable = true;
        w.font = {"MS Sans Serif", 8};
        w.cursor = "3dsarro.cur";
        w.wallpaper = {"Stone.bmp", true, false};
        StructureBuilder b(w);
        // Every button is 136 wide at x 4, which leaves 4 units on each side of the window's 144.
        // They stand 4 apart going down, and the last one ends at 134 of the window's 139.
        b.button(Sponsor, {4, 6, 136, 18}, "Sponsor").tip =
            "Press this button to select sponsor before adding new distributor.";
        // The builder's button call answers a reference to the control it added, so the font and
        // tip can be set on it afterwards.
        rt::ControlStructure& downline =
            b.button(DownlineOnScreen, {4, 28, 136, 26}, "Downline On Screen");
        downline.font = {"Arial", 9, true};
        downline.tip = "View and Print Genealogy by Selected Company Code";
        b.button(SearchUpline, {4, 58, 136, 18}, "Search Upline").tip =
            "Press Here After Highlighting Distributor You Wish Upline For";
        b.button(ViewUpline, {4, 80, 136, 18}, "View").tip = "Press Here To View Above Search";
        b.button(ClearViewAbove, {4, 102, 136, 14}, "Clear View Above").font = {"Arial", 8};
        b.button(Close, {4, 120, 136, 14}, "Close");
        return w;
    }();
    return structure;
}

}  // namespace windows::downline_panel
