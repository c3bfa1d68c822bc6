// Settings store costs on big files: start-up-like reads of a 5 MB settings file,
// and one write into files of several sizes.
#include "platform/registry/RegFileStore.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryError.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using platform::RegFileStore;
using platform::RegValue;

const QString kKey = QStringLiteral("Software\\Quillmark");

// A settings file of a long-lived setup: the program's values, then `extra`
// values of about 80 bytes each (65 000 make about 5 MB), or of `length`
// characters each.
QString makeFile(const QTemporaryDir& dir, int extra, int length = 0) {
    RegFileStore::Hive hive;
    hive.keys.push_back({QStringLiteral("Software"), {}});
    hive.keys.push_back({kKey, {}});
    hive.keys.push_back({kKey + QStringLiteral("\\plugins"), {}});
    auto& values = hive.keys[1].values;
    for (const char* name : {"Version", "Path", "Language", "print_header", "print_fooder", "LastWorkDir"})
        values.push_back(RegValue::string(QString::fromLatin1(name), QStringLiteral("/home/ann/some/text")));
    for (const char* name : {"ShowGutter", "Print_Ignore_Highlighter_Colors", "Print_Use_Highlighter",
                             "Print_Print_Linenumbers", "Print_Wordwrap", "Window_Maximized", "Window_Height",
                             "Window_Width", "Window_Left", "Window_Top", "MessageHeight"})
        values.push_back(RegValue::dwordValue(QString::fromLatin1(name), 1));
    for (int i = 1; i <= 10; ++i)
        values.push_back(RegValue::string(QStringLiteral("OpenFile%1").arg(i), QStringLiteral("/home/ann/f%1.c").arg(i)));
    for (int i = 0; i < extra; ++i)
        values.push_back(RegValue::string(
            QStringLiteral("EXT_.X%1").arg(i),
            length ? QString(length, QLatin1Char('p'))
                   : QStringLiteral("/home/ann/projects/customer-%1/src/module/with/a/long/path.ext").arg(i)));
    hive.keys[2].values.push_back(RegValue::string(QStringLiteral("Plugin0"), QStringLiteral("/home/ann/html.ini")));
    const QString file = dir.path() + QStringLiteral("/registry.reg");
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(RegFileStore::serialize(hive));
    return file;
}

// What a start of the program reads: window placement, the general settings,
// the recent files, the plug-ins and the choice for the file's extension.
void startupReads(RegFileStore& store) {
    platform::Registry reg(store);
    reg.openKey(kKey, false);
    for (const char* name : {"Window_Maximized", "Window_Height", "Window_Width", "Window_Left", "Window_Top",
                             "MessageHeight", "ShowGutter", "Print_Ignore_Highlighter_Colors",
                             "Print_Use_Highlighter", "Print_Print_Linenumbers", "Print_Wordwrap"})
        benchmark::DoNotOptimize(reg.readInteger(QString::fromLatin1(name)));
    for (const char* name : {"print_header", "print_fooder", "Version", "Path", "Language", "LastWorkDir", "EXT_.TXT"})
        benchmark::DoNotOptimize(reg.readString(QString::fromLatin1(name)));
    benchmark::DoNotOptimize(store.values(kKey));
    benchmark::DoNotOptimize(store.valueNames(kKey + QStringLiteral("\\plugins")));
}

// A fresh store each time, as a fresh process has; range(0) values in 5 MB.
void BM_StartupReads5MB(benchmark::State& state) {
    QTemporaryDir dir;
    const int count = int(state.range(0));
    const QString file = makeFile(dir, count, count == 65000 ? 0 : (5 << 20) / count);
    state.counters["file_MB"] = double(QFile(file).size()) / (1 << 20);
    for (auto _ : state) {
        RegFileStore store(file);
        startupReads(store);
    }
}
BENCHMARK(BM_StartupReads5MB)->Arg(1600)->Arg(65000)->Unit(benchmark::kMillisecond);

// One value written into a file of range(0) extra values (disk sync included).
void BM_WriteOne(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = makeFile(dir, int(state.range(0)));
    RegFileStore store(file);
    std::uint32_t i = 0;
    for (auto _ : state) store.setValue(kKey, RegValue::dwordValue(QStringLiteral("Window_Left"), ++i));
}
BENCHMARK(BM_WriteOne)->Arg(0)->Arg(1600)->Arg(65000)->Unit(benchmark::kMillisecond);

}  // namespace
