// The ten recent-files values in the settings key, updated in one locked step.
#include "RecentFiles.h"

#include "core/Paths.h"
#include "platform/registry/SettingsStore.h"

namespace document::RecentFiles {

namespace {

// Keeps the recent-files list as numbered string values in one settings key. push and clear hand
// updateKey a function that edits the key's values: entriesOf turns them into a list, pushed
// reorders it and store puts it back. push reads inside that function because a list fetched
// earlier could overwrite what another instance added meanwhile.
QString valueName(int n) { return QStringLiteral("OpenFile%1").arg(n); }

QStringList entriesOf(const std::vector<platform::RegValue>& values) {
    QStringList out;
    for (int n = 1; n <= kCount; ++n) {
        QString entry;
        // A value of another type counts as missing: its entry stays empty and the numbering
        // holds.
        for (const auto& v : values)
            if (v.name.compare(valueName(n), Qt::CaseInsensitive) == 0 && v.type == platform::RegType::String)
                entry = v.text;
        out << entry;
    }
    return out;
}

void store(std::vector<platform::RegValue>& values, const QStringList& entries) {
    for (int n = 1; n <= kCount; ++n) {
        // Places past the end of the list become empty text, so the empty list from clear blanks
        // every entry.
        const QString text = n <= entries.size() ? entries[n - 1] : QString();
        bool found = false;
        for (auto& v : values) {
            if (v.name.compare(valueName(n), Qt::CaseInsensitive) == 0) {
                v.type = platform::RegType::String;
                v.text = text;
                found = true;
            }
        }
        if (!found) values.push_back(platform::RegValue::string(valueName(n), text));
    }
}

}  // namespace

bool samePath(const QString& a, const QString& b) { return platform::asciiUpper(a) == platform::asciiUpper(b); }

// With A, B and eight blanks, pushing C makes eleven entries and the last blank drops off; pushing
// b gives b, A and eight blanks.
QStringList pushed(const QStringList& entries, const QString& path) {
    QStringList out{path};
    for (const QString& e : entries)
        if (!samePath(e, path)) out << e;
    while (out.size() > kCount) out.removeLast();
    while (out.size() < kCount) out << QString();
    return out;
}

QStringList read(platform::SettingsStore& s, const QString& key) {
    if (!s.keyExists(key)) s.createKey(key);
    return entriesOf(s.values(key));
}

void push(platform::SettingsStore& s, const QString& key, const QString& path) {
    s.updateKey(key, [&](std::vector<platform::RegValue>& values) { store(values, pushed(entriesOf(values), path)); });
}

void clear(platform::SettingsStore& s, const QString& key) {
    s.updateKey(key, [&](std::vector<platform::RegValue>& values) { store(values, QStringList()); });
}

}  // namespace document::RecentFiles
