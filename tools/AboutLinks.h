// The about box's addresses: the maker's web site, mail and update check, and the guide.
#pragma once

#include <QString>

namespace tools {

// The version the about box shows and sends.
QString programVersion();

// The maker's host and mail address are build settings (QUILLMARK_MAKER_HOST,
// QUILLMARK_MAKER_MAIL); the addresses use https.
QString makerHost();
QString makerMail();
QString webAddress();     // https://host/
QString mailAddress();    // mailto:mail?subject=Quillmark%20V%202.21
QString updateAddress();  // https://host/version.php?program=Quillmark&version=2.21

// The guide (README.html) for the program in programDir: the build folder's copy
// (programDir/guide) when run from there, else the installed one in the
// documentation folder; empty when neither exists.
QString guideFile(const QString& programDir);

}  // namespace tools
