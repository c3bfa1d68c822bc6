// The system clipboard behind the copy commands.
#pragma once

#include "ClipboardService.h"

namespace exporter {

class QtClipboardService : public ClipboardService {
public:
    void setContent(const ClipboardContent& content) override;
};

}  // namespace exporter
