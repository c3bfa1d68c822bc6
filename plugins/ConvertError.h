// The error a plug-in file's bad number or size raises; it ends the building of the strip at that button.
#pragma once

#include "core/TranslatableError.h"

#include <QString>

#include <optional>

namespace plugins {

class ConvertError : public core::TranslatableError {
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

    // Where in which plug-in file the value stood, so the message can point there.
    struct Place {
        QString file;
        QString section;  // as written, without brackets
        QString key;
    };

    ConvertError(Kind kind, QString text);

    // Set by the build for a value it read; the limits over files name their file in text instead.
    void setPlace(Place place) { place_ = std::move(place); }
    const std::optional<Place>& place() const { return place_; }

    QString message(core::Language language) const override;

    Kind kind() const { return kind_; }
    const QString& text() const { return text_; }

private:
    Kind kind_;
    QString text_;
    std::optional<Place> place_;
};

}  // namespace plugins
