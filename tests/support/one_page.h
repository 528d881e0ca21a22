#pragma once
// The smallest page worth sending to a print service: one black box.

#include "runtime/print/page.h"

namespace testsupport {

inline rt::Page onePage() {
    rt::Page page;
    page.items.emplace_back(rt::PageBox{1000, 1000, 500, 500, 0, rt::kBlack, rt::kBlack, false});
    return page;
}

}  // namespace testsupport
