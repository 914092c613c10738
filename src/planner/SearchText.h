#pragma once

#include <QByteArray>
#include <QByteArrayView>

class TProject;
class TTasks;

// A text the user looks for, in Windows-1252 bytes, found ignoring letter case as the book's
// names are compared (FoldCase of CodePage.h: "é" finds "É").
//
// Finding is the inner loop of narrowing a book of a million tasks, so it looks at sixteen
// places at once for the text's first and last letters (in either case) and compares the
// rest only where both stand.
class TSearchText {
public:
    TSearchText() = default;
    explicit TSearchText(QByteArrayView text);

    bool isEmpty() const { return m_folded.isEmpty(); }
    const QByteArray &folded() const { return m_folded; }

    // True when bytes hold the text, ignoring letter case (an empty text is everywhere).
    bool isIn(QByteArrayView bytes) const { return indexIn(bytes) >= 0; }
    // Where the text first stands in bytes at or after from, or -1.
    qsizetype indexIn(QByteArrayView bytes, qsizetype from = 0) const;
    // True when whatever holds this text also holds other's (this text contains other's).
    bool implies(const TSearchText &other) const;

    bool operator==(const TSearchText &other) const { return m_folded == other.m_folded; }

private:
    bool matchesAt(const unsigned char *at) const;

    QByteArray m_folded;
    // The first and last letter, folded, and their other case (the same when they have none).
    unsigned char m_first = 0, m_firstOther = 0, m_last = 0, m_lastOther = 0;
};

// Task i's description or notes hold text.
bool TaskHolds(const TTasks &tasks, int i, const TSearchText &text);
// The project's name, or one of its tasks' description or notes, holds text. The tasks' block
// is looked through at once, and a task is looked at on its own only where the text stands in
// its entry (it may stand across two fields, or in a date).
bool ProjectHolds(const TProject &project, const TSearchText &text);
