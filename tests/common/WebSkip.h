// The web build's test programs run under node as a single process with the plug-ins linked in: no
// fork(), no death tests, no threads, no module files to find or unload, and no audio device to open (the web
// build's SDL has no threads for its dummy driver's mixing, and node has no Web Audio for the browser's
// driver), and a replay's "Export" is a download, not a file. A test that needs one of these skips there
// and says so.
#pragma once

#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define BRISAVEL_SKIP_WITHOUT_PROCESSES() \
    GTEST_SKIP() << "needs a second process (fork or a death test), which the web build cannot start"
#define BRISAVEL_SKIP_WITHOUT_MODULES() \
    GTEST_SKIP() << "about plug-in module files, which the web build links in instead of loading"
#define BRISAVEL_SKIP_WITHOUT_THREADS()                                                              \
    GTEST_SKIP() << "needs the settings store's background writer thread, which the web build does " \
                    "without: there a transaction asked for in the background runs at once"
#define BRISAVEL_SKIP_WITHOUT_AUDIO_DEVICE()                                                        \
    GTEST_SKIP() << "needs an open audio device: under node the web build's SDL has no thread for " \
                    "the dummy driver and no Web Audio for the browser's driver"
#define BRISAVEL_SKIP_WITHOUT_FILE_EXPORT()                                                          \
    GTEST_SKIP() << "writes an exported file into the data folder: the web build offers a download " \
                    "instead, which the page test checks"
#else
#define BRISAVEL_SKIP_WITHOUT_FILE_EXPORT() static_cast<void>(0)
#define BRISAVEL_SKIP_WITHOUT_PROCESSES() static_cast<void>(0)
#define BRISAVEL_SKIP_WITHOUT_MODULES() static_cast<void>(0)
#define BRISAVEL_SKIP_WITHOUT_THREADS() static_cast<void>(0)
#define BRISAVEL_SKIP_WITHOUT_AUDIO_DEVICE() static_cast<void>(0)
#endif
