// The settings key's general values, read and written in the designed order.
#include "SettingsAccess.h"

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryError.h"
#include "platform/strings/AsciiCase.h"
#include "shell/ShellIntegration.h"

#include <algorithm>
#include <cstdlib>

namespace settings {

namespace {
// Reads and writes the window placement, print options, language and gutter setting under one
// settings key, and works out where windows go on the screens. Each access method opens the key
// itself, so the calls share only the store, the key name and the error sink. Reads go through
// readOr, which turns a registry error into a report and a fallback value; writes let such errors
// pass to the caller. The placement functions at the top touch no stored data: fitToScreens
// corrects a placement, clearOfOthers steps a window away from others, and placeToStore decides
// which position is kept.
const QString kVersion = QStringLiteral("2.21");
// readSettings takes over stored print options only when all of these exist. The spelling must
// stay the same here, in readSettings and in writeSettings, or stored values are no longer found.
const char* const kPrintValues[] = {"print_header",          "print_fooder",           "Print_Ignore_Highlighter_Colors",
                                    "Print_Use_Highlighter", "Print_Print_Linenumbers", "Print_Wordwrap"};
}  // namespace

namespace {
// The overlap of a screen with a window, in 64 bits: stored values may be anything.
struct Overlap {
    qint64 width, height;
};
Overlap overlap(const QRect& screen, qint64 left, qint64 top, qint64 width, qint64 height) {
    // Uses left + width, because QRect::right() is one less than that. A negative result means no
    // overlap and becomes 0 below, so two negative sides cannot multiply to a positive area.
    const qint64 w = std::min<qint64>(qint64(screen.left()) + screen.width(), left + width) -
                     std::max<qint64>(screen.left(), left);
    const qint64 h = std::min<qint64>(qint64(screen.top()) + screen.height(), top + height) -
                     std::max<qint64>(screen.top(), top);
    return {std::max<qint64>(0, w), std::max<qint64>(0, h)};
}
}  // namespace

WindowPlacement fitToScreens(const WindowPlacement& stored, const QList<QRect>& screens) {
    if (screens.isEmpty()) return stored;
    constexpr int kMinSize = 100;
    // Enough of the window to grab its title bar and move it.
    constexpr qint64 kMinVisible = 50;
    WindowPlacement p = stored;
    // Raises hi to lo when the range is empty, since std::clamp requires lo <= hi. The lower bound
    // wins: on a screen 80 wide, the width becomes 100.
    const auto clamp = [](qint64 v, qint64 lo, qint64 hi) { return int(std::clamp(v, lo, std::max(lo, hi))); };
    QRect best = screens.first();
    // With the strict comparison below, a window that touches no screen keeps the first screen,
    // and on equal areas the earlier screen stays.
    qint64 bestArea = 0;
    // Maximized too: the normal placement is where the window goes when it is restored.
    for (const QRect& screen : screens) {
        // A stored size of 0 or less counts as 1 here, so that the position alone can still pick
        // the screen.
        const Overlap o = overlap(screen, p.left, p.top, std::max(1, p.width), std::max(1, p.height));
        if (o.width * o.height > bestArea) {
            bestArea = o.width * o.height;
            best = screen;
        }
    }
    p.width = clamp(p.width, kMinSize, best.width());
    p.height = clamp(p.height, kMinSize, best.height());
    const Overlap seen = overlap(best, p.left, p.top, p.width, p.height);
    // A window that shows enough stays where it is, even partly outside. On a screen from 0 to
    // 1920, one of width 800 at left 1900 shows only 20 and moves to 1120; top is clamped along
    // with it.
    if (seen.width < std::min<qint64>(kMinVisible, p.width) || seen.height < std::min<qint64>(kMinVisible, p.height)) {
        p.left = clamp(p.left, best.left(), qint64(best.left()) + best.width() - p.width);
        p.top = clamp(p.top, best.top(), qint64(best.top()) + best.height() - p.height);
    }
    // The bottom panel leaves room for the menu and the editor.
    constexpr int kRoomAbove = 150;
    // In a normal window 800 high, a stored 900 becomes 650. When less than kRoomAbove is
    // available the limit is negative and the panel gets 0.
    if (p.messageHeight)
        p.messageHeight = clamp(*p.messageHeight, 0, (p.maximized ? best.height() : p.height) - kRoomAbove);
    return p;
}

namespace {
// About a title bar's height: a window stepped this far shows the one below.
constexpr int kStep = 24;
// Two places count as the same when they differ by less than 12 on both axes, so a full step of 24
// always leaves the old place.
bool withinHalfAStep(QPoint a, QPoint b) { return std::abs(a.x() - b.x()) < kStep / 2 && std::abs(a.y() - b.y()) < kStep / 2; }
}  // namespace

QPoint clearOfOthers(QPoint topLeft, QSize size, const QList<QPoint>& others, const QRect& screen) {
    const auto taken = [&](QPoint p) {
        return std::any_of(others.begin(), others.end(), [&](QPoint o) { return withinHalfAStep(o, p); });
    };
    QPoint p = topLeft;
    // Each other window can take one place only: this many steps always end.
    for (qsizetype i = 0; i <= others.size() && taken(p); ++i) {
        p += QPoint(kStep, kStep);
        // A window that would leave the screen at the right or bottom starts again at its top left
        // corner, where the place may be taken too; the loop then goes on stepping. An empty
        // screen rectangle turns this off.
        if (!screen.isEmpty() && (p.x() + size.width() > screen.right() + 1 || p.y() + size.height() > screen.bottom() + 1))
            p = screen.topLeft();
    }
    return p;
}

// Keeps the wanted place when the window was stepped aside and has stayed near there. Otherwise
// the step would be stored and the window would wander by 24 with each run. A window moved away
// from the stepped place stores its present position.
QPoint placeToStore(QPoint now, QPoint wanted, QPoint stepped) {
    return wanted != stepped && withinHalfAStep(now, stepped) ? wanted : now;
}

SettingsAccess::SettingsAccess(platform::SettingsStore& store, QString settingsKey, ErrorSink onError)
    : store_(store), key_(std::move(settingsKey)), onError_(std::move(onError)) {}

// Catches RegistryError only; other exceptions reach the caller. The sink may be empty, in which
// case the fallback is used silently.
template <typename T>
T SettingsAccess::readOr(const std::function<T()>& read, T fallback) {
    try {
        return read();
    } catch (const platform::RegistryError& e) {
        if (onError_) onError_(e);
        return fallback;
    }
}

std::optional<WindowPlacement> SettingsAccess::readWindowPlacement(const WindowPlacement& current) {
    platform::Registry reg(store_);
    // Window_Maximized is the sign that a placement was stored; without it the other values are
    // not looked at.
    if (!reg.openKey(key_, false) || !reg.valueExists(QStringLiteral("Window_Maximized"))) return std::nullopt;
    const auto integer = [&](const char* name, int fallback) {
        if (!reg.valueExists(QLatin1String(name))) return fallback;
        return readOr<int>([&] { return reg.readInteger(QLatin1String(name)); }, fallback);
    };
    WindowPlacement p = current;
    p.maximized = readOr<bool>([&] { return reg.readBool(QStringLiteral("Window_Maximized")); }, false);
    // Maximized, they are the normal placement the window returns to.
    p.height = integer("Window_Height", current.height);
    p.width = integer("Window_Width", current.width);
    p.left = integer("Window_Left", current.left);
    p.top = integer("Window_Top", current.top);
    // Drops the height copied from current, so that a missing value stays distinguishable from a
    // stored one. A value that exists but cannot be read falls back to the current height, or 0.
    p.messageHeight.reset();
    if (reg.valueExists(QStringLiteral("MessageHeight")))
        p.messageHeight = integer("MessageHeight", current.messageHeight.value_or(0));
    return p;
}

void SettingsAccess::writeWindowPlacement(const WindowPlacement& p) {
    platform::Registry reg(store_);
    reg.openKey(key_, true);
    reg.writeInteger(QStringLiteral("Window_Height"), p.height);
    reg.writeInteger(QStringLiteral("Window_Width"), p.width);
    reg.writeInteger(QStringLiteral("Window_Left"), p.left);
    reg.writeInteger(QStringLiteral("Window_Top"), p.top);
    reg.writeInteger(QStringLiteral("MessageHeight"), p.messageHeight.value_or(0));
    // Written after the numbers, because readWindowPlacement takes this value as proof of a stored
    // placement.
    reg.writeBool(QStringLiteral("Window_Maximized"), p.maximized);
}

GeneralSettings SettingsAccess::readSettings(printing::PrintOptionHolder* given, const QString& programFile,
                                             shell::ShellIntegration* shell) {
    // Stands in when the caller passes no holder, so the code below needs no null checks. Options
    // set on it are gone when the method returns.
    struct Designed : printing::PrintOptionHolder {
        printing::PrintOptions options;
        printing::PrintOptions printOptions() const override { return options; }
        void setPrintOptions(const printing::PrintOptions& o) override { options = o; }
    } designed;
    printing::PrintOptionHolder& holder = given ? *given : designed;
    GeneralSettings out;
    platform::Registry reg(store_);
    // Opened with true, unlike in readWindowPlacement, since this method also writes defaults for
    // values it misses.
    reg.openKey(key_, true);
    if (reg.valueExists(QStringLiteral("ShowGutter")))
        out.showGutter = readOr<bool>([&] { return reg.readBool(QStringLiteral("ShowGutter")); }, true);
    else
        reg.writeBool(QStringLiteral("ShowGutter"), true);

    printing::PrintOptions options = holder.printOptions();
    const QString header =
        readOr<QString>([&] { return reg.readString(QStringLiteral("print_header")); }, printing::joinLines(options.header));

    const QString storedPath = readOr<QString>([&] { return reg.readString(QStringLiteral("Path")); }, QString());
    // Runs on the first start and after the program file has moved; a difference in letter case
    // alone does not count. The stored version is tested for presence only, so a new kVersion by
    // itself does not trigger this.
    if (!reg.valueExists(QStringLiteral("Version")) ||
        platform::asciiUpper(storedPath) != platform::asciiUpper(programFile)) {
        reg.writeString(QStringLiteral("Version"), kVersion);
        reg.writeString(QStringLiteral("Path"), programFile);
        if (shell) shell->RegisterShellVerbs();
    }

    bool allPrintValues = true;
    for (const char* name : kPrintValues) allPrintValues = allPrintValues && reg.valueExists(QLatin1String(name));
    // One missing print value is enough to write the whole set from the holder's current options.
    // The stored ones are not taken over, the holder is left unchanged, and the stored language is
    // not read in this call.
    if (!allPrintValues) {
        out.languageCode = QStringLiteral("DE");
        writeSettings(options);
        return out;
    }
    const auto flag = [&](const char* name, bool current) {
        return readOr<bool>([&] { return reg.readBool(QLatin1String(name)); }, current);
    };
    options.header = printing::splitLines(header);
    options.footer = printing::splitLines(readOr<QString>([&] { return reg.readString(QStringLiteral("print_fooder")); },
                                                printing::joinLines(options.footer)));
    options.blackAndWhite = flag("Print_Ignore_Highlighter_Colors", options.blackAndWhite);
    options.useHighlighter = flag("Print_Use_Highlighter", options.useHighlighter);
    options.lineNumbers = flag("Print_Print_Linenumbers", options.lineNumbers);
    options.wordWrap = flag("Print_Wordwrap", options.wordWrap);
    holder.setPrintOptions(options);

    out.languageCode = readOr<QString>([&] { return reg.readString(QStringLiteral("Language")); }, QString());
    // Covers an empty and an unreadable value alike. The default is stored, so the next call finds
    // it.
    if (out.languageCode.isEmpty()) {
        out.languageCode = QStringLiteral("DE");
        reg.writeString(QStringLiteral("Language"), out.languageCode);
    }
    return out;
}

// Writes all the names in kPrintValues, which lets the next readSettings pass its completeness
// test.
void SettingsAccess::writeSettings(const printing::PrintOptions& o) {
    platform::Registry reg(store_);
    reg.openKey(key_, true);
    reg.writeString(QStringLiteral("print_header"), printing::joinLines(o.header));
    reg.writeString(QStringLiteral("print_fooder"), printing::joinLines(o.footer));
    reg.writeBool(QStringLiteral("Print_Ignore_Highlighter_Colors"), o.blackAndWhite);
    reg.writeBool(QStringLiteral("Print_Use_Highlighter"), o.useHighlighter);
    reg.writeBool(QStringLiteral("Print_Print_Linenumbers"), o.lineNumbers);
    reg.writeBool(QStringLiteral("Print_Wordwrap"), o.wordWrap);
}

void SettingsAccess::writeLanguage(const QString& code) {
    platform::Registry reg(store_);
    reg.openKey(key_, true);
    reg.writeString(QStringLiteral("Language"), code);
}

void SettingsAccess::writeShowGutter(bool shown) {
    platform::Registry reg(store_);
    reg.openKey(key_, true);
    reg.writeBool(QStringLiteral("ShowGutter"), shown);
}

}  // namespace settings
