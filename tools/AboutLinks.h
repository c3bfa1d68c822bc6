// The about box's addresses: the maker's web site, mail and update check.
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

}  // namespace tools
