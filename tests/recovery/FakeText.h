// The editor's side of the recovery keeper in tests: a text and where it changed, as CodeEditor counts it.
#pragma once

#include "recovery/RecoveryKeeper.h"

#include <algorithm>
#include <utility>

class FakeText : public recovery::TextSource {
public:
    QByteArray text;
    ChangeSpan span;
    void edit(qint64 pos, qint64 removed, const QByteArray& inserted) {
        const qint64 tail = text.size() - pos - removed;
        if (!span.changed) span = {true, pos, tail};
        span.head = std::min(span.head, pos);
        span.tail = std::min(span.tail, tail);
        text.replace(pos, removed, inserted);
    }
    ChangeSpan takeChangeSpan() override { return std::exchange(span, ChangeSpan{}); }
    qint64 length() override { return text.size(); }
    QByteArray bytes(qint64 from, qint64 to) override { return text.mid(from, to - from); }
};
