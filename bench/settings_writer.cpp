// One writer of the settings contention benchmark: COUNT values written into FILE
// through the settings store, one write each; prints how many failed.
#include "platform/registry/RegFileStore.h"
#include "platform/registry/RegistryError.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: settings_writer FILE WRITER COUNT\n");
        return 2;
    }
    platform::RegFileStore store(QString::fromLocal8Bit(argv[1]));
    const int writer = std::atoi(argv[2]), count = std::atoi(argv[3]);
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        try {
            store.setValue(QStringLiteral("Software\\Quillmark"),
                           platform::RegValue::dwordValue(QStringLiteral("w%1_%2").arg(writer).arg(i), std::uint32_t(i)));
        } catch (const platform::RegistryError&) {
            ++failures;
        }
    }
    std::printf("%d\n", failures);
    return failures == 0 ? 0 : 1;
}
