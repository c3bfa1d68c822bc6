// The multi-highlighter: HTML with CSS and JavaScript, HTML with PHP.
#pragma once

#include "Highlighter.h"

#include <QRegularExpression>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace highlight {

// One language nested in another: regions that start with a match of a
// scheme's start expression and end with a match of its end expression are
// lexed by the scheme's highlighter, everything else by the default
// highlighter, and the matched texts (the markers) carry the scheme's marker
// attribute. Regions may span lines; each part keeps its own state.
//
// Where several schemes could start in the rest of a line, the earliest match
// wins; at the same position the scheme listed first.
class MultiHighlighter : public Highlighter {
public:
    struct Scheme {
        QString SchemeName;
        QString StartExpr;
        QString EndExpr;
        bool CaseSensitive = false;
        Highlighter* highlighter = nullptr;
        HighlighterAttributes* MarkerAttri = nullptr;
    };

    MultiHighlighter(QString name, Highlighter* defaultHighlighter);

    QString languageName() const override { return name_; }

    void addScheme(const QString& name, const QString& startExpr, const QString& endExpr, bool caseSensitive,
                   Highlighter* highlighter, platform::TColor markerForeground, std::uint8_t markerStyle);
    const std::vector<Scheme>& schemes() const { return schemes_; }

    std::uint32_t GetRange() const override;
    void SetRange(std::uint32_t range) override;
    std::vector<const HighlighterAttributes*> allAttributes() const override;

protected:
    void scan() override;
    void lineStarted() override;

private:
    // A start or end expression: plain text where it is one (all the built-in
    // schemes), otherwise a regular expression run on the line.
    class Pattern {
    public:
        Pattern(const QString& expr, bool caseSensitive);
        // First match at or after from: position and length, or nullopt.
        std::optional<std::pair<std::size_t, std::size_t>> find(std::string_view line, std::size_t from) const;
        // Plain text only: whether it matches at pos.
        bool matchesAt(std::string_view line, std::size_t pos) const;
        bool isLiteral() const { return !regex_; }
        std::size_t length() const { return literal_.size(); }
        char firstByte() const { return literal_.empty() ? 0 : literal_[0]; }
        const std::string& literal() const { return literal_; }
        bool caseSensitive() const { return caseSensitive_; }

    private:
        std::string literal_;
        bool caseSensitive_;
        std::optional<QRegularExpression> regex_;
    };
    struct Compiled {
        Pattern start, end;
    };
    // Cached search result for this line: valid while pos_ <= at.
    struct Hit {
        std::uint64_t line = 0;  // serial number of the line it was made on
        std::size_t from = 0;
        std::optional<std::pair<std::size_t, std::size_t>> match;
    };

    void startSegment();
    std::optional<std::pair<std::size_t, std::size_t>> findCached(Hit& hit, const Pattern& p);
    // Whether the hit must be searched again from pos_; marks it as searched.
    bool renew(Hit& hit);
    // The earliest start marker from pos_ on: its position and length, and its scheme.
    std::optional<std::pair<std::size_t, std::size_t>> findStart(std::size_t& scheme);

    QString name_;
    Highlighter* default_;
    std::vector<Scheme> schemes_;
    std::vector<Compiled> compiled_;

    std::uint32_t scheme_ = 0;    // 0: default part, else scheme index + 1
    std::uint32_t subRange_ = 0;  // state of the part in force
    Highlighter* sub_ = nullptr;
    std::size_t segStart_ = 0;
    bool inSegment_ = false;
    std::size_t markerStart_ = 0, markerEnd_ = 0;
    std::uint32_t markerScheme_ = 0;  // scheme in force after the marker
    const HighlighterAttributes* markerAttr_ = nullptr;
    bool markerPending_ = false;
    std::vector<Hit> startHits_, endHits_;
    // Set when every start marker is plain text opening with the same
    // non-letter byte (all built-in schemes): one scan finds them all.
    char sharedFirst_ = 0;
    std::array<bool, 256> secondBytes_{};  // what may follow it, in both letter cases
    Hit startHit_;
    std::uint64_t lineSerial_ = 0;  // counts StartLine calls: hits of earlier lines are stale
    std::size_t startHitScheme_ = 0;
};

}  // namespace highlight
