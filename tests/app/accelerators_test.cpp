// Menu accelerators: designed marks kept, one free letter per caption, letters unchanged.
#include "core/Accelerators.h"

#include <gtest/gtest.h>

namespace {

TEST(Accelerators, OneFreeLetterPerCaptionDesignedMarksFirst) {
    struct Case {
        QStringList in, out;
    } const cases[] = {
        {{"Neu", "N&eu öffnen", "Neues"}, {"&Neu", "N&eu öffnen", "Ne&ues"}},
        {{"Save ...", "Save as", "Search"}, {"&Save ...", "Save &as", "S&earch"}},
        {{"Rückgängig", "Reopen"}, {"R&ückgängig", "&Reopen"}},
        {{"Öffnen", "öl"}, {"Ö&ffnen", "&öl"}} /* case-insensitive, accented letters too */,
        {{"R&&D", "D"}, {"&R&&D", "&D"}} /* "&&" is a literal ampersand */,
        {{"CSS", "C/C++"}, {"C&SS", "&C/C++"}} /* the caption with fewer letters chooses first */,
        {{"a", "A", ""}, {"&a", "A", ""}} /* nothing free, nothing shown: unchanged */,
    };
    for (const Case& c : cases) EXPECT_EQ(core::withAccelerators(c.in), c.out) << c.in.join('|').toStdString();
}

TEST(Accelerators, ShownTextDropsTheMarks) {
    EXPECT_EQ(core::withoutAccelerator("Speichern &unter"), QStringLiteral("Speichern unter"));
    EXPECT_EQ(core::withoutAccelerator("&R&&D"), QStringLiteral("R&D"));
}

}  // namespace
