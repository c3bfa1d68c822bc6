// The clipboard as the copy commands use it; tests put their own in its place.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace exporter {

struct ClipboardContent {
    QString text;                                 // the plain text
    QList<QPair<QString, QByteArray>> formats;    // further types: MIME type and bytes
};

class ClipboardService {
public:
    virtual ~ClipboardService() = default;
    // Replaces everything the clipboard held.
    virtual void setContent(const ClipboardContent& content) = 0;
};

}  // namespace exporter
