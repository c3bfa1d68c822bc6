// Per-user folders of another user (root started with a user's environment) are left alone for the effective user's own.
#include "TempDir.h"
#include "platform/session/OwnFolders.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <optional>

namespace {

// Sets variables for one test and puts them back afterwards.
class Environment {
public:
    void set(const char* name, const std::optional<QString>& value) {
        if (!saved_.count(name))
            saved_[name] = qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
        if (value) qputenv(name, QFile::encodeName(*value));
        else qunsetenv(name);
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value) qputenv(name.c_str(), *value);
            else qunsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<QByteArray>> saved_;
};

// A folder that is not the effective user's: one handed to nobody when we
// are root, else one of root's.
QString foreignFolder(const TempDir& dir) {
    if (::geteuid() != 0) return QStringLiteral("/usr/share");
    const QString home = dir.path(QStringLiteral("user"));
    QDir().mkpath(home + QStringLiteral("/.config"));
    for (const QString& f : {home, home + QStringLiteral("/.config")})
        if (::chown(QFile::encodeName(f).constData(), 65534, 65534) != 0) return {};
    return home;
}

TEST(OwnFolders, OwnershipOfAFolderOrOfWhereItWouldBeMade) {
    TempDir dir;
    const QString foreign = foreignFolder(dir);
    ASSERT_FALSE(foreign.isEmpty());
    const QString sticky = dir.path(QStringLiteral("sticky"));
    QDir().mkpath(sticky);
    ::chmod(QFile::encodeName(sticky).constData(), 01777);
    if (::geteuid() == 0) ::chown(QFile::encodeName(sticky).constData(), 65534, 65534);
    const struct {
        QString path;
        bool own;
    } cases[] = {
        {dir.path(), true},
        {dir.path(QStringLiteral("missing/below")), true},
        {foreign, false},
        {foreign + QStringLiteral("/missing"), false},
        {sticky, ::geteuid() != 0},
        {sticky + QStringLiteral("/missing"), true},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::ownedByEffectiveUser(c.path), c.own) << c.path.toStdString();
}

// The variables naming folders of another user's, or defaulting to them
// below a $HOME of another user's, are set to the effective user's own;
// the user's own ones are left as they are.
TEST(OwnFolders, AnotherUsersFoldersAreReplacedByOurOwn) {
    TempDir dir;
    const QString foreign = foreignFolder(dir);
    ASSERT_FALSE(foreign.isEmpty());
    const QString ownHome = QFile::decodeName(::getpwuid(::geteuid())->pw_dir);
    ASSERT_NE(ownHome, foreign);
    Environment env;
    env.set("HOME", foreign);
    env.set("XDG_CONFIG_HOME", foreign + QStringLiteral("/.config"));
    env.set("XDG_STATE_HOME", std::nullopt);  // below $HOME
    env.set("XDG_DATA_HOME", QStringLiteral("relative/is/ignored"));
    env.set("XDG_CACHE_HOME", dir.path(QStringLiteral("cache")));  // our own
    env.set("XDG_RUNTIME_DIR", foreign);

    const QList<platform::ForeignFolder> switched = platform::keepToOwnFolders();
    QStringList variables;
    for (const platform::ForeignFolder& f : switched) variables << QString::fromLatin1(f.variable);
    EXPECT_EQ(variables, (QStringList{"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}));
    EXPECT_EQ(qEnvironmentVariable("XDG_CONFIG_HOME"), ownHome + QStringLiteral("/.config"));
    EXPECT_EQ(qEnvironmentVariable("XDG_STATE_HOME"), ownHome + QStringLiteral("/.local/state"));
    EXPECT_EQ(qEnvironmentVariable("XDG_DATA_HOME"), ownHome + QStringLiteral("/.local/share"));
    EXPECT_EQ(qEnvironmentVariable("XDG_CACHE_HOME"), dir.path(QStringLiteral("cache"))) << "our own stays";
    EXPECT_NE(qEnvironmentVariable("XDG_RUNTIME_DIR"), foreign);
    EXPECT_EQ(switched.value(0).given, foreign + QStringLiteral("/.config"));
    EXPECT_TRUE(platform::keepToOwnFolders().isEmpty()) << "said once: nothing is left to switch";
}

}  // namespace
