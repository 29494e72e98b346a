// The web build's test programs run under node as a single process with the plug-ins linked in: no
// fork(), no death tests, no module files to find or unload. A test that needs one of these skips
// there and says so.
#pragma once

#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define BRISAVEL_SKIP_WITHOUT_PROCESSES() \
    GTEST_SKIP() << "needs a second process (fork or a death test), which the web build cannot start"
#define BRISAVEL_SKIP_WITHOUT_MODULES() \
    GTEST_SKIP() << "about plug-in module files, which the web build links in instead of loading"
#else
#define BRISAVEL_SKIP_WITHOUT_PROCESSES() static_cast<void>(0)
#define BRISAVEL_SKIP_WITHOUT_MODULES() static_cast<void>(0)
#endif
