// The error a plug-in file's bad number or size raises; it ends the building of the strip at that button.
#pragma once

#include <QString>

#include <stdexcept>

namespace plugins {

class ConvertError : public std::runtime_error {
public:
    enum class Kind {
        NotAnInteger,  // text: the number text as written
        PictureSize,   // text: the glyph header as written
        ButtonWidth,   // text: the "Width" value as written
        TooManyButtons,  // text: the plug-in file's path
        // The limits over all plug-in files together; text: the file that reached them.
        TooManyButtonsInAll,
        TooManyGlyphPixels,
    };

    // what() gives the German text; PluginTexts gives it in another language.
    ConvertError(Kind kind, QString text);

    Kind kind() const { return kind_; }
    const QString& text() const { return text_; }

private:
    Kind kind_;
    QString text_;
};

}  // namespace plugins
