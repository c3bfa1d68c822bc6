// The system clipboard behind the copy commands.
#include "QtClipboardService.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace exporter {

void QtClipboardService::setContent(const ClipboardContent& content) {
    auto* data = new QMimeData;
    data->setText(content.text);
    for (const auto& [type, bytes] : content.formats) data->setData(type, bytes);
    QGuiApplication::clipboard()->setMimeData(data);  // the clipboard owns it
}

}  // namespace exporter
