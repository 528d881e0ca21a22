/*
 * Describes the inventory item form's window once and hands it out by reference. It holds a sheet
 * with one tab carrying three prompt and entry pairs for the item, description and price, and
 * below the sheet a panel with OK and Cancel. The prompts, the tab and the panel are numbered
 * directly rather than named.
 */
#include "invoices/inventory_form_window.h"

#include "runtime/ui/structure_builder.h"

namespace windows::inventory_form {

const rt::WindowStructure& inventoryFormWindow() {
    static const rt::WindowStructure structure = [] {
        using namespace InventoryFormControl;
        rt::WindowStructure w;
        w.module = "Tovik065";
        w.label = "P1$QUICKWINDOW";
        w.title = "Update the INVENTOR File";
        w.at = {0, 0, 153, 80};
        w.centered = true;
        w.frame = rt::FrameKind::Single;
        w.font = {"MS Sans Serif", 8};
        w.icon = "INVENTOR.ICO";
        w.cursor = "3dsarro.cur";
        w.wallpaper = {"Tile_35.bmp", true, false};
        StructureBuilder b(w);
        // The sheet reaches below the price entry, which would otherwise lie on its border.
        b.add(Sheet, rt::ControlKind::Sheet, {4, 4, 145, 54});
        // Tab 11 takes the sheet as its parent, and the trailing 11 on each prompt and entry
        // places that control on the tab's page.
        b.add(11, rt::ControlKind::Tab, {}, " ", Sheet);
        b.prompt(2, {10, 21, 30, 10}, "ITEM:", 11);
        b.entry(Item, {44, 20, 40, 11}, "INV:ITEM", "@s8", 11);
        b.prompt(4, {10, 33, 30, 10}, "DESC:", 11);
        b.entry(Description, {44, 32, 100, 11}, "INV:DISC", "@s20", 11);
        b.prompt(6, {10, 45, 30, 10}, "PRICE:", 11);
        b.entry(Price, {44, 44, 48, 11}, "INV:PRICE", "@n-10.2", 11).align = rt::Align::Decimal;
        // The panel runs from y 60 to 78, inside the window's height of 80, and OK (x 60 to 100)
        // and Cancel (x 104 to 144) sit within its span of 4 to 149.
        b.add(8, rt::ControlKind::Panel, {4, 60, 145, 18});
        b.button(Ok, {60, 63, 40, 12}, "OK").isDefault = true;
        b.button(Cancel, {104, 63, 40, 12}, "Cancel");
        return w;
    }();
    return structure;
}

}  // namespace windows::inventory_form
