// Linked into the test programs of the sanitizer build. Loading fontconfig's configuration
// leaks two small blocks inside fontconfig itself. Found at exit, the leak checker would have to
// symbolize their stacks to match them against the suppressions (tests/lsan.supp), which costs
// each test process that showed text a third of a second. Qt loads the configuration through
// FcInit: this program's FcInit, which stands before the library's, loads it with the leak
// checker not watching, so these blocks are never reported. Tests that show no text never call
// it and pay nothing.
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <sanitizer/lsan_interface.h>

extern "C" FcBool FcInit() {
    using Init = FcBool (*)();
    static const auto libraryInit = reinterpret_cast<Init>(dlsym(RTLD_NEXT, "FcInit"));
    if (libraryInit == nullptr) return FcFalse;
    __lsan_disable();
    const FcBool loaded = libraryInit();
    __lsan_enable();
    return loaded;
}
