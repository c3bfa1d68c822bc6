// The interface language: one type, one rule for stored codes, and a table per feature indexed by it.
#pragma once

#include <QString>

#include <array>
#include <cstddef>

namespace core {

// A further language is one more value here and one more entry in every
// feature's table (arrays of kLanguageCount); the texts test finds a table
// whose entry for a language is missing or incomplete.
enum class Language { German, English };
inline constexpr std::size_t kLanguageCount = 2;

// The language of a stored code: "US" is English; "DE", and any code the
// program does not know, is German, the language of the designs.
Language languageOfCode(const QString& code);
// The code stored for a language ("DE", "US").
QString codeOf(Language language);
// The desktop's language where none is stored to go by: German for a German
// locale, else English.
Language desktopLanguage();

// A feature's texts, one entry per language.
template <typename Texts>
using PerLanguage = std::array<Texts, kLanguageCount>;

template <typename Texts>
const Texts& textsIn(const PerLanguage<Texts>& table, Language language) {
    return table[std::size_t(language)];
}

}  // namespace core
