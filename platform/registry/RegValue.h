// One value of the settings store: name, type and data.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace platform {

// Registry value kinds as the settings store keeps them. Raw keeps any other
// registry type byte for byte so a file edited elsewhere round-trips.
enum class RegType { String, ExpandString, DWord, Raw };

struct RegValue {
    QString name;
    RegType type = RegType::String;
    QString text;          // String, ExpandString
    std::uint32_t dword = 0;
    int rawType = 3;       // Raw: the N of hex(N); 3 is REG_BINARY
    QByteArray raw;        // Raw

    static RegValue string(const QString& name, const QString& text) {
        RegValue v;
        v.name = name;
        v.type = RegType::String;
        v.text = text;
        return v;
    }
    static RegValue dwordValue(const QString& name, std::uint32_t d) {
        RegValue v;
        v.name = name;
        v.type = RegType::DWord;
        v.dword = d;
        return v;
    }
};

}  // namespace platform
