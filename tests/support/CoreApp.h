// The one QCoreApplication of a headless test program, made when a test first needs an event loop.
#pragma once

#include <QCoreApplication>

inline QCoreApplication& coreApp() {
    static int argc = 1;
    static char name[] = "quillmark_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}
